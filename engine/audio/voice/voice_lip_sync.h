#pragma once
// audio::VoiceLipSync: a voice's loudness (0 to 1) turned into a mouth frame. The level is
// smoothed in steps of 1/60 s, looked up in a table of ascending thresholds (one per
// frame), and a change that would turn the mouth straight back within 0.5 s of the last
// change is refused, so the mouth does not flicker.

#include <cstdint>
#include <string>
#include <vector>

namespace audio {

class AudioManager;

class VoiceLipSync {
public:
    static constexpr float kStep = 1.0f / 60.0f;        // seconds
    static constexpr float kMinimumHold = 0.5f;         // seconds before a turn back

    VoiceLipSync() = default;

    // No table and no state.
    void Reset();
    // A table of `frames` thresholds: the ones given (at least `frames` of them), else
    // 0.025 for frame 0, 1.0 for the last, and each one between half of the next plus
    // 0.025. False, leaving no table, for fewer than 2 frames.
    bool Init(int32_t frames, const float* thresholds = nullptr);
    // The frame for the level after dt seconds; 0 without a table.
    int32_t Update(float dt, float level);
    // The frame for the manager's current voice-over when its name is `voiceName`
    // (ignoring case); 0 otherwise.
    int32_t UpdateForVoice(float dt, const std::string& voiceName);
    int32_t UpdateForVoice(float dt, const std::string& voiceName, const AudioManager& manager);

    int32_t GetFrameCount() const { return static_cast<int32_t>(m_thresholds.size()); }
    float GetThreshold(int32_t frame) const { return m_thresholds[static_cast<size_t>(frame)]; }
    int32_t GetCurrentFrame() const { return m_currentFrame; }
    float GetSmoothedLevel() const { return m_smoothed; }

private:
    // The frame a smoothed level falls in.
    int32_t FrameFor(float level) const;

    std::vector<float> m_thresholds;
    int32_t m_currentFrame = -1;
    int32_t m_lastStep = 0;
    float m_smoothed = 0.0f;
    float m_lastChangeTime = 0.0f;  // total time at the last change
    float m_totalTime = 0.0f;
    float m_accumulator = 0.0f;  // time not yet spent in smoothing steps
};

}  // namespace audio
