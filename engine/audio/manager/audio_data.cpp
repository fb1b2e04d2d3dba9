/*
 * Finds music sets, stings, sounds, loops and plain list entries by name, ignoring case. Each
 * lookup hands its count and a way to get the name at an index to one shared linear search, which
 * returns the index, or -1 when nothing matches.
 */
#include "engine/audio/manager/audio_data.h"

#include "engine/core/strings/string_util.h"

namespace audio {

namespace {

// The first index in 0..count-1 whose name (from nameAt) equals the name ignoring case.
template <typename NameAt>
int32_t FindIndex(const std::string& name, int32_t count, NameAt nameAt) {
    // Lowered once before the loop; each candidate is lowered as it is compared. A count of 0
    // skips the loop and gives -1.
    const std::string wanted = util::ToLower(name);
    for (int32_t i = 0; i < count; ++i) {
        if (util::ToLower(nameAt(i)) == wanted) return i;
    }
    return -1;
}

}  // namespace

int32_t AudioData::FindMusicSet(const std::string& name) const {
    return FindIndex(name, GetMusicSetCount(), [this](int32_t i) { return GetMusicSetName(i); });
}

int32_t AudioData::FindSting(const std::string& name) const {
    return FindIndex(name, GetStingCount(), [this](int32_t i) { return GetStingName(i); });
}

int32_t AudioData::FindSound(const std::string& name) const {
    return FindIndex(name, GetSoundCount(), [this](int32_t i) { return GetSoundName(i); });
}

int32_t AudioData::FindLoop(const std::string& name) const {
    return FindIndex(name, GetLoopCount(), [this](int32_t i) { return GetLoopName(i); });
}

int32_t AudioData::FindName(const std::string& name, const std::vector<std::string>& list) {
    // The size is cast because the shared search counts in int32_t.
    return FindIndex(name, static_cast<int32_t>(list.size()),
                     [&list](int32_t i) { return list[static_cast<size_t>(i)]; });
}

}  // namespace audio
