#pragma once
// audio::AudioData: how a game describes its sound content to the audio manager: where the
// files lie, which sound bank to load, which music sets, stings, sounds and loops exist (by
// index from 0 and by name), and a few policy answers. The game derives it and hands an
// instance to audio::AudioManager::Load.

#include <cstdint>
#include <string>
#include <vector>

namespace audio {

class AudioData {
public:
    virtual ~AudioData() = default;

    virtual int32_t GetDefaultMusicSet() const { return 0; }
    virtual int32_t GetStartMusicSet() const { return GetDefaultMusicSet(); }
    virtual std::string GetSoundFolder() const { return "sounds/"; }
    virtual std::string GetMusicFolder() const { return GetSoundFolder(); }
    virtual std::string GetExtraMusicFolder() const { return ""; }
    virtual std::string GetVoiceFolder() const { return "vo/"; }
    virtual std::string GetSoundBankFile() const { return "soundbank.lua"; }
    // With the dot.
    virtual std::string GetExtension() const { return ".ogg"; }
    virtual std::string GetVoiceExtension() const { return GetExtension(); }
    // Seconds.
    virtual float GetMusicFadeIn() const { return 2.0f; }
    virtual float GetMusicFadeOut() const { return 2.0f; }
    // Whether a set that follows itself cross-fades.
    virtual bool CrossFadeSameSet() const { return true; }
    virtual bool ShouldCrossFade(int32_t newSet, int32_t oldSet) const { return true; }
    virtual bool IsMusicSetLooping(int32_t set) const { return false; }
    // Load every music set and sting as a sample at start.
    virtual bool PreloadMusic() const { return false; }
    // The preload flag of the sound bank.
    virtual bool PreloadBank() const { return false; }
    // A unique sound is not requested again while it plays.
    virtual bool IsSoundUnique(int32_t sound) const { return false; }
    // An interrupting sound cuts its own playing channels off.
    virtual bool IsSoundInterrupting(int32_t sound) const { return false; }
    // Keeps the manager ticking while the window has no focus.
    virtual bool PlayWhileUnfocused() const { return false; }
    virtual int32_t GetMusicSetCount() const = 0;
    virtual int32_t GetStingCount() const = 0;
    virtual int32_t GetSoundCount() const = 0;
    virtual int32_t GetLoopCount() const = 0;
    virtual std::string GetMusicSetName(int32_t index) const = 0;
    virtual std::string GetStingName(int32_t index) const = 0;
    virtual std::string GetSoundName(int32_t index) const = 0;
    virtual std::string GetLoopName(int32_t index) const = 0;
    // Runs each time a set has played to its end; may change the set that plays next.
    virtual void ChooseNextMusicSet(int32_t& currentSet) {}
    // Runs when a sting has ended and the music is about to return.
    virtual void OnMusicResume(int32_t& currentSet) {}
    // A pausing sting makes the music continue afterwards from where it was.
    virtual bool IsPausingSting(int32_t sting) const { return false; }
    // Indexes by name, ignoring case; -1 when there is none.
    virtual int32_t FindMusicSet(const std::string& name) const;
    virtual int32_t FindSting(const std::string& name) const;
    virtual int32_t FindSound(const std::string& name) const;
    virtual int32_t FindLoop(const std::string& name) const;

    // The first index of the list whose entry equals the name ignoring case, or -1.
    static int32_t FindName(const std::string& name, const std::vector<std::string>& list);
};

}  // namespace audio
