#pragma once
// What the effect-system tests share: the sprite tests' recording renderer in an empty
// working folder, the effect table written there, the process's audio manager over the real
// device (the test driver's silent output) with two sounds, and a video source of clips that
// record what the VIDEO effects do to them (the real clip cache belongs to a later
// subsystem).

#include <gtest/gtest.h>

#include <map>
#include <memory>
#include <string>
#include <vector>

#include "engine/anim/vfx/sets/number_fx.h"
#include "engine/anim/vfx/system/sfx_type.h"
#include "engine/anim/vfx/system/vfx_system.h"
#include "engine/anim/vfx/system/video_source.h"
#include "tests/support/sprites/sprite_test_support.h"

namespace vfxtest {

// A clip whose time runs as it is ticked; its renders go to a log shared by every clip.
class TestVideo : public vfx::EffectVideo {
public:
    struct Drawn {
        std::string name;
        math::Vec2 position;
        float scale;  // the clip's own at the time
        bool mirrored;
        math::Vec2 offset;
        float viewScale;
    };

    TestVideo(std::string name, std::vector<Drawn>* log) : m_name(std::move(name)), m_log(log) {}

    void Tick(float dt, bool) override {
        time += dt;
        ++ticks;
    }
    void Render(const math::Vec2& offset, float viewScale) override {
        m_log->push_back({m_name, position, scale, mirrored, offset, viewScale});
    }
    void SetColor(const math::Vec4& tint) override {
        colour = tint;
        tints.push_back(tint);
    }

    int ticks = 0;
    std::vector<math::Vec4> tints;

private:
    std::string m_name;
    std::vector<Drawn>* m_log;
};

class TestVideoSource : public vfx::VideoSource {
public:
    // A clip of that name: looping unless frames are given (0.1 s each).
    TestVideo& Add(const std::string& name, int32_t frames = 0) {
        auto clip = std::make_unique<TestVideo>(name, &drawn);
        clip->loop = frames == 0;
        clip->frameTime = 0.1f;
        clip->frameCount = frames;
        TestVideo& added = *clip;
        m_clips[name] = std::move(clip);
        return added;
    }
    TestVideo* Clip(const std::string& name) {
        auto it = m_clips.find(name);
        return it == m_clips.end() ? nullptr : it->second.get();
    }

    vfx::EffectVideo* GetVideo(const std::string& name) override {
        requested.push_back(name);
        TestVideo* clip = Clip(name);
        if (clip) ++handedOut;
        return clip;
    }
    void ReleaseVideo(vfx::EffectVideo* video) override {
        if (video) ++returned;
    }
    void PreloadVideo(const std::string& name) override { preloaded.push_back(name); }

    std::vector<std::string> requested;
    std::vector<std::string> preloaded;
    int handedOut = 0;
    int returned = 0;
    std::vector<TestVideo::Drawn> drawn;

private:
    std::map<std::string, std::unique_ptr<TestVideo>> m_clips;
};

// Adds numbers the way a game that wants them would: starts an entry and counts it active.
class ShownNumbers : public vfx::NumberFXSet {
public:
    ShownNumbers() : NumberFXSet(nullptr) {}
    vfx::NumberFXEntry& Show(int32_t i, int32_t value, const math::Vec2& start, const math::Vec2& target) {
        Start(GetEntry(i), value, start, target);
        ++m_activeCount;
        return GetEntry(i);
    }
};

class VFXTest : public spritetest::SpriteTest {
protected:
    void SetUp() override;
    void TearDown() override;

    // Writes "infos/specialfx.lua" with the rows (Lua table items), reloads the table and
    // makes a fresh system.
    void UseTable(const std::string& rows);
    vfx::VFXSystem& System() { return *m_system; }
    // True when the audio manager has a request or a channel of the sound.
    static bool SoundRequested(const std::string& name);
    // Names of the clips drawn since the last call, in order.
    std::vector<std::string> TakeDrawn();

    TestVideoSource m_videos;
    std::unique_ptr<vfx::VFXSystem> m_system;
};

}  // namespace vfxtest
