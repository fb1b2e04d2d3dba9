#pragma once
// Sound banks: effect names mapped to groups of sound files (variants) with playback rules.
// A bank file is a Lua file whose global "SoundBank" is an array of rows; rows with the
// same "Name" form one effect. An effect picks its variant at random, in turn (a row says
// "Cyclic") or by a level number (a row has "Level" > 0), and plays it at the variant's
// volume bias with optional pitch randomisation. Variants may be preloaded and may be
// looked up in the folder of the current language.

#include <cstdint>
#include <string>
#include <vector>

#include "engine/core/containers/named_set.h"

namespace audio {

class Audio;

struct SoundVariant {
    std::string fileName;
    std::string baseName;  // the file name without folders and extension
    uint32_t sampleId = 0;  // 0 until loaded
    float bias = 1.0f;      // the volume of its plays
    float pitchRange = 0.0f;  // plays at 1 +- up to this factor of its rate
    float pitchMin = 0.0f;    // with pitchMin < pitchMax: plays at a factor between them
    float pitchMax = 0.0f;
    int32_t length = 0;  // bytes, as preloaded; only for the load summary
    int32_t forceCache = -1;  // > 0 always preload; < 0 preload with the bank's flag; 0 never
    int32_t level = -1;
    bool failed = false;  // the file could not be loaded: never tried again
    bool localized = false;
};

enum class SubsetMode : int32_t { Random = 0, ByLevel = 1, Cyclic = 2 };

struct AudioSubset {
    std::string Name;
    std::string Version;  // of the first row of this name
    std::vector<SoundVariant> variants;  // in file order
    uint32_t lastChannel = 0;
    SubsetMode mode = SubsetMode::Random;
    int32_t lastIndex = -1;
};

class AudioSet {
public:
    // Answer of PlayEffect for an unknown name or a variant that cannot be loaded.
    static constexpr int64_t kNoEffect = -1;

    // Plays through the device; the device owns the bank.
    explicit AudioSet(Audio& device);

    // Adds the rows of the bank file. A missing or broken file is logged and adds nothing.
    void Load(const std::string& path, bool preload);
    // The channel of a play of the effect (0 when the device refused it), or kNoEffect.
    int64_t PlayEffect(const std::string& name, int32_t level);
    // Stops and forgets the samples of localized variants, so that their next play loads
    // the current language's file.
    void ForgetLocalizedSamples();

    AudioSubset* Find(const std::string& name) const { return m_subsets.Find(name); }
    size_t GetSubsetCount() const { return m_subsets.Count(); }
    size_t GetVariantCount() const;

    // The path a variant loads: "<language>/<file name>" for a localized variant while the
    // save store names a language, else its file name.
    static std::string GetLocalizedPath(const SoundVariant& variant);
    // The index of the variant to play among the subset's variants.
    static int32_t ChooseVariant(const AudioSubset& subset, int32_t level);

private:
    void AddRow(const SoundVariant& variant, const std::string& name, const std::string& version,
                bool cyclic, bool preload);
    void ApplyPitch(const SoundVariant& variant, uint32_t channel);

    Audio& m_device;
    num::NamedSet<AudioSubset> m_subsets;
};

}  // namespace audio
