#pragma once
// What the background-scene tests share: a fixture on the sprite tests' renderer (1000 x
// 500 logical screen, pictures of known sizes, an empty working folder) with the layout
// reference size equal to the screen, so that stored values load unchanged; a test element
// kind "TestMark" registered with the element factory; and a scene editor that records
// what the scene hands it.

#include <gtest/gtest.h>

#include <cstdint>
#include <string>
#include <vector>

#include "engine/anim/background/bg_editor.h"
#include "engine/anim/background/bg_element.h"
#include "engine/anim/background/bg_scene.h"
#include "engine/core/math/vector.h"
#include "tests/support/sprites/sprite_test_support.h"

namespace bgtest {

// A factory-made kind with one key of its own ("Tag", its resource name) that counts the
// calls the scene makes.
class TestMark : public background::BGElement {
public:
    static constexpr const char* kKeyword = "TestMark";
    static constexpr int32_t kEditorKey = 'm';

    explicit TestMark(background::BGScene* scene) : BGElement(scene) {}
    void Render(const math::Vec2& camera, float zoom) override { ++renders; }
    void Tick(float dt) override { ++ticks; }
    void Load(const script::LuaRef& table) override;
    void Save(script::WriteLua& writer) const override;
    void OnReset() override { ++resets; }
    void Poke(int32_t unused) override { ++pokes; }
    std::string GetResourceName() const override { return tag; }
    void CopyFrom(const BGElement& other) override;

    std::string tag;
    int32_t renders = 0;
    int32_t ticks = 0;
    int32_t resets = 0;
    int32_t pokes = 0;
};

// Registers TestMark once per process (with a brush maker).
void RegisterTestMark();
// A TestMark for the scene, as the factory makes it.
std::unique_ptr<TestMark> MakeMark(background::BGScene* scene, float sort, const std::string& tag = "");

class RecordingEditor : public background::BGEditor {
public:
    bool IsActive() const override { return active; }
    void SetBrush(editor::EditorBrush* brush) override { calls.push_back(brush ? "SetBrush" : "DropBrush"); }
    void Tick(float dt) override { calls.push_back("Tick"); }
    void RenderOverlay(const math::Vec2& camera, float zoom) override { calls.push_back("Overlay"); }
    int32_t OnKeyDown(uint32_t key) override;
    void OnKeyHeld(uint32_t key) override { calls.push_back("KeyHeld"); }
    void OnMouseMove(const math::Vec2& previous, const math::Vec2& position) override { calls.push_back("Move"); }
    bool OnMouseHeld(int32_t button, const math::Vec2& position) override;
    bool OnMousePress(int32_t button, const math::Vec2& position) override;
    bool OnMouseClick(int32_t button, const math::Vec2& position) override;
    void OnMouseWheel(int32_t sign, const math::Vec2& position) override { calls.push_back("Wheel"); }
    void RegisterBrush(const std::string& keyword, int32_t editorKey, const background::BrushMaker& maker) override;
    math::Vec2 GetCursor() const override { return math::Vec2(0.0f, 0.0f); }
    bool IsHelpShown() const override { return false; }
    bool HidesSceneElements() const override { return hideElements; }

    // The editor the installed creator made last; null once it is deleted.
    static RecordingEditor* s_last;
    ~RecordingEditor() override;

    std::vector<std::string> calls;
    std::vector<std::string> brushes;
    bool active = false;
    bool hideElements = false;
};

class BGSceneTest : public spritetest::SpriteTest {
protected:
    void SetUp() override;
    void TearDown() override;

    // Loads Lua text (a "BGScene" table) from a file in the working folder.
    bool LoadText(background::BGScene& scene, const std::string& text, const std::string& name = "scene.lua");

private:
    math::Vec2 m_previousReference;
    bool m_previousScalePositions = false;
    bool m_previousScaleTileSize = false;
};

}  // namespace bgtest
