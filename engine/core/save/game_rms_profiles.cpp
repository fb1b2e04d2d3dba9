// The store's profiles and the settings kept in its header.
#include <algorithm>
#include <cstring>

#include "engine/core/log/logger.h"
#include "engine/core/save/game_rms.h"
#include "engine/core/strings/string_util.h"
#include "engine/core/strings/unicode.h"

namespace save {

namespace {

// Clears the whole field before copying, so a shorter text leaves no old bytes behind and what
// follows it reads as the terminator. That holds only while maxLength is below N. The limit counts
// bytes, not characters.
template <size_t N>
void SetFieldText(char (&field)[N], const std::string& text, size_t maxLength) {
    std::memset(field, 0, N);
    std::memcpy(field, text.data(), std::min(text.size(), maxLength));
}

// strchr also matches the terminator of its own list, so a zero byte counts as blank along with
// the byte 0xFF.
bool IsBlank(char c) {
    return std::strchr(" \t\n\v\f\r", c) != nullptr || static_cast<unsigned char>(c) == 0xFF;
}

void SetBit(uint32_t& flags, uint32_t bit, bool on) { flags = on ? flags | bit : flags & ~bit; }

// The size test comes first, so a text shorter than the prefix is refused without a comparison. An
// empty prefix would match every text, which is why AddProfile tests the keyword for emptiness
// itself.
bool StartsWithIgnoringCase(const std::string& text, const std::string& prefix) {
    return text.size() >= prefix.size() && util::ToLower(text.substr(0, prefix.size())) == util::ToLower(prefix);
}

}  // namespace

// ---- Settings --------------------------------------------------------------------------

std::string GameRMS::GetLanguage() const { return savefmt::FieldText(m_header.language); }

// The header is written before the host is told, so a host that asks GetLanguage from its callback
// gets the new value.
void GameRMS::SetLanguage(const std::string& name) {
    SetFieldText(m_header.language, name, kMaxLanguageLength);
    m_host.OnLanguageSet(name);
}

// The profile's own flag wins when the store keeps settings per profile and one is selected;
// otherwise the header's flag answers.
bool GameRMS::GetFullscreen() const {
    if (UsesProfileSettings() && HasCurrentProfile())
        return m_records[m_header.currentProfile].profileFlags & savefmt::kProfileFullscreen;
    return m_header.flags & savefmt::kFlagFullscreen;
}

// The header takes the value in both cases, so it holds the last choice made for the times when no
// profile is selected.
void GameRMS::SetFullscreen(bool on) {
    SetBit(m_header.flags, savefmt::kFlagFullscreen, on);
    if (UsesProfileSettings() && HasCurrentProfile())
        SetBit(m_records[m_header.currentProfile].profileFlags, savefmt::kProfileFullscreen, on);
}

bool GameRMS::GetHints() const { return m_header.flags & savefmt::kFlagHints; }

// Kept in the header alone: unlike fullscreen, hints have no copy per profile.
void GameRMS::SetHints(bool on) { SetBit(m_header.flags, savefmt::kFlagHints, on); }

// ---- Profiles --------------------------------------------------------------------------

GameRMSProfile* GameRMS::GetCurrentProfile() {
    // The pointer names a slot, not a player: after DeleteProfile moves records down, the same
    // address can hold another profile.
    return HasCurrentProfile() ? &m_records[m_header.currentProfile] : nullptr;
}

std::string GameRMS::GetProfileName(int32_t index) const {
    return IsProfileIndex(index) ? savefmt::FieldText(m_records[index].name) : std::string();
}

// Compares whole names without case but does not trim them, so " Anna" and "Anna" differ here
// while IsProfileNameValid treats them as the same.
bool GameRMS::HasProfileNamed(const std::u16string& name) const {
    std::u16string wanted = util::ToUpperWide(name);
    for (int32_t i = 0; i < m_header.profileCount; ++i)
        if (util::ToUpperWide(util::Utf8ToWide(GetProfileName(i))) == wanted) return true;
    return false;
}

bool GameRMS::AddProfile(const std::string& name, const std::string& text2, const std::string& text3) {
    if (m_header.profileCount >= savefmt::kMaxProfiles) {
        LOG_WARNING << "Unable to add a profile.. delete one first!";
        return false;
    }
    // Checked before anything changes: a refused profile leaves the current one selected.
    if (name.size() > kMaxNameLength || text2.size() > kMaxText2Length || text3.size() > kMaxText3Length) {
        LOG_WARNING << "Unable to add a profile: a text is longer than its field";
        return false;
    }
    // With the limit checked above, the index is 0 to 6; a negative count is treated as an empty
    // store.
    int32_t index = std::max(m_header.profileCount, 0);
    m_header.currentProfile = index;
    GameRMSProfile& record = m_records[index];
    // The slot may still hold a deleted profile's bytes, so it is cleared before the chunks and
    // InitProfile fill it. Both run while the name is still empty and profileCount does not yet
    // include the new profile.
    std::memset(&record, 0, sizeof(record));
    for (auto& chunk : m_chunks) chunk->OnProfileAdded(index);
    InitProfile(index);

    std::string keyword = m_host.GetCheatKeyword();
    // Set after the clearing and InitProfile, and with |=, so flags that InitProfile left in the
    // record stay.
    if (!keyword.empty() && StartsWithIgnoringCase(name, keyword)) record.profileFlags |= savefmt::kProfileCheater;
    SetFieldText(record.name, name, kMaxNameLength);
    SetFieldText(record.text2, text2, kMaxText2Length);
    SetFieldText(record.text3, text3, kMaxText3Length);
    LOG_COMMENT << "Adding profile " << name << " [ " << text2 << "] to index " << index;
    // The count goes up only once the record is filled, so the store's own OnProfileAdded finds a
    // complete profile; its result becomes the result of the call.
    m_header.profileCount = index + 1;
    return OnProfileAdded(index);
}

int32_t GameRMS::CheckProfileName(const std::string& name) {
    // Must come before the blank test: all_of is true for an empty range, so an empty name would
    // be reported as a blank one.
    if (name.empty()) return kErrorNameEmpty;
    if (name.size() >= kMaxNameLength) return kErrorNameTooLong;
    if (std::all_of(name.begin(), name.end(), IsBlank)) return kErrorNameBlank;
    return 0;
}

bool GameRMS::IsProfileNameValid(const std::string& name) {
    if (int32_t refused = CheckProfileName(name)) return Fail(refused);
    // Both sides without case and without blanks at the ends: a name stored before names
    // were trimmed still counts as the same player.
    const std::string wanted = util::ToLower(util::Trim(name));
    for (int32_t i = 0; i < m_header.profileCount; ++i)
        if (util::ToLower(util::Trim(GetProfileName(i))) == wanted) return Fail(kErrorNameUsed);
    return true;
}

bool GameRMS::IsProfileNameValidW(const std::u16string& name) {
    return IsProfileNameValid(util::WideToUtf8(name));
}

void GameRMS::SetProfile(int32_t index) {
    if (!IsProfileIndex(index)) {
        LOG_WARNING << "Invalid profile ID " << index;
        return;
    }
    // Set before the notifications, so chunks and the store's hook already find the new profile as
    // the current one.
    m_header.currentProfile = index;
    for (auto& chunk : m_chunks) chunk->OnProfileSelected(index);
    OnProfileSelected(index);
    LOG_COMMENT << "Setting profile " << index;
}

// The slot freed at the end keeps its old bytes until a profile is added there.
void GameRMS::DeleteProfile(int32_t index) {
    if (!IsProfileIndex(index)) {
        LOG_WARNING << "Invalid profile ID " << index;
        return;
    }
    std::memset(&m_records[index], 0, sizeof(GameRMSProfile));
    // With four profiles, deleting index 1 copies 2 to 1 and 3 to 2. The chunks and the store's
    // hook then run while profileCount still says 4 and currentProfile is not yet adjusted.
    for (int32_t i = index; i + 1 < m_header.profileCount; ++i)
        std::memcpy(&m_records[i], &m_records[i + 1], sizeof(GameRMSProfile));
    for (auto& chunk : m_chunks) chunk->OnProfileDeleted(index);
    OnProfileDeleted(index);
    --m_header.profileCount;
    LOG_COMMENT << "Deleting profile " << index << ", " << m_header.profileCount << " profiles left";
    // Keeps the same player selected when an earlier one goes: current 3 becomes 2 after deleting
    // 1. Deleting the current profile selects the one before it, and deleting a current 0 gives
    // -1, no profile. No selection hook runs for this change.
    if (m_header.currentProfile >= index) --m_header.currentProfile;
}

bool GameRMS::SetCheater(bool on) {
    GameRMSProfile* current = GetCurrentProfile();
    if (!AreCheatsAllowed() || !current) return false;
    SetBit(current->profileFlags, savefmt::kProfileCheater, on);
    return true;
}

}  // namespace save
