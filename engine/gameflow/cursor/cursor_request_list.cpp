/*
 * Chooses the current cursor from requests marked on a list of owner and cursor-name entries.
 * SetRequest marks an entry and sets m_dirty; Reselect turns the marks into one effective entry,
 * clears them and passes the entry to MakeCurrent, or to a hook when the player's saved flag asks
 * for the system cursor. An entry must therefore be added before its owner can ask for it. The
 * free functions at the end reach the list through s_installed.
 */
#include "engine/gameflow/cursor/cursor_request_list.h"

#include "engine/core/save/game_rms.h"
#include "engine/core/save/save_format.h"
#include "engine/gameflow/cursor/window_cursor.h"

namespace gameflow {

namespace {

CursorRequestList* s_installed = nullptr;

constexpr int32_t kStateAsked = 1;
constexpr int32_t kStateForced = 2;

bool PlayerChoseSystemCursor() {
    const save::GameRMS* store = save::GameRMS::Instance();
    // Without a save store the answer is false, so the custom cursors are used.
    return store && (store->GetHeader().flags & savefmt::kFlagSystemCursor) != 0;
}

}  // namespace

CursorRequestList::CursorRequestList(WindowCursor& cursors) : m_cursors(cursors) {}

CursorRequestList::~CursorRequestList() {
    // The test keeps another list installed if it has replaced this one in the meantime.
    if (s_installed == this) s_installed = nullptr;
}

CursorRequestList* CursorRequestList::GetInstalled() { return s_installed; }

void CursorRequestList::Install(CursorRequestList* list) { s_installed = list; }

bool CursorRequestList::AddRequest(int32_t ownerId, const std::string& cursorName) {
    if (m_byName.Find(cursorName)) return false;
    auto entry = std::make_unique<Entry>();
    entry->request = {ownerId, cursorName};
    // The set keeps a pointer into the entry. Entries are allocated one by one, so the pointer
    // stays valid when the vector grows.
    m_byName.Add(cursorName, &entry->request);
    m_entries.push_back(std::move(entry));
    return true;
}

const CursorRequest* CursorRequestList::FindByCursorName(const std::string& cursorName) const {
    return m_byName.Find(cursorName);
}

const CursorRequest* CursorRequestList::GetEffectiveRequest() const {
    if (m_effective < 0 || static_cast<size_t>(m_effective) >= m_entries.size()) return nullptr;
    return &m_entries[static_cast<size_t>(m_effective)]->request;
}

void CursorRequestList::SetRequest(int32_t ownerId, bool forced, bool reselect) {
    if (ownerId == -1 || m_entries.empty()) return;
    for (const auto& entry : m_entries) {
        if (entry->request.ownerId != ownerId) continue;
        // The newest request replaces the mark: a plain request after a forced one lowers the same
        // entry from 2 to 1.
        entry->state = (forced || reselect) ? kStateForced : kStateAsked;
        m_dirty = true;
        break;
    }
    // Runs even when no entry has this owner; it then acts only on marks left by earlier requests.
    if (reselect) Reselect();
}

void CursorRequestList::RequestDefault() { SetRequest(m_defaultOwner, true, true); }

void CursorRequestList::Reselect() {
    if (m_entries.empty() || !m_dirty) return;
    // Cleared before the hooks run, so that a request made inside one sets the flag again.
    m_dirty = false;
    OnPreSelect();

    int32_t forced = -1;
    int32_t asked = -1;
    int32_t defaultEntry = -1;
    // Walks from the end so that the first hit of each kind is the latest entry: with entries 1
    // and 3 forced and 4 asked, 3 is picked. The walk never stops early, because every mark must
    // be cleared.
    for (int32_t i = static_cast<int32_t>(m_entries.size()) - 1; i >= 0; --i) {
        Entry& entry = *m_entries[static_cast<size_t>(i)];
        if (entry.state == kStateForced && forced < 0) forced = i;
        if (entry.state == kStateAsked && asked < 0) asked = i;
        entry.state = 0;
        if (entry.request.ownerId == m_defaultOwner) defaultEntry = i;
    }
    const int32_t picked = PickEntry(forced >= 0 ? forced : asked, defaultEntry);
    if (picked != m_effective) m_effective = picked;

    const Entry& effective = *m_entries[static_cast<size_t>(m_effective)];
    OnChoose(effective.request);
    if (PlayerChoseSystemCursor()) {
        OnApplySystemCursor(effective.request);
    } else {
        MakeCurrent(effective.request);
    }
    OnPostSelect();
}

int32_t CursorRequestList::PickEntry(int32_t chosen, int32_t defaultEntry) const {
    if (chosen >= 0) return chosen;
    // Nobody asked: after an earlier choice the first entry, at the very start the
    // default owner's.
    if (m_effective >= 0) return 0;
    // Index 0 is valid here because Reselect returns early on an empty list.
    return defaultEntry >= 0 ? defaultEntry : 0;
}

void CursorRequestList::MakeCurrent(const CursorRequest& request) {
    if (m_cursors.IsShutDown() || !m_cursors.GetCustomCursorsOn()) return;
    WindowCursor::CursorData* cursor = m_cursors.FindCursor(request.cursorName);
    if (!cursor || cursor == m_cursors.GetCurrent()) return;
    m_cursors.SetCurrent(cursor);
    // In software mode nothing needs applying, as Render draws whatever cursor is current.
    if (m_cursors.IsSystemCursorShown() && !m_cursors.IsSoftwareMode()) m_cursors.ApplyHardwareCursor();
    if (m_cursors.GetAttachment()) m_cursors.GetAttachment()->OnCursorChanged(cursor);
}

void RequestCursor(int32_t ownerId, bool forced, bool reselect) {
    if (CursorRequestList* list = CursorRequestList::GetInstalled()) list->SetRequest(ownerId, forced, reselect);
}

void RequestDefaultCursor() {
    if (CursorRequestList* list = CursorRequestList::GetInstalled()) list->RequestDefault();
}

void ReselectCursor() {
    if (CursorRequestList* list = CursorRequestList::GetInstalled()) list->Reselect();
}

}  // namespace gameflow
