#pragma once
// What the level-hint tests share: the real level with a tip popup that records what the level
// asks of it (made through the framework factory's tip-popup maker), real props, actors and
// decos made through the object factory from small tables, the arrow picture in the sprite
// registry on the sprite tests' 1000 x 500 recording renderer, and a save store with one
// profile (a new profile turns the hints setting on).

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "tests/support/core/save_test_support.h"
#include "tests/support/sprites/sprite_test_support.h"
#include "wvh/data/profile/wvh_game_rms.h"
#include "wvh/level/modes/wvh_level_mode.h"
#include "wvh/level/wvh_level.h"
#include "wvh/objects/interfaces/wvh_tip_popup.h"

namespace wvh {
class WVHController;
class WVHProp;
}  // namespace wvh

namespace hinttest {

// The arrow picture: one 32 x 32 pixel frame.
constexpr float kArrowWidth = 32.0f / spritetest::kScreenWidth;
constexpr float kArrowHeight = 32.0f / spritetest::kScreenHeight;

// Writes what the level asks of it into the shared list ("Show tipbubble|text|title|Counter",
// "Open", "Close"). Like the real tip, Open opens it and Close calls back (14, no widget) once.
class RecordingTipPopup : public wvh::WVHTipPopup {
public:
    explicit RecordingTipPopup(std::vector<std::string>* calls) : m_calls(calls) {}
    void Show(const std::string& style, const std::u16string& text, const std::u16string& title,
              wvh::WVHObj* attention, const wvh::WVHPopupCallback& callback, const math::Vec2& position,
              float textWidth, bool noDarkening) override;
    void Open() override;
    bool IsOpen() const override { return m_open; }
    void Close() override;
    wvh::WVHObj* GetAttentionObject() const override { return m_attention; }

    math::Vec2 position{-1.0f, -1.0f};
    float textWidth = 0.0f;
    bool noDarkening = true;

private:
    std::vector<std::string>* m_calls;
    wvh::WVHObj* m_attention = nullptr;
    wvh::WVHPopupCallback m_callback;
    bool m_open = false;
};

// A mode that may ask for tips whatever the hints setting says.
class HintMode : public wvh::WVHLevelMode {
public:
    HintMode(wvh::WVHLevel* level, bool forces) : WVHLevelMode(level, "tutorial"), m_forces(forces) {}
    bool ForcesHints() override { return m_forces; }

private:
    bool m_forces;
};

class HintLevel : public wvh::WVHLevel {
public:
    // The tip popup the framework factory makes, as SetStage makes it.
    void MakeTipPopup();
    // The mode becomes the current one (owned by the level); none leaves the level without.
    void UseMode(wvh::WVHLevelMode* mode);
    size_t CountClickWatches() const { return m_ClickWatches.size(); }
};

class HintTest : public spritetest::SpriteTest {
protected:
    void SetUp() override;
    void TearDown() override;

    // Made through the object factory ("ACTOR", "PROP", "DECO"), placed on the tile and added;
    // fails the test (and answers none) when the factory refuses.
    wvh::WVHObj* Make(const std::string& kind, const std::string& name, int32_t x, int32_t y);
    wvh::WVHProp* Prop(const std::string& name, int32_t x, int32_t y);
    wvh::WVHController& Controller();
    // The latest tip popup the maker made; none before MakeTipPopup.
    RecordingTipPopup* Tip() const;
    // A new profile of that name becomes the current one.
    void AddProfile(const std::string& name);
    // The string table of the current language: these keys and texts only.
    void UseTexts(const std::vector<std::pair<std::string, std::string>>& texts);

    std::vector<std::string> calls;  // the tip popup's
    std::unique_ptr<savetest::TestHost> host;
    std::unique_ptr<wvh::WVHGameRMS> store;
    std::unique_ptr<HintLevel> level;
};

}  // namespace hinttest
