#include "tests/engine/anim/background/bg_test_support.h"

#include "engine/anim/background/bg_element_factory.h"
#include "engine/core/script/scripthelper.h"
#include "engine/core/script/write_lua.h"
#include "engine/editor/editor_brush.h"
#include "engine/gameflow/screen/logical_screen_size.h"

namespace bgtest {

void TestMark::Load(const script::LuaRef& table) {
    tag = script::ScriptHelper::GetTableString(table, "Tag", "");
    BGElement::Load(table);
}

void TestMark::Save(script::WriteLua& writer) const {
    BGElement::Save(writer);
    writer.WriteString("Tag", tag);
}

void TestMark::CopyFrom(const BGElement& other) {
    BGElement::CopyFrom(other);
    // Another kind of element has no tag, so the cast gives null and the present tag stays.
    if (const auto* mark = dynamic_cast<const TestMark*>(&other)) tag = mark->tag;
}

void RegisterTestMark() {
    background::BGElementFactory::Instance().Register(
        TestMark::kKeyword,
        [](background::BGScene* scene) -> std::unique_ptr<background::BGElement> {
            return std::make_unique<TestMark>(scene);
        },
        TestMark::kEditorKey, [](background::BGEditor&) { return std::make_unique<editor::EditorBrush>(); });
}

std::unique_ptr<TestMark> MakeMark(background::BGScene* scene, float sort, const std::string& tag) {
    auto mark = std::make_unique<TestMark>(scene);
    // The mark is built directly, not through the factory, so its kind and keyword are set by
    // hand.
    mark->SetKind(background::kKindFactoryMade);
    mark->SetTypeKeyword(TestMark::kKeyword);
    mark->SetSort(sort);
    mark->tag = tag;
    return mark;
}

RecordingEditor* RecordingEditor::s_last = nullptr;

RecordingEditor::~RecordingEditor() {
    // The check keeps an older editor's deletion from clearing the pointer to a newer one.
    if (s_last == this) s_last = nullptr;
}

int32_t RecordingEditor::OnKeyDown(uint32_t key) {
    // The key is written as a decimal number, so 'A' becomes "Key 65".
    calls.push_back("Key " + std::to_string(key));
    // A value other than 0 shows that the answer came from the editor.
    return 7;
}

bool RecordingEditor::OnMouseHeld(int32_t button, const math::Vec2& position) {
    calls.push_back("Held");
    return false;
}

bool RecordingEditor::OnMousePress(int32_t button, const math::Vec2& position) {
    calls.push_back("Press");
    return false;
}

bool RecordingEditor::OnMouseClick(int32_t button, const math::Vec2& position) {
    calls.push_back("Click");
    return false;
}

void RecordingEditor::RegisterBrush(const std::string& keyword, int32_t editorKey,
                                    const background::BrushMaker& maker) {
    brushes.push_back(keyword + " " + std::to_string(editorKey));
}

void BGSceneTest::SetUp() {
    SpriteTest::SetUp();
    // The old value must be read before the next line overwrites it.
    m_previousReference = gameflow::GetLayoutReferenceSize();
    gameflow::SetLayoutReferenceSize(math::Vec2(spritetest::kScreenWidth, spritetest::kScreenHeight));
    m_previousScalePositions = background::ScaleScenePositions();
    m_previousScaleTileSize = background::ScaleSceneTileSize();
    background::SetScaleScenePositions(false);
    background::SetScaleSceneTileSize(false);
    RegisterTestMark();
}

void BGSceneTest::TearDown() {
    // The creator is global and would otherwise leak into later tests.
    background::BGEditor::SetCreator(nullptr);
    background::SetScaleScenePositions(m_previousScalePositions);
    background::SetScaleSceneTileSize(m_previousScaleTileSize);
    gameflow::SetLayoutReferenceSize(m_previousReference);
    SpriteTest::TearDown();
}

bool BGSceneTest::LoadText(background::BGScene& scene, const std::string& text, const std::string& name) {
    WriteFile(name, text);
    return scene.Load(name);
}

}  // namespace bgtest
