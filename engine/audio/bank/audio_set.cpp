/*
 * Turns the rows of a bank file into groups of variants and plays one variant per request through
 * the device. Load passes each accepted row through ReadVariant and AddRow. PlayEffect then finds
 * the group, lets ChooseVariant pick by the group's mode, fetches the sample if the variant has
 * none yet and hands it to the device. A group remembers its last index for cyclic play, and a
 * variant its sample id, which ForgetLocalizedSamples clears for localized ones.
 */
#include "engine/audio/bank/audio_set.h"

#include <algorithm>
#include <cstdlib>

#include "engine/audio/bank/version_filter.h"
#include "engine/audio/audio.h"
#include "engine/core/files/file_system.h"
#include "engine/core/log/logger.h"
#include "engine/core/math/random.h"
#include "engine/core/save/game_rms.h"
#include "engine/core/script/scripthelper.h"

namespace audio {

namespace SH = script::ScriptHelper;

namespace {

// Fields missing from a row get neutral values: a bias of 1, no pitch change, no level, and -1 for
// ForceCache, which leaves preloading to the bank's flag.
SoundVariant ReadVariant(const script::LuaRef& row) {
    SoundVariant variant;
    variant.fileName = SH::GetTableString(row, "Filename", "");
    variant.bias = SH::GetTableFloat(row, "SoundBias", 1.0f);
    variant.pitchRange = SH::GetTableFloat(row, "PitchRand", 0.0f);
    variant.pitchMin = SH::GetTableFloat(row, "PitchRandMin", 0.0f);
    variant.pitchMax = SH::GetTableFloat(row, "PitchRandMax", 0.0f);
    variant.forceCache = SH::GetTableInt(row, "ForceCache", -1);
    variant.level = SH::GetTableInt(row, "Level", -1);
    variant.localized = SH::GetTableBool(row, "Localized", false);
    variant.baseName = util::GetFileBaseName(variant.fileName);
    return variant;
}

// A language name from the save store is used as a folder only when it is a plain name.
bool IsPlainFolderName(const std::string& name) {
    return !name.empty() && name != "." && name != ".." && name.find_first_of("/\\:") == std::string::npos;
}

}  // namespace

AudioSet::AudioSet(Audio& device) : m_device(device), m_subsets(true, true) {}

void AudioSet::Load(const std::string& path, bool preload) {
    lua_State* state = SH::CreateState(false);
    if (!state || !SH::DoFile(state, path)) {
        LOG_ERROR << "Unable to load audio-set " << path << "!";
        SH::CloseState(state);
        return;
    }
    {
        // The inner block destroys the Lua references before CloseState ends the state they belong
        // to.
        script::LuaRef table = SH::GetGlobalTable(state, "SoundBank");
        const int32_t count = table.IsTable() ? SH::CountEntries(table) : 0;
        for (int32_t i = 1; i <= count; ++i) {
            script::LuaRef row = SH::GetTableElement(table, i);
            if (!row.IsTable()) continue;
            const std::string version = SH::GetTableString(row, "Version", "");
            if (!version.empty() && !CheckVersionList(version)) continue;
            AddRow(ReadVariant(row), SH::GetTableString(row, "Name", ""), version,
                   SH::GetTableBool(row, "Cyclic", false), preload);
        }
    }
    SH::CloseState(state);

    uint64_t bytes = 0;
    for (auto item : m_subsets) {
        // A variant that was not preloaded has length 0 and adds nothing to the sum.
        for (const SoundVariant& variant : item.value->variants) bytes += static_cast<uint32_t>(variant.length);
    }
    LOG_WARNING << "Audio files " << static_cast<uint32_t>(GetVariantCount()) << "("
                << static_cast<uint32_t>(bytes / 1024) << "kb)";
}

void AudioSet::AddRow(const SoundVariant& row, const std::string& name, const std::string& version,
                      bool cyclic, bool preload) {
    AudioSubset* subset = m_subsets.Find(name);
    if (!subset) {
        auto created = std::make_unique<AudioSubset>();
        created->Name = name;
        created->Version = version;
        subset = created.get();
        m_subsets.Add(name, created.release());
    }
    SoundVariant variant = row;
    // ForceCache 1 loads in any case, 0 never here, and -1 only with preload set. A failure leaves
    // the id at 0 and failed unset, so PlayEffect asks the device once more.
    if (variant.forceCache > 0 || (preload && variant.forceCache < 0)) {
        const std::string path = GetLocalizedPath(variant);
        variant.sampleId = m_device.GetSample(path, false);
        if (variant.sampleId == 0) {
            LOG_WARNING << "SFX: error loading sample " << path;
        } else {
            variant.length = m_device.GetSampleLength(variant.sampleId);
        }
    }
    // Level wins over Cyclic within a row, and the last row with either sets the mode for the
    // whole group.
    if (variant.level > 0) {
        subset->mode = SubsetMode::ByLevel;
    } else if (cyclic) {
        subset->mode = SubsetMode::Cyclic;
    }
    subset->variants.push_back(std::move(variant));
}

size_t AudioSet::GetVariantCount() const {
    size_t count = 0;
    for (auto item : m_subsets) count += item.value->variants.size();
    return count;
}

std::string AudioSet::GetLocalizedPath(const SoundVariant& variant) {
    if (!variant.localized) return variant.fileName;
    const save::GameRMS* store = save::GameRMS::Instance();
    if (!store) return variant.fileName;
    const std::string language = store->GetLanguage();
    if (!IsPlainFolderName(language)) return variant.fileName;
    return language + "/" + util::GetFileName(variant.fileName);
}

// Expects at least one variant, as an empty group would make the modulo divide by zero; PlayEffect
// checks this first.
int32_t AudioSet::ChooseVariant(const AudioSubset& subset, int32_t level) {
    const int32_t count = static_cast<int32_t>(subset.variants.size());
    switch (subset.mode) {
    case SubsetMode::Cyclic:
        // lastIndex starts at -1, so three variants play as 0, 1, 2, 0.
        return (subset.lastIndex + 1) % count;
    case SubsetMode::ByLevel: {
        if (level <= 0 || count < 2) return 0;
        int32_t chosen = 0;
        for (int32_t i = 1; i < count; ++i) {
            // The last match in file order wins, so the order of the rows matters: with levels 1,
            // 3, 5 and level 4 asked, index 1 plays. When no later row fits, index 0 plays even if
            // its own level is higher.
            if (subset.variants[static_cast<size_t>(i)].level <= level) chosen = i;
        }
        return chosen;
    }
    case SubsetMode::Random:
    default:
        return std::rand() % count;
    }
}

int64_t AudioSet::PlayEffect(const std::string& name, int32_t level) {
    AudioSubset* subset = m_subsets.Find(name);
    if (!subset || subset->variants.empty()) return kNoEffect;
    const int32_t index = ChooseVariant(*subset, level);
    // Stored before the load, so a variant that cannot be loaded still uses up its turn and cyclic
    // play moves on.
    subset->lastIndex = index;
    SoundVariant& variant = subset->variants[static_cast<size_t>(index)];
    if (variant.sampleId == 0) {
        if (variant.failed) return kNoEffect;
        const std::string path = GetLocalizedPath(variant);
        variant.sampleId = m_device.GetSample(path, false);
        if (variant.sampleId == 0) {
            variant.failed = true;
            LOG_WARNING << "SFX: error playing sample " << name << ", couldn't find file " << path;
            return kNoEffect;
        }
    }
    const uint32_t channel = m_device.PlaySample(variant.sampleId, variant.bias);
    subset->lastChannel = channel;
    // A refused play has channel 0, which ApplyPitch ignores and the caller gets back as it is.
    ApplyPitch(variant, channel);
    return channel;
}

void AudioSet::ApplyPitch(const SoundVariant& variant, uint32_t channel) {
    if (channel == 0) return;
    math::Random& random = math::Random::Instance();
    // A min below max wins over pitchRange. With only a pitchRange of 0.1 the factor lies between
    // 0.9 and 1.1; with 1.5 it could reach -0.5, which is raised to 0.
    if (variant.pitchMin < variant.pitchMax) {
        m_device.SetChannelPitch(channel, random.RangeFloat(variant.pitchMin, variant.pitchMax));
    } else if (variant.pitchRange > 0.0f) {
        // Around the sound's own rate; never a negative factor, which the device would
        // turn into a positive one. The device raises it to its lowest rate.
        const float factor = 1.0f + random.RangeFloat(-variant.pitchRange, variant.pitchRange);
        m_device.SetChannelPitch(channel, std::max(factor, 0.0f));
    }
}

void AudioSet::ForgetLocalizedSamples() {
    for (auto item : m_subsets) {
        for (SoundVariant& variant : item.value->variants) {
            if (!variant.localized || variant.sampleId == 0) continue;
            // Stopping needs the id, so it is cleared afterwards. At 0 it makes the next
            // PlayEffect build the path again from the language then stored.
            m_device.StopSample(variant.sampleId);
            variant.sampleId = 0;
        }
    }
}

}  // namespace audio
