// The UI cutscene editor on a "uianim" entry of the running application (offscreen window,
// developer mode on): a host object forwards the window's keys and mouse to the entry as a
// cutscene player would, F1 toggles the entry's editor. The tests drive the editor's keys,
// the delete question, the four brushes with their panels and pickers, and a cutscene saved
// through the file dialog and loaded back.

#include "engine/editor/ui_cutscene_editor.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <filesystem>
#include <fstream>
#include <memory>
#include <string>
#include <vector>

#include "engine/core/math/easing.h"
#include "engine/core/math/screen_metrics.h"
#include "engine/cutscene/timeline/cutscene_timeline.h"
#include "engine/cutscene/ui/ui_cutscene.h"
#include "engine/cutscene/ui/ui_cutscene_element.h"
#include "engine/editor/text_select.h"
#include "engine/editor/ui_cutscene_brushes.h"
#include "engine/gameflow/popup/ui_popup.h"
#include "engine/gameflow/popup/ui_popup_manager.h"
#include "engine/graphics/atlas/atlas_cache.h"
#include "engine/text/fonts/font.h"
#include "engine/text/fonts/font_manager.h"
#include "engine/ui/controls/ui_check_box.h"
#include "engine/ui/manager/ui_manager.h"
#include "engine/ui/widget/widget_names.h"
#include "tests/engine/editor/editor_test_support.h"
#include "tests/support/fake_zenity.h"
#include "tests/support/gl/images_test_support.h"

namespace uicutsceneeditortest {

using cutscene::UICutscene;
using cutscene::UICutsceneEditor;
using cutscene::UICutsceneElement;
using math::Vec2;

// Key codes in the form Window().OnKeyDown takes them. Digits and letters equal their character
// codes, so 49 is '1' and 84 is 'T'; the arrows and F1 have codes of their own.
constexpr uint32_t kF1 = 112;
constexpr uint32_t kKeyUp = 38;
constexpr uint32_t kKeyRight = 39;
constexpr uint32_t kKeyT = 84;
constexpr uint32_t kKey1 = 49;
constexpr uint32_t kKey2 = 50;
constexpr uint32_t kKey3 = 51;
constexpr uint32_t kKey4 = 52;

// "Small" and "Twin" 0.1 x 0.1, "Big" 0.2 x 0.2, "Flat" without width; all above the strip.
constexpr const char* kPanel = R"(Panel = { Type = "panel", Name = "Fixture", Size = { 1, 1 }, Children = {
  { Name = "Small", Pos = { 0.2, 0.2 }, Size = { 0.1, 0.1 }, MouseOff = "pics/red.png" },
  { Name = "Big", Pos = { 0.6, 0.3 }, Size = { 0.2, 0.2 }, MouseOff = "pics/blue.png" },
  { Name = "Twin", Pos = { 0.4, 0.1 }, Size = { 0.1, 0.1 }, MouseOff = "pics/red.png" },
  { Name = "Flat", Pos = { 0.05, 0.05 }, Size = { 0, 0.1 }, MouseOff = "pics/red.png" },
} }
)";
// Deliberately shares no widget name with kPanel: an element bound to "Small" finds nothing here,
// which is how the panel brush test sees that a change of panel looks the widgets up again.
constexpr const char* kOtherPanel = R"(Panel = { Type = "panel", Name = "Other", Size = { 1, 1 }, Children = {
  { Name = "Lone", Pos = { 0.1, 0.1 }, Size = { 0.1, 0.1 }, MouseOff = "pics/red.png" },
} }
)";

using UIHost = editortest::EntryHost<UICutscene>;

// Lists the frames of one track in rising order, so that comparisons do not hang on the order in
// which the timeline hands them out. The name must be a track of the timeline, because the result
// of FindTrack is used directly; a track may be without keys and then gives an empty list. Keys
// beyond frame 100000 are not asked for.
std::vector<int32_t> KeyFrames(cutscene::CutsceneTimeline& timeline, const std::string& track) {
    std::vector<int32_t> frames;
    timeline.FindTrack(track)->GetKeyFrames(0, 100000, frames);
    std::sort(frames.begin(), frames.end());
    return frames;
}

// Reads the value at a frame. A missing value is recorded as a failure with track and frame, but
// the test goes on, since a function that returns a value cannot use ASSERT. The start value of -1
// lies outside the coordinates the tests expect.
Vec2 Vec2At(cutscene::CutsceneTimeline& timeline, const std::string& track, int32_t frame) {
    Vec2 value{-1.0f, -1.0f};
    EXPECT_TRUE(timeline.GetVec2(track, frame, value)) << track << " has no key at " << frame;
    return value;
}

class UICutsceneEditorTest : public editortest::EditorAppTest {
protected:
    // The data files are written before the application starts, and the editor is installed before
    // the entry is loaded and F1 is first pressed. A fatal failure inside StartApp leaves only
    // StartApp, so the ASSERT_NO_FATAL_FAILURE around it is what stops the setup there.
    void SetUp() override {
        EditorAppTest::SetUp();
        CopyEditorData("framework");
        CopyEditorData("ui/yesno.ui");
        CopyEditorData("ui/prompt.ui");
        // Solid takes the colour with alpha in the top byte, then red, green and blue: 0xFFFF0000
        // is opaque red, and 0xFF0000FF below is opaque blue.
        Write("pics/red.png", imagestest::Encode(imagestest::Solid(8, 8, 0xFFFF0000u), img::FileFormat::PNG));
        Write("pics/blue.png", imagestest::Encode(imagestest::Solid(8, 8, 0xFF0000FFu), img::FileFormat::PNG));
        Write("ui/fixture.ui", kPanel);
        Write("ui/other.ui", kOtherPanel);
        // The cutscene starts without elements but names the fixture panel, so each test makes the
        // elements it needs and can bind them to the widgets of kPanel.
        Write("cutscenes/empty.lua",
              "UICutscene = { Settings = { UIFile = 'ui/fixture.ui' }, Elements = { } }");
        ASSERT_NO_FATAL_FAILURE(StartApp());
        // Makes the entry able to create an editor on F1. The setting is global, so TearDown takes
        // it back with SetEditorCreator(nullptr).
        UICutsceneEditor::Install();
        m_host = std::make_unique<UIHost>();
        ASSERT_TRUE(Entry().Load(Data().Path() + "/cutscenes/empty.lua"));
        Frame();
    }
    // The order matters: the entry gives its pictures back, then the host is destroyed, then the
    // atlas is counted, and only after that are the pages released and the application shut down.
    // The host can be null here when SetUp stopped early.
    void TearDown() override {
        // The atlas keeps the elements' pictures until they are given back.
        if (m_host) m_host->entry.ReleaseResources();
        m_host.reset();
        // Runs after every test, so each one also checks for picture leaks. A test that loads a
        // second cutscene has to release that one itself, or the count is not zero here.
        EXPECT_EQ(graphics::AtlasCache::Instance().GetEntryCount(), 0u) << "a picture was never given back";
        UICutscene::SetEditorCreator(nullptr);
        graphics::AtlasCache::Instance().ReleasePages();
        EditorAppTest::TearDown();
    }

    // Writes a file below the test's data folder and makes the folders on the way. Binary mode
    // keeps the PNG bytes unchanged, and the stream is a temporary, so the file is closed and
    // complete when the function returns.
    void Write(const std::string& relative, const std::string& bytes) {
        const std::filesystem::path path = std::filesystem::path(Data().Path()) / relative;
        std::filesystem::create_directories(path.parent_path());
        std::ofstream(path, std::ios::binary) << bytes;
    }

    // One step of the application as the tests see it: input first, then the popups, then the
    // entry's tick, then both drawing passes. Drawing is part of the step because the strip works
    // out its row rectangles while it draws.
    void Frame() override {
        AdvanceInput();
        gameflow::UIPopupManager::Instance().Tick(kFrame);
        Entry().Tick(kFrame, false);
        Entry().Render(Vec2(0.0f, 0.0f), 1.0f);
        Entry().RenderOverlay(Vec2(0.0f, 0.0f), 1.0f);
    }

    UICutscene& Entry() { return m_host->entry; }
    // Looks the editor up anew at each call and gives null while none is attached. Tests that
    // press F1 rely on this, since a pointer kept from before would belong to an editor that is
    // gone. The static_cast holds because the creator set in SetUp makes the entry's editors.
    UICutsceneEditor* Editor() {
        auto* link = static_cast<cutscene::UICutsceneEditorLink*>(Entry().GetEditor());
        return link ? &link->GetEditor() : nullptr;
    }
    // Presses F1 only when no editor is attached: the key toggles, so a second press would close
    // the one already open.
    UICutsceneEditor& OpenEditor() {
        if (!Editor()) Tap(kF1);
        EXPECT_NE(Editor(), nullptr);
        return *Editor();
    }
    // Gives null for three cases alike: no editor, no active brush, or an active brush of another
    // type. Comparing the result with a pointer taken earlier shows that the very same brush is
    // still active.
    template <typename Brush>
    Brush* CurrentBrush() {
        return Editor() ? dynamic_cast<Brush*>(Editor()->GetBrush()) : nullptr;
    }
    // A new element made with N, named and selected.
    UICutsceneElement* NewElement() {
        // Relies on N selecting what it creates, so the selected element is the new one. The
        // editor must be open. The pointer is not owned; the cutscene keeps the element, and
        // deleting it there ends the pointer's life.
        Tap(UICutsceneEditor::kKeyN);
        return Editor()->GetSelectedElement();
    }
    // Names in the order of the cutscene's own list, which can differ from the strip's rows until
    // the editor has passed a new order on. Tests compare it with GetRowNames to see that both
    // agree.
    std::vector<std::string> ElementNames() {
        std::vector<std::string> names;
        for (const auto& element : Entry().GetElements()) names.push_back(element->GetName());
        return names;
    }
    // The name N gives to the element with that count: 3 becomes "GROUP_3".
    static std::string Group(int32_t number) { return "GROUP_" + std::to_string(number); }

    // A field of the current brush's panel.
    ui::UIWidget* Field(const std::string& name) {
        // Null when no editor is open, no brush is active, or the brush is not a UICutsceneBrush.
        // The callers turn that into a failure with the field's name.
        auto* brush = Editor() ? dynamic_cast<cutscene::UICutsceneBrush*>(Editor()->GetBrush()) : nullptr;
        return brush ? brush->PanelWidget(name) : nullptr;
    }
    std::string FieldText(const std::string& name) {
        ui::UIWidget* field = Field(name);
        // A missing field must not read as an emptied one: several tests expect "" from a control
        // that was cleared, and "(missing)" cannot match that.
        return field ? field->GetText() : "(missing)";
    }
    // Stands for typing a value and confirming it: the text is set first because the handler of
    // the event reads it from the field. The frame afterwards lets editor and panel settle before
    // the test looks. The ASSERT leaves only this helper, not the calling test.
    void Enter(const std::string& name, const std::string& text) {
        ui::UIWidget* field = Field(name);
        ASSERT_NE(field, nullptr) << name;
        field->SetText(text);
        field->FireEvent(ui::kEventTextEnter);
        Frame();
    }
    // Fires the release event on the widget itself, so the cursor's place and whatever lies above
    // the widget play no part.
    void Press(const std::string& name) {
        ui::UIWidget* field = Field(name);
        ASSERT_NE(field, nullptr) << name;
        field->FireEvent(ui::kEventLmbRelease);
        Frame();
    }
    // Sets the state before the event, so the handler finds the new one. Unlike Enter and Press it
    // runs no frame: what a test checks straight after it must come from the event alone.
    void SetBox(const std::string& name, bool on) {
        auto* box = dynamic_cast<ui::UICheckBox*>(Field(name));
        ASSERT_NE(box, nullptr) << name;
        box->SetChecked(on);
        box->FireEvent(ui::kEventLmbRelease);
    }
    // The open text picker's entries, and a click on the row of one of them.
    std::vector<std::string> PickerEntries() {
        // An empty list stands for no editor, no picker, or a picker that is not a text list, so a
        // test that expects entries fails by comparison and not by a null pointer.
        auto* picker = Editor() ? dynamic_cast<editor::TextSelect*>(Editor()->GetPicker()) : nullptr;
        return picker ? picker->GetEntries() : std::vector<std::string>{};
    }
    void Pick(const std::string& entry) {
        // One copy is kept for the whole search: PickerEntries returns by value, and iterators
        // from two calls could not be compared.
        const std::vector<std::string> entries = PickerEntries();
        const auto found = std::find(entries.begin(), entries.end(), entry);
        ASSERT_NE(found, entries.end()) << entry;
        ui::UIWidget* panel = ui::UIManager::GetInstance().GetPanel("editor_selection");
        ASSERT_NE(panel, nullptr);
        // The rows are numbered from 1 while the list counts from 0: the second entry has offset 1
        // and its row is "Entry2".
        ui::UIWidget* row = panel->FindChild("Entry" + std::to_string(found - entries.begin() + 1));
        ASSERT_NE(row, nullptr);
        row->FireEvent(ui::kEventLmbRelease);
        Frame();
    }
    // The element bound to the widget through the widget brush's picker (T).
    void BindThroughBrush(const std::string& widget) {
        // T opens the widget list only while the widget brush is active, so that is required
        // first. The brush in turn needs a selected element, or it would have ended at once.
        ASSERT_NE(CurrentBrush<cutscene::UIEditWidgetBrush>(), nullptr);
        Tap(kKeyT);
        ASSERT_NO_FATAL_FAILURE(Pick(widget));
    }
    ui::UIWidget* YesNoWidget(const std::string& name) {
        // The question lives in the popup manager and not in the editor, so it can still be found
        // and answered after the editor has closed. Null when no question is open.
        gameflow::UIPopup* popup = gameflow::UIPopupManager::Instance().FindPopup("Yesno");
        return popup ? popup->GetWidget(name) : nullptr;
    }
    void Answer(const std::string& button) {
        ui::UIWidget* widget = YesNoWidget(button);
        ASSERT_NE(widget, nullptr) << button;
        widget->FireEvent(ui::kEventLmbRelease);
        Frame();
    }
    // Elements keep position and size as fractions of the logical screen, while the panels show
    // pixels. These two convert: on a screen 1000 wide, 0.25 is pixel 250.
    static float Width() { return math::GetScreenMetrics().width; }
    static float Height() { return math::GetScreenMetrics().height; }

    // Reset by hand in TearDown while the application still runs; left to the fixture's
    // destructor, the entry would outlive it.
    std::unique_ptr<UIHost> m_host;
};

TEST_F(UICutsceneEditorTest, F1AttachesTheEditorWithItsHelpBrushesAndStripAndASecondF1DetachesIt) {
    UICutsceneEditor& editor = OpenEditor();
    EXPECT_EQ(editor.GetHelpText(),
              "UI CUTSCENE EDITOR\n\t\t\t\t\t\t\t\nN : New Widget\t\t\t\t\nL : Load the UI panel\t\t\nS : Show/Hide "
              "the actual ui\nZ : Zoom screen\t\t\t\n\t\t\t\t\t\t\t\n1 : Setup widget data \n2 : Setup widget Color "
              "keys\n3 : Clona animation\n");
    EXPECT_FALSE(editor.RepeatsPress());
    // 76 is the code of 'L' and 49 to 51 are those of '1' to '3', the four brush keys named in the
    // help text above.
    for (int32_t key : {76, 49, 50, 51}) EXPECT_TRUE(editor.HasBrushForKey(key)) << key;
    // The pointer is read again after the second F1. That works because the panel is only hidden
    // when the editor goes, not destroyed.
    ui::UIWidget* strip = editor.GetStrip().GetPanel();
    ASSERT_NE(strip, nullptr);
    EXPECT_TRUE(strip->IsVisible());
    EXPECT_EQ(editor.GetSelectedElement(), nullptr);

    // S and Z flip the panel behind the elements and the overview.
    const bool shown = Entry().GetShowPanel();
    Tap(UICutsceneEditor::kKeyS);
    EXPECT_NE(Entry().GetShowPanel(), shown);
    Tap(UICutsceneEditor::kKeyZ);
    EXPECT_TRUE(Entry().GetOverview());
    Tap(UICutsceneEditor::kKeyZ);
    EXPECT_FALSE(Entry().GetOverview());

    Tap(kF1);
    EXPECT_EQ(Editor(), nullptr);
    EXPECT_FALSE(strip->IsVisible()) << "the strip's panel is hidden with the editor";
}

TEST_F(UICutsceneEditorTest, LoadedElementsBecomeRowsAndNewGroupsCountOnAcrossEditors) {
    Write("cutscenes/two.lua", "UICutscene = { Settings = { UIFile = 'ui/fixture.ui' }, Elements = { "
                               "{ Name = 'Alpha', Widget = 'Small' }, { Name = 'Beta', Widget = 'Big' } } }");
    // Loaded before F1, so the editor finds both elements when it is attached. It selects the
    // first of them by itself, with no click or key.
    ASSERT_TRUE(Entry().Load(Data().Path() + "/cutscenes/two.lua"));
    UICutsceneEditor& first = OpenEditor();
    EXPECT_EQ(first.GetRowNames(), (std::vector<std::string>{"Alpha", "Beta"}));
    ASSERT_NE(first.GetSelectedElement(), nullptr);
    EXPECT_EQ(first.GetSelectedElement()->GetName(), "Alpha");

    // The count is static and goes on through all tests of the process, so the names depend on
    // which tests ran before. Only start + 1 and start + 2 can be expected, not fixed numbers.
    const int32_t start = UICutsceneEditor::GetGroupCounter();
    ASSERT_NE(NewElement(), nullptr);
    EXPECT_EQ(Editor()->GetSelectedElement()->GetName(), Group(start + 1));
    // Rows count from 0: after "Alpha" and "Beta" the new element is row 2.
    EXPECT_EQ(Editor()->GetStrip().GetSelectedRow(), 2);

    // A second editor on the entry continues the count.
    Tap(kF1);
    ASSERT_EQ(Editor(), nullptr);
    OpenEditor();
    ASSERT_NE(NewElement(), nullptr);
    EXPECT_EQ(Editor()->GetSelectedElement()->GetName(), Group(start + 2));
    EXPECT_EQ(ElementNames(), (std::vector<std::string>{"Alpha", "Beta", Group(start + 1), Group(start + 2)}));
    EXPECT_EQ(Editor()->GetRowNames(), ElementNames());

    // Ctrl+Up moves the selected row up; the cutscene takes the rows' order on the next tick.
    TapWith(editor::EditorMain::kKeyCtrl, kKeyUp);
    EXPECT_EQ(ElementNames(), (std::vector<std::string>{"Alpha", "Beta", Group(start + 2), Group(start + 1)}));
    // The selection follows the element to its new row. Had it stayed with the row number, the
    // element that was pushed down would now be selected.
    EXPECT_EQ(Editor()->GetSelectedElement()->GetName(), Group(start + 2));
}

// A font of 20-pixel lines that draws nothing.
class StripFont : public fonts::Font {
public:
    StripFont() : Font("strip") {}
    // Drawing is left empty because the tests need only the layout that happens around it, not
    // glyphs or a font texture.
    void DrawW(const std::u16string&, const Vec2&, const Vec2&, int32_t, uint32_t) override {}
    void Draw(const std::string&, const Vec2&, const Vec2&, int32_t, uint32_t) override {}
    void BindTexture(bool) override {}
    // The height as a fraction of the screen height: 20 / 768 is about 0.026. It must be above
    // zero, or a row would have no area to press.
    float GetHeightNormalised() override { return 20.0f / 768.0f; }
};

TEST_F(UICutsceneEditorTest, RightPressAsksBeforeDeletingAndNoKeepsTheElement) {
    OpenEditor();
    UICutsceneElement* element = NewElement();
    ASSERT_NE(element, nullptr);
    element->SetWidget("Big");
    ASSERT_NE(element->GetWidget(), nullptr);
    const std::string name = element->GetName();
    const Vec2 centre = element->GetPosition();
    // Guards the test's own setup: a press inside the strip would go to the strip, and the test
    // would then not check the element's own area.
    ASSERT_LT(centre.y, 0.6f) << "the element lies above the strip";

    Click(centre, input::kMouseRight);
    ASSERT_NE(YesNoWidget("YesNoText"), nullptr);
    EXPECT_EQ(YesNoWidget("YesNoText")->GetText(), "Delete UI Group?");
    Answer("NoWidget");
    EXPECT_EQ(ElementNames(), (std::vector<std::string>{name}));
    // "No" leaves more than the list alone: the same object is still there and still selected.
    EXPECT_EQ(Editor()->GetSelectedElement(), element);

    Click(centre, input::kMouseRight);
    Answer("YesWidget");
    // "Yes" destroys the element, so the pointer taken above must not be used from here on.
    EXPECT_TRUE(Entry().GetElements().empty());
    EXPECT_EQ(Editor()->GetStrip().GetRowCount(), 0u);
    EXPECT_EQ(Editor()->GetSelectedElement(), nullptr);
    // -1 stands for no selected row; row and selection go together with the element.
    EXPECT_EQ(Editor()->GetStrip().GetSelectedRow(), -1);

    // A right press on an element's row in the strip asks the same question.
    UICutsceneElement* listed = NewElement();
    ASSERT_NE(listed, nullptr);
    // The strip lays its rows out as it draws their labels, which needs a font.
    StripFont font;
    // The manager is given a plain pointer to a font on the stack, so the old font has to be put
    // back before this function ends. Between the two calls only checks that carry on are used: an
    // ASSERT there would leave the test with the manager pointing at a destroyed font.
    fonts::Font* previousFont = fonts::FontManager::Instance().GetDefaultFont();
    fonts::FontManager::Instance().SetDefaultFont(&font);
    Frame();
    // Taken after the frame that laid the row out. The reference is used only up to the click,
    // because the answer below removes the row.
    const cutscene::CutsceneTimelineEditor::Row& row = *Editor()->GetStrip().GetRow(0);
    EXPECT_GT(row.rectMax.y, row.rectMin.y);
    Click((row.rectMin + row.rectMax) * 0.5f, input::kMouseRight);
    fonts::FontManager::Instance().SetDefaultFont(previousFont);
    // Asked while the question is open, before the answer clears it.
    EXPECT_TRUE(Editor()->IsAsking());
    EXPECT_EQ(YesNoWidget("YesNoText")->GetText(), "Delete UI Group?");
    Answer("YesWidget");
    EXPECT_TRUE(Entry().GetElements().empty());
    EXPECT_EQ(Editor()->GetStrip().GetRowCount(), 0u);
}

TEST_F(UICutsceneEditorTest, AnAnswerAfterTheEditorClosedChangesNothing) {
    OpenEditor();
    UICutsceneElement* element = NewElement();
    ASSERT_NE(element, nullptr);
    Click(element->GetPosition(), input::kMouseRight);
    ASSERT_NE(YesNoWidget("YesWidget"), nullptr);
    Tap(kF1);
    ASSERT_EQ(Editor(), nullptr);
    // The popup outlives the editor that opened it, so its button can still be pressed. The answer
    // then reaches no editor and the element count stays at one.
    Answer("YesWidget");
    EXPECT_EQ(Entry().GetElements().size(), 1u);
}

TEST_F(UICutsceneEditorTest, XDisablesTheElementUnderTheCursorOrElseZoomsTheStrip) {
    OpenEditor();
    UICutsceneElement* element = NewElement();
    ASSERT_NE(element, nullptr);
    // Kept as the measure for both halves of the test: the same key either leaves this number
    // alone or changes it by one zoom step.
    const int32_t visible = Editor()->GetStrip().GetVisibleFrames();

    MoveTo(element->GetPosition());
    Tap(UICutsceneEditor::kKeyX);
    EXPECT_TRUE(element->IsEditorDisabled());
    EXPECT_EQ(Editor()->GetStrip().GetVisibleFrames(), visible) << "the key stops at the element";
    EXPECT_EQ(Editor()->GetSelectedElement(), nullptr) << "a disabled element is deselected on the next tick";
    EXPECT_TRUE(Editor()->GetStrip().GetRow(0)->greyed);

    // A point away from the element. The key finds nothing to disable there and passes on to the
    // strip, which shows five more frames, while the element's own state stays as it was.
    MoveTo({0.9f, 0.05f});
    Tap(UICutsceneEditor::kKeyX);
    EXPECT_TRUE(element->IsEditorDisabled());
    EXPECT_EQ(Editor()->GetStrip().GetVisibleFrames(), visible + 5) << "no element there: the strip's zoom";

    // A disabled element is still found under the cursor although it cannot stay selected; without
    // that, X could never enable it again.
    MoveTo(element->GetPosition());
    Tap(UICutsceneEditor::kKeyX);
    EXPECT_FALSE(element->IsEditorDisabled());
    EXPECT_FALSE(Editor()->GetStrip().GetRow(0)->greyed);
}

TEST_F(UICutsceneEditorTest, WidgetBrushWithoutAnElementEndsAtOnceWithoutAPanel) {
    OpenEditor();
    Tap(UICutsceneEditor::kKeyWidgetBrush);
    EXPECT_EQ(Editor()->GetBrush(), nullptr);
    // Checked by the panel's name to show that no panel was made or left behind, which the missing
    // brush alone would not prove.
    EXPECT_EQ(ui::UIManager::GetInstance().GetPanel(cutscene::UIEditWidgetBrush::kPanelName), nullptr);
    // The clone brush ends the same way; the colour brush stays and ignores its key.
    Tap(UICutsceneEditor::kKeyCloneBrush);
    EXPECT_EQ(Editor()->GetBrush(), nullptr);
    Tap(UICutsceneEditor::kKeyColorBrush);
    ASSERT_NE(CurrentBrush<cutscene::UIColorBrush>(), nullptr);
    // Called on the brush directly because the return value is the point: false says the key was
    // not used, and a tap through the window would not show it.
    EXPECT_FALSE(CurrentBrush<cutscene::UIColorBrush>()->OnKeyDown(cutscene::UIColorBrush::kKeyColor));
}

TEST_F(UICutsceneEditorTest, WidgetBrushPanelTypedValuesAndKeysAtTheStripFrame) {
    OpenEditor();
    UICutsceneElement* element = NewElement();
    ASSERT_NE(element, nullptr);
    Tap(UICutsceneEditor::kKeyWidgetBrush);
    // Kept so that a later check can tell this very brush from a new one of the same type.
    auto* brush = CurrentBrush<cutscene::UIEditWidgetBrush>();
    ASSERT_NE(brush, nullptr);
    EXPECT_EQ(brush->GetName(), "UIEditWidgetBrush");
    EXPECT_EQ(brush->GetHelpText(), cutscene::UIEditWidgetBrush::kHelp);
    ui::UIWidget* panel = brush->GetPanel()->GetPanelWidget();
    ASSERT_NE(panel, nullptr);
    EXPECT_EQ(panel->GetName(), "__UI_WIDGET_SETTINGS");
    EXPECT_TRUE(panel->IsVisible());
    EXPECT_NEAR(panel->GetPos().x, 0.01f, 1e-6f);
    EXPECT_NEAR(panel->GetPos().y, 0.01f, 1e-6f);
    for (const char* name : {"Name", "NameInput", "WidgetTxt", "ResetPos", "SetWidget", "PositionTxt", "PosX", "PosY",
                             "pos_px", "SizeTxt", "SizeX", "SizeY", "size_px", "RotationTxt", "Rotation", "SoundTxt",
                             "SoundInput", "PosEasingFunc", "PosEasingMode", "PosEasingParam1", "SizeEasingFunc",
                             "SizeEasingMode", "SizeEasingParam1", "RotEasingFunc", "RotEasingMode",
                             "RotEasingParam1", "WithChildren", "Additive", "Movable"})
        EXPECT_NE(Field(name), nullptr) << name;
    EXPECT_EQ(FieldText("SetWidget"), "Set Widget");
    EXPECT_EQ(FieldText("NameInput"), element->GetName());
    // The panel shows whole pixels with the fraction cut off, not rounded: 99.9 would read "99".
    // The expected text is built with the same cast.
    EXPECT_EQ(FieldText("PosX"), std::to_string(static_cast<int>(element->GetPosition().x * Width())));

    // Typed values: pixels of the logical screen, whole degrees, a new name on the row.
    Enter("PosX", "100");
    Enter("PosY", "200");
    Enter("SizeX", "50");
    Enter("Rotation", "45");
    Enter("NameInput", "Title");
    // Pixels are divided by the screen size to get the stored fraction: 100 on a screen 1000 wide
    // gives 0.1. Horizontal values use the width and vertical ones the height.
    EXPECT_NEAR(element->GetPosition().x, 100.0f / Width(), 1e-6f);
    EXPECT_NEAR(element->GetPosition().y, 200.0f / Height(), 1e-6f);
    EXPECT_NEAR(element->GetSize().x, 50.0f / Width(), 1e-6f);
    EXPECT_FLOAT_EQ(element->GetRotation(), 45.0f);
    EXPECT_EQ(element->GetName(), "Title");
    EXPECT_EQ(Editor()->GetRowNames(), (std::vector<std::string>{"Title"}));
    SetBox("Additive", true);
    SetBox("Movable", true);
    EXPECT_TRUE(element->IsAdditive());
    EXPECT_TRUE(element->IsMovable());

    // Keys 1 to 4 at the strip's frame (moved on by Right while the brush is active).
    for (int i = 0; i < 6; ++i) Tap(kKeyRight);
    const int32_t frame = Editor()->GetEditingFrame();
    ASSERT_EQ(frame, 6);
    // The text must be there before key 4, which stores what the field holds. Keys 1, 2 and 3
    // store position, size and rotation in the same way, each on its own track.
    Enter("SoundInput", "sfx/bell.ogg");
    for (uint32_t key : {kKey1, kKey2, kKey3, kKey4}) Tap(key);
    cutscene::CutsceneTimeline& timeline = element->GetTimeline();
    EXPECT_EQ(KeyFrames(timeline, "Pos"), (std::vector<int32_t>{frame}));
    EXPECT_EQ(KeyFrames(timeline, "Size"), (std::vector<int32_t>{frame}));
    EXPECT_EQ(KeyFrames(timeline, "Rotation"), (std::vector<int32_t>{frame}));
    EXPECT_EQ(KeyFrames(timeline, "Sound"), (std::vector<int32_t>{frame}));
    EXPECT_NEAR(Vec2At(timeline, "Pos", frame).x, 100.0f / Width(), 1e-6f);
    std::string sound;
    EXPECT_TRUE(timeline.GetString("Sound", frame, sound));
    EXPECT_EQ(sound, "sfx/bell.ogg");
    // The same digits choose brushes when none is active. While this brush is active it takes them
    // first, so the pointer is unchanged.
    EXPECT_EQ(CurrentBrush<cutscene::UIEditWidgetBrush>(), brush) << "the keys do not open other brushes";

    // "SoundInput" shows the key only on its own frame.
    Tap(kKeyRight);
    EXPECT_EQ(FieldText("SoundInput"), "");
    Tap(37);  // Left
    EXPECT_EQ(FieldText("SoundInput"), "sfx/bell.ogg");
}

TEST_F(UICutsceneEditorTest, TheElementsShowTheKeysOfEveryFrameTheStripMovesTo) {
    OpenEditor();
    UICutsceneElement* element = NewElement();
    ASSERT_NE(element, nullptr);
    // Keys around the frames whose time falls just short of them when taken back to frames;
    // neighbouring frames differ by 0.01.
    cutscene::CutsceneTimeline& timeline = element->GetTimeline();
    for (int32_t frame : {0, 14, 15, 29, 30, 59, 60})
        timeline.SetVec2Key("Pos", frame, {static_cast<float>(frame) / 100.0f, 0.5f});
    // The order jumps forwards and back, so an element still showing the frame set before would be
    // noticed. No tick runs in between: the elements must follow SetFrame at once.
    for (int32_t frame : {15, 30, 60, 14, 29, 59}) {
        Editor()->GetStrip().SetFrame(frame);
        EXPECT_EQ(element->GetCurrentFrame(), frame);
        // The tolerance of 0.003 is well below the 0.01 between neighbours: frame 14 shown in
        // place of 15 gives 0.14 for 0.15 and fails.
        EXPECT_NEAR(element->GetPosition().x, static_cast<float>(frame) / 100.0f, 0.003f) << frame;
    }
}

TEST_F(UICutsceneEditorTest, HoldingUpTurnsTheElementOneDegreePerFrame) {
    OpenEditor();
    UICutsceneElement* element = NewElement();
    Tap(UICutsceneEditor::kKeyWidgetBrush);
    ASSERT_NE(CurrentBrush<cutscene::UIEditWidgetBrush>(), nullptr);
    const float before = element->GetRotation();
    // Pressed once and not released, so the turning comes from the key being held and not from
    // repeated presses.
    Window().OnKeyDown(kKeyUp);
    Frames(30);
    Window().OnKeyUp(kKeyUp);
    Frame();
    // Thirty frames with the key down take off 30 degrees. One more frame follows the release and
    // must add nothing, or the difference would be 31.
    EXPECT_FLOAT_EQ(element->GetRotation(), before - 30.0f);
    EXPECT_EQ(FieldText("Rotation"), std::to_string(static_cast<int>(before - 30.0f)));
}

TEST_F(UICutsceneEditorTest, CtrlPutsTheElementUnderTheCursorAndShiftSizesItWithTheMouse) {
    OpenEditor();
    UICutsceneElement* element = NewElement();
    Tap(UICutsceneEditor::kKeyWidgetBrush);
    ASSERT_NE(CurrentBrush<cutscene::UIEditWidgetBrush>(), nullptr);

    MoveTo({0.3f, 0.2f});
    Window().OnKeyDown(editor::EditorMain::kKeyCtrl);
    // With Ctrl held the element goes to the cursor itself, not by the distance moved: it ends at
    // (0.35, 0.25) wherever it was before.
    MoveTo({0.35f, 0.25f});
    Window().OnKeyUp(editor::EditorMain::kKeyCtrl);
    Frame();
    EXPECT_NEAR(element->GetPosition().x, 0.35f, 1e-5f);
    EXPECT_NEAR(element->GetPosition().y, 0.25f, 1e-5f);

    const Vec2 size = element->GetSize();
    Window().OnKeyDown(editor::EditorMain::kKeyShift);
    // A frame with Shift down and the cursor at rest comes first, so the size change below stems
    // from the one move that follows.
    Frame();
    MoveTo({0.4f, 0.27f});
    Window().OnKeyUp(editor::EditorMain::kKeyShift);
    Frame();
    // Shift adds the cursor's movement to the size: from (0.35, 0.25) to (0.4, 0.27) is 0.05 in
    // width and 0.02 in height.
    EXPECT_NEAR(element->GetSize().x, size.x + 0.05f, 1e-5f);
    EXPECT_NEAR(element->GetSize().y, size.y + 0.02f, 1e-5f);
    EXPECT_NEAR(element->GetPosition().x, 0.35f, 1e-5f) << "the element stays without Ctrl";
}

TEST_F(UICutsceneEditorTest, WidgetPickerListsTheWidgetsOfThePanelAtEveryDepth) {
    Write("ui/nested.ui", R"(Panel = { Type = "panel", Name = "Nested", Size = { 1, 1 }, Children = {
  { Name = "Box", Pos = { 0.1, 0.1 }, Size = { 0.2, 0.2 }, Children = {
    { Name = "Inner", Pos = { 0, 0 }, Size = { 0.1, 0.1 }, Children = {
      { Name = "Deepest", Pos = { 0, 0 }, Size = { 0.05, 0.05 } } } } } },
  { Name = "Side", Pos = { 0.5, 0.1 }, Size = { 0.1, 0.1 } },
} }
)");
    // Set before the editor opens, so the element and the picker work on the nested panel from the
    // start.
    Entry().SetUIFile("ui/nested.ui");
    OpenEditor();
    ASSERT_NE(NewElement(), nullptr);
    Tap(UICutsceneEditor::kKeyWidgetBrush);
    Tap(kKeyT);
    std::vector<std::string> entries = PickerEntries();
    // Sorted because only the set of names counts, not the order in which the tree is walked. The
    // panel's own name, "Nested", is not among the entries.
    std::sort(entries.begin(), entries.end());
    EXPECT_EQ(entries, (std::vector<std::string>{"Box", "Deepest", "Inner", "Side"}));
}

TEST_F(UICutsceneEditorTest, EasingControlsStepTheKeyAtTheFrameAndClearWithoutOne) {
    OpenEditor();
    UICutsceneElement* element = NewElement();
    Tap(UICutsceneEditor::kKeyWidgetBrush);
    ASSERT_NE(CurrentBrush<cutscene::UIEditWidgetBrush>(), nullptr);

    // No "Pos" key at the frame: the control is emptied and nothing is keyed.
    Press("PosEasingFunc");
    EXPECT_EQ(FieldText("PosEasingFunc"), "");
    EXPECT_TRUE(KeyFrames(element->GetTimeline(), "Pos").empty());

    // Makes the key that the easing controls need. Its first easing is read back and not assumed,
    // so the steps below are checked relative to it.
    Tap(kKey1);
    const int32_t frame = Editor()->GetEditingFrame();
    math::CurveShape easing;
    ASSERT_TRUE(element->GetTimeline().GetKeyEasing("Pos", frame, easing));
    const auto kind = static_cast<uint32_t>(easing.easing);
    Press("PosEasingFunc");
    ASSERT_TRUE(element->GetTimeline().GetKeyEasing("Pos", frame, easing));
    EXPECT_EQ(static_cast<uint32_t>(easing.easing), math::EasingNextKind(kind, 1));
    // Only the low byte goes to EasingKindName, because the same number also carries the mode that
    // the next control steps.
    EXPECT_EQ(FieldText("PosEasingFunc"), math::EasingKindName(math::EasingNextKind(kind, 1) & 0xFFu));
    Press("PosEasingMode");
    ASSERT_TRUE(element->GetTimeline().GetKeyEasing("Pos", frame, easing));
    // The mode is stepped from the value the first press left, so the expected number applies both
    // steps one after the other.
    EXPECT_EQ(static_cast<uint32_t>(easing.easing), math::EasingNextMode(math::EasingNextKind(kind, 1)));
    Enter("PosEasingParam1", "2.5");
    ASSERT_TRUE(element->GetTimeline().GetKeyEasing("Pos", frame, easing));
    EXPECT_FLOAT_EQ(easing.p1, 2.5f);
    // The typed number is written back with three decimals, so "2.5" comes back as "2.500".
    EXPECT_EQ(FieldText("PosEasingParam1"), "2.500");
    // The size row has no key at the frame: its controls stay empty.
    EXPECT_EQ(FieldText("SizeEasingFunc"), "");
}

TEST_F(UICutsceneEditorTest, RebindingToAWidgetTwiceAsLargeScalesSizeKeysAndMovesPosKeys) {
    OpenEditor();
    UICutsceneElement* element = NewElement();
    Tap(UICutsceneEditor::kKeyWidgetBrush);
    ASSERT_NO_FATAL_FAILURE(BindThroughBrush("Small"));
    ASSERT_NE(element->GetWidget(), nullptr);
    EXPECT_EQ(FieldText("SetWidget"), "Small");
    // Copied before the second binding, which changes both. They are the measures from which the
    // scale and the shift are worked out below.
    const Vec2 s0 = element->GetBaseSize();
    const Vec2 p0 = element->GetBasePosition();
    ASSERT_GT(s0.x, 0.0f);
    ASSERT_GT(s0.y, 0.0f);

    cutscene::CutsceneTimeline& timeline = element->GetTimeline();
    timeline.SetVec2Key("Pos", 0, {0.25f, 0.25f});
    timeline.SetVec2Key("Pos", 10, {0.5f, 0.4f});
    timeline.SetVec2Key("Size", 0, {0.1f, 0.1f});
    timeline.SetVec2Key("Size", 10, {0.05f, 0.2f});

    ASSERT_NO_FATAL_FAILURE(BindThroughBrush("Big"));
    ASSERT_NE(element->GetWidget(), nullptr);
    const Vec2 s1 = element->GetSize();
    const Vec2 p1 = element->GetWidget()->GetPos();
    EXPECT_NEAR(s1.x, 2.0f * s0.x, 1e-4f);
    EXPECT_NEAR(s1.y, 2.0f * s0.y, 1e-4f);
    // Positions of elements are centres, those of widgets are corners, so half the growth is added
    // to the corner's shift. With the numbers written in kPanel, x moves by 0.1 / 2 + 0.4 = 0.45
    // and y by 0.1 / 2 + 0.1 = 0.15: the key at 0.25 ends at 0.7, the one at 0.4 at 0.55.
    const Vec2 move = (s1 - s0) / 2.0f + (p1 - p0);
    EXPECT_NEAR(Vec2At(timeline, "Pos", 0).x, 0.25f + move.x, 1e-5f);
    EXPECT_NEAR(Vec2At(timeline, "Pos", 10).y, 0.4f + move.y, 1e-5f);
    // Each size key is multiplied by new size over old size, here 2 on both axes: 0.1 becomes 0.2,
    // 0.05 becomes 0.1 and 0.2 becomes 0.4.
    EXPECT_NEAR(Vec2At(timeline, "Size", 0).x, 0.2f, 1e-4f);
    EXPECT_NEAR(Vec2At(timeline, "Size", 10).x, 0.1f, 1e-4f);
    EXPECT_NEAR(Vec2At(timeline, "Size", 10).y, 0.4f, 1e-4f);
    EXPECT_EQ(Editor()->GetPicker(), nullptr) << "the picker closes with the choice";
}

// Two elements: the source bound to "Small" with keys on every track, the target bound to the
// given widget with "Pos" keys at frames 2 and 4.
class CloneTest : public UICutsceneEditorTest {
protected:
    // The target is made last on purpose: N selects it, and the clone brush writes to the selected
    // element. The two elements have no key frame in common, so a test can tell copied keys from
    // the target's own.
    void Prepare(const std::string& sourceWidget, const std::string& targetWidget) {
        OpenEditor();
        m_source = NewElement();
        m_source->SetWidget(sourceWidget);
        cutscene::CutsceneTimeline& from = m_source->GetTimeline();
        from.SetVec2Key("Pos", 0, {0.25f, 0.25f});
        from.SetVec2Key("Pos", 10, {0.3f, 0.35f});
        from.SetVec2Key("Size", 0, {0.1f, 0.1f});
        from.SetFloatKey("Rotation", 10, 90.0f);
        from.SetVec4Key("Color", 0, {1.0f, 0.0f, 0.0f, 1.0f});
        m_target = NewElement();
        m_target->SetWidget(targetWidget);
        m_target->GetTimeline().SetVec2Key("Pos", 2, {0.7f, 0.7f});
        m_target->GetTimeline().SetVec2Key("Pos", 4, {0.8f, 0.7f});
        Tap(UICutsceneEditor::kKeyCloneBrush);
        ASSERT_NE(CurrentBrush<cutscene::UICutsceneCloneAnim>(), nullptr);
    }
    void ChooseSource() {
        Press("FromElement");
        // The list leaves out the selected element, which cannot be its own source, so only the
        // source remains of the two.
        EXPECT_EQ(PickerEntries(), (std::vector<std::string>{m_source->GetName()}));
        ASSERT_NO_FATAL_FAILURE(Pick(m_source->GetName()));
        EXPECT_EQ(FieldText("FromElement"), m_source->GetName());
    }

    // Neither pointer is owned; both elements belong to the entry and are valid until it drops
    // them.
    UICutsceneElement* m_source = nullptr;
    UICutsceneElement* m_target = nullptr;
};

TEST_F(CloneTest, PanelDefaultsAndAMissingSourceKeepTheBrushAndTheTarget) {
    ASSERT_NO_FATAL_FAILURE(Prepare("Small", "Big"));
    auto* brush = CurrentBrush<cutscene::UICutsceneCloneAnim>();
    EXPECT_EQ(brush->GetPanel()->GetPanelWidget()->GetName(), "__UI_CLONE_ANIM");
    EXPECT_EQ(brush->GetHelpText(), "Clone animation brush\nSPACE : End \n");
    EXPECT_EQ(FieldText("FromElementTxt"), "SELECT AN ELEMENT!");
    const struct {
        const char* box;
        bool on;
    } defaults[] = {{"RelativePos", false}, {"RelativeSize", false}, {"ClonePos", true},
                    {"CloneSize", true},    {"CloneRotation", true}, {"CloneColor", true}};
    for (const auto& box : defaults) {
        auto* widget = dynamic_cast<ui::UICheckBox*>(Field(box.box));
        ASSERT_NE(widget, nullptr) << box.box;
        EXPECT_EQ(widget->IsChecked(), box.on) << box.box;
    }

    // No source has been chosen yet. The press must open the prompt and do nothing else: the brush
    // stays for another try and the target keeps its keys.
    Press("CloneAnim");
    EXPECT_EQ(CurrentBrush<cutscene::UICutsceneCloneAnim>(), brush) << "the brush stays after the prompt";
    gameflow::UIPopup* prompt = gameflow::UIPopupManager::Instance().FindPopup("Prompt");
    ASSERT_NE(prompt, nullptr);
    EXPECT_EQ(KeyFrames(m_target->GetTimeline(), "Pos"), (std::vector<int32_t>{2, 4}));
}

TEST_F(CloneTest, EveryBoxOffWithAnOffsetOnlyShiftsTheTargetsKeys) {
    ASSERT_NO_FATAL_FAILURE(Prepare("Small", "Big"));
    ASSERT_NO_FATAL_FAILURE(ChooseSource());
    for (const char* box : {"ClonePos", "CloneSize", "CloneRotation", "CloneColor"}) SetBox(box, false);
    // The offset applies to the target's own keys when nothing is copied: 2 and 4 become 7 and 9.
    // The value moves along with its key, so frame 9 holds the 0.8 that was at frame 4.
    Enter("OffsetFrames", "5");
    Press("CloneAnim");
    EXPECT_EQ(Editor()->GetBrush(), nullptr) << "a clone ends the brush";
    cutscene::CutsceneTimeline& target = m_target->GetTimeline();
    EXPECT_EQ(KeyFrames(target, "Pos"), (std::vector<int32_t>{7, 9}));
    EXPECT_NEAR(Vec2At(target, "Pos", 9).x, 0.8f, 1e-6f);
    EXPECT_TRUE(KeyFrames(target, "Size").empty());
    EXPECT_TRUE(KeyFrames(target, "Rotation").empty());
    EXPECT_TRUE(KeyFrames(target, "Color").empty());
}

TEST_F(CloneTest, RelativePositionBetweenEqualWidgetsMovesEveryKeyByTheirOffset) {
    ASSERT_NO_FATAL_FAILURE(Prepare("Small", "Twin"));
    ASSERT_NO_FATAL_FAILURE(ChooseSource());
    SetBox("RelativePos", true);
    Press("CloneAnim");
    cutscene::CutsceneTimeline& target = m_target->GetTimeline();
    // "Twin" at (0.4, 0.1) less "Small" at (0.2, 0.2) is (0.2, -0.1), so x at frame 0 becomes 0.45
    // and y at frame 10 becomes 0.25. The two are equally large, which keeps any difference in
    // size out of the result.
    const Vec2 offset = m_target->GetWidget()->GetPos() - m_source->GetWidget()->GetPos();
    // The target's keys at 2 and 4 are gone: a cloned track replaces the old one and is not merged
    // into it.
    EXPECT_EQ(KeyFrames(target, "Pos"), (std::vector<int32_t>{0, 10}));
    EXPECT_NEAR(Vec2At(target, "Pos", 0).x, 0.25f + offset.x, 1e-5f);
    EXPECT_NEAR(Vec2At(target, "Pos", 10).y, 0.35f + offset.y, 1e-5f);
    // The boxes for rotation and colour are on by default, so those tracks come along without
    // being asked for.
    EXPECT_EQ(KeyFrames(target, "Rotation"), (std::vector<int32_t>{10}));
    EXPECT_EQ(KeyFrames(target, "Color"), (std::vector<int32_t>{0}));
}

TEST_F(CloneTest, RelativeSizeFromASourceWithoutWidthLeavesThatAxisAsCopied) {
    ASSERT_NO_FATAL_FAILURE(Prepare("Flat", "Big"));
    ASSERT_NE(m_source->GetWidget(), nullptr) << "the flat widget is bound";
    // Makes sure the case is really met: if the widget had a width, the test would pass through
    // the ordinary scaling.
    ASSERT_FLOAT_EQ(m_source->WidgetSize().x, 0.0f);
    ASSERT_NO_FATAL_FAILURE(ChooseSource());
    SetBox("RelativeSize", true);
    Press("CloneAnim");
    const Vec2 size = Vec2At(m_target->GetTimeline(), "Size", 0);
    EXPECT_TRUE(std::isfinite(size.x));
    EXPECT_NEAR(size.x, 0.1f, 1e-6f) << "no width to scale by";
    // The height still scales by target over source: with 0.2 against 0.1 the key of 0.1 becomes
    // 0.2. The width has no such ratio, since it would divide by zero, and stays at the copied
    // 0.1.
    EXPECT_NEAR(size.y, 0.1f * m_target->WidgetSize().y / m_source->WidgetSize().y, 1e-5f);
}

TEST_F(UICutsceneEditorTest, CloneSourcePickerIsNotOfferedForASingleElement) {
    OpenEditor();
    ASSERT_NE(NewElement(), nullptr);
    Tap(UICutsceneEditor::kKeyCloneBrush);
    ASSERT_NE(CurrentBrush<cutscene::UICutsceneCloneAnim>(), nullptr);
    Press("FromElement");
    // The selected element is never offered, so with one element there is nothing to choose and no
    // empty list is opened.
    EXPECT_EQ(Editor()->GetPicker(), nullptr);
}

TEST_F(UICutsceneEditorTest, ColourBrushKeysItsColourAtTheStripFrame) {
    OpenEditor();
    UICutsceneElement* element = NewElement();
    Tap(UICutsceneEditor::kKeyColorBrush);
    auto* brush = CurrentBrush<cutscene::UIColorBrush>();
    ASSERT_NE(brush, nullptr);
    EXPECT_EQ(brush->GetHelpText(), "LMB: Click on the wheel / color to select colors\n1:\tKey Color\n");

    Tap(kKey1);
    // Starts as opaque white, so the zeros expected below can only come from the key that was
    // read.
    math::Vec4 colour{1.0f, 1.0f, 1.0f, 1.0f};
    const int32_t frame = Editor()->GetEditingFrame();
    ASSERT_TRUE(element->GetTimeline().GetVec4("Color", frame, colour));
    EXPECT_EQ(colour.x, 0.0f);
    EXPECT_EQ(colour.w, 0.0f) << "nothing touched yet: transparent black";

    // Hands the brush a colour as the picker would, without clicking on the wheel. The four parts
    // are red, green, blue and alpha; opaque green packs to 0xFF00FF00 and shows on the element
    // before any key is set.
    brush->OnColorPicked(0.0f, 1.0f, 0.0f, 1.0f);
    EXPECT_EQ(element->GetColour(), 0xFF00FF00u);
    Tap(kKeyRight);
    Tap(kKey1);
    ASSERT_TRUE(element->GetTimeline().GetVec4("Color", frame + 1, colour));
    EXPECT_EQ(colour.y, 1.0f);
    EXPECT_EQ(CurrentBrush<cutscene::UIColorBrush>(), brush) << "the colour brush stays until Space";
}

TEST_F(UICutsceneEditorTest, PanelBrushOffersTheLoadedPanelsAndRebindsTheElements) {
    // Loads a second panel, so the list has something to offer besides the entry's own.
    ui::UIManager::GetInstance().AddPanelEx("ui/other.ui");
    OpenEditor();
    UICutsceneElement* element = NewElement();
    element->SetWidget("Small");
    // This brush opens its list by itself; no further key is needed before the entries are read.
    Tap(UICutsceneEditor::kKeySetUI);
    ASSERT_NE(CurrentBrush<cutscene::UISetUIBrush>(), nullptr);
    const std::vector<std::string> entries = PickerEntries();
    EXPECT_NE(std::find(entries.begin(), entries.end(), "Other"), entries.end());
    EXPECT_NE(std::find(entries.begin(), entries.end(), "Fixture"), entries.end());

    ASSERT_NO_FATAL_FAILURE(Pick("Other"));
    EXPECT_EQ(Editor()->GetBrush(), nullptr);
    ASSERT_NE(Entry().GetHolder(), nullptr);
    // The holder must point at the panel already loaded in the manager, not at a second copy of
    // it.
    EXPECT_EQ(Entry().GetHolder()->GetPanel(), ui::UIManager::GetInstance().GetPanel("Other"));
    EXPECT_EQ(element->GetWidget(), nullptr) << "the new panel has no \"Small\"";
}

TEST_F(UICutsceneEditorTest, NewElementKeyedAtTwoFramesIsSavedThroughTheDialogAndLoadsBackEqual) {
    // Answers the file dialog in place of a user. It has to exist until F9 has been handled, so it
    // lives for the whole test.
    testsupport::FakeZenity zenity;
    const std::string file = Data().Path() + "/cutscenes/edited.lua";
    OpenEditor();
    UICutsceneElement* element = NewElement();
    ASSERT_NE(element, nullptr);
    Tap(UICutsceneEditor::kKeyWidgetBrush);
    ASSERT_NO_FATAL_FAILURE(BindThroughBrush("Small"));
    Enter("PosX", "100");
    Enter("PosY", "120");
    // Position and size are keyed at frame 0 and again, with other values, at frame 10. Rotation
    // gets a key at frame 10 alone, so the file also has to keep the tracks apart.
    Tap(kKey1);
    Tap(kKey2);
    for (int i = 0; i < 10; ++i) Tap(kKeyRight);
    Enter("PosX", "300");
    Enter("SizeY", "40");
    Enter("Rotation", "30");
    Tap(kKey1);
    Tap(kKey2);
    Tap(kKey3);
    Tap(editor::EditorMain::kKeySpace);
    ASSERT_EQ(Editor()->GetBrush(), nullptr);

    // The answer has to be ready before F9, since the dialog is run while that key is handled. The
    // path ends with a newline, as zenity prints it.
    zenity.Answer(file + "\n");
    Tap(editor::EditorMain::kKeyF9);
    ASSERT_TRUE(std::filesystem::exists(file));

    // A separate cutscene that knows only the file, compared with the live element that is still
    // open in the editor.
    UICutscene loaded;
    ASSERT_TRUE(loaded.Load(file));
    ASSERT_EQ(loaded.GetElements().size(), 1u);
    UICutsceneElement& copy = *loaded.GetElements().front();
    EXPECT_EQ(copy.GetName(), element->GetName());
    EXPECT_EQ(copy.GetWidgetName(), "Small");
    ASSERT_NE(loaded.GetHolder(), nullptr);
    EXPECT_EQ(loaded.GetHolder()->GetPanelFile(), "ui/fixture.ui");
    for (const char* track : {"Pos", "Size", "Rotation"}) {
        SCOPED_TRACE(track);
        EXPECT_EQ(KeyFrames(copy.GetTimeline(), track), KeyFrames(element->GetTimeline(), track));
    }
    // The lists above were compared only with each other and would also agree if both were empty;
    // the fixed frames rule that out.
    EXPECT_EQ(KeyFrames(copy.GetTimeline(), "Pos"), (std::vector<int32_t>{0, 10}));
    for (int32_t frame : {0, 10}) {
        for (const char* track : {"Pos", "Size"}) {
            const Vec2 saved = Vec2At(copy.GetTimeline(), track, frame);
            const Vec2 edited = Vec2At(element->GetTimeline(), track, frame);
            EXPECT_NEAR(saved.x, edited.x, 1e-5f) << track << " " << frame;
            EXPECT_NEAR(saved.y, edited.y, 1e-5f) << track << " " << frame;
        }
    }
    // Checked against the typed pixels too, so that an error made before saving cannot hide behind
    // two equal copies.
    EXPECT_NEAR(Vec2At(copy.GetTimeline(), "Pos", 0).x, 100.0f / Width(), 1e-5f);
    EXPECT_NEAR(Vec2At(copy.GetTimeline(), "Pos", 10).x, 300.0f / Width(), 1e-5f);
    float rotation = 0.0f;
    EXPECT_TRUE(copy.GetTimeline().GetFloat("Rotation", 10, rotation));
    EXPECT_FLOAT_EQ(rotation, 30.0f);
    // Gives back the pictures this second cutscene holds. TearDown releases only the entry's and
    // then expects the atlas to be empty.
    loaded.ReleaseResources();
}

}  // namespace uicutsceneeditortest
