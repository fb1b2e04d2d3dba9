// The particle-cutscene editor on a "PartCutscene" entry of the running application (offscreen
// window, developer mode on): a host object forwards the window's keys and mouse to the entry
// as a cutscene player would, F1 toggles the entry's editor. The tests check the groups as the
// strip's rows, the delete question, the brushes' panels and keys, and a cutscene written and
// read through the file dialogs (a stand-in dialog program on PATH).

#include "engine/editor/particle_cutscene_editor.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "engine/core/log/logger.h"
#include "engine/cutscene/particles/particle_cutscene_group.h"
#include "engine/cutscene/particles/particle_source.h"
#include "engine/cutscene/particles/particle_system.h"
#include "engine/cutscene/timeline/timeline_track.h"
#include "engine/editor/particle_cutscene_brushes.h"
#include "engine/editor/text_select.h"
#include "engine/editor/ui_sprite_set.h"
#include "engine/gameflow/popup/ui_popup.h"
#include "engine/gameflow/popup/ui_popup_manager.h"
#include "engine/ui/controls/ui_check_box.h"
#include "engine/ui/manager/ui_manager.h"
#include "engine/ui/sprite/sprite_set.h"
#include "engine/ui/widget/widget.h"
#include "engine/ui/widget/widget_names.h"
#include "tests/engine/editor/editor_test_support.h"
#include "tests/support/fake_zenity.h"

namespace particleeditortest {

using cutscene::ParticleAutoBrush;
using cutscene::ParticleColorBrush;
using cutscene::ParticleCutsceneGroup;
using cutscene::ParticleEditor;
using cutscene::ParticleGravityBrush;
using cutscene::ParticleSourceBrush;
using cutscene::ParticleSystem;
using cutscene::ParticleVelocityLife;
using cutscene::ParticleVisSettingBrush;

constexpr float kFrame = 1.0f / 60.0f;
constexpr uint32_t kF1 = 112;
// Codes 49 to 53 are the ASCII digits 1 to 5, and the letter keys below also equal their capital
// letters, 70 being F. In the tests a digit picks a brush while none is active, and an active
// colour, source, velocity or gravity brush takes the digits as its own track keys. A Tap of the
// same constant therefore means different things before and after a brush starts.
constexpr uint32_t kKey1 = 49;
constexpr uint32_t kKey2 = 50;
constexpr uint32_t kKey3 = 51;
constexpr uint32_t kKey4 = 52;
constexpr uint32_t kKey5 = 53;
constexpr uint32_t kKeyF = 70;
constexpr uint32_t kKeyM = 77;
constexpr uint32_t kKeyN = 78;
constexpr uint32_t kKeyRight = 39;
constexpr uint32_t kSpace = editor::EditorMain::kKeySpace;
constexpr uint32_t kShift = editor::EditorMain::kKeyShift;
constexpr uint32_t kCtrl = editor::EditorMain::kKeyCtrl;

using ParticleHost = editortest::EntryHost<ParticleSystem>;

// Each test gets its own entry inside m_host, while the editor creator and the sprite set are
// process-wide and have to be put back in TearDown. The helpers find the editor, its brush and its
// widgets again on every call, because F1, Space and a file load replace them.
class ParticleEditorTest : public editortest::EditorAppTest {
protected:
    void SetUp() override {
        EditorAppTest::SetUp();
        // Two effect pictures: new groups take the first one by name.
        for (const char* file :
             {"framework", "effects/spark.png", "effects/dot.png", "effects/sprites.lua", "ui/yesno.ui"})
            CopyEditorData(file);
        // A fatal failure inside StartApp leaves just that function, so the wrapper is what stops
        // SetUp here. The test framework still runs TearDown afterwards, with m_host null, which
        // the reset there accepts.
        ASSERT_NO_FATAL_FAILURE(StartApp());
        // The effect sprites by name, as the game has them.
        ui::SpriteSet::GetInstance().AddSet("effects/sprites.lua", false);
        // The creator has to be in place before the first F1, since the entry makes its editor
        // through it. The closing Frame needs m_host, so the host is made before it.
        ParticleEditor::Install();
        m_host = std::make_unique<ParticleHost>();
        Frame();
    }
    // The host goes first, so the entry and an editor still open end while the application, the
    // panels and the sprites exist. The creator is static and would otherwise carry over into the
    // next test. The base class shuts down last.
    void TearDown() override {
        m_host.reset();
        ParticleSystem::SetEditorCreator(nullptr);
        ui::SpriteSet::GetInstance().Clear();
        EditorAppTest::TearDown();
    }

    // Input comes first, so the popups and the entry work in the same frame with the keys and
    // pointer just raised. m_host is used without a check and must exist before any helper that
    // runs frames.
    void Frame() override {
        AdvanceInput();
        gameflow::UIPopupManager::Instance().Tick(kFrame);
        m_host->entry.Tick(kFrame, false);
        m_host->entry.Render(math::Vec2(0.0f, 0.0f), 1.0f);
    }
    // Frames until the condition holds (two seconds of frames at most); true when it does.
    template <typename Condition>
    bool FramesUntil(Condition condition) {
        // The condition is tested before each frame, so one that already holds costs no frame. The
        // call after the loop also counts a condition that comes true in the 120th frame.
        for (int i = 0; i < 120 && !condition(); ++i) Frame();
        return condition();
    }
    ParticleSystem& System() { return m_host->entry; }
    // Null while the entry has no editor. The unchecked cast relies on Install having registered
    // the creator, so that whatever editor the entry holds is a ParticleEditorLink.
    ParticleEditor* Editor() {
        auto* link = static_cast<cutscene::ParticleEditorLink*>(System().GetEditor());
        return link ? &link->GetEditor() : nullptr;
    }
    // The angles' difference the short way round, in degrees.
    static float AngleGap(float a, float b) { return std::fabs(std::remainder(a - b, 360.0f)); }
    // Null for a closed editor, for no brush and for a brush of another type alike, so a single
    // check against null also proves which brush a key has started.
    template <typename Brush>
    Brush* Current() {
        return Editor() ? dynamic_cast<Brush*>(Editor()->GetBrush()) : nullptr;
    }
    // The editor opened (when it is not) and a new group made with N.
    ParticleCutsceneGroup* AddGroup() {
        if (!Editor()) Tap(kF1);
        // The new group is looked up at the old count, which works because groups are appended:
        // with one group before, the new one has index 1. If N added nothing, for example because
        // a brush is active, the result is null.
        const int32_t before = System().GetGroupCount();
        Tap(kKeyN);
        return System().GetGroupCount() == before + 1 ? System().GetGroup(before) : nullptr;
    }
    // Needs an open editor. The names come in row order, so a comparison checks the order of the
    // rows as well as their content.
    std::vector<std::string> RowNames() {
        std::vector<std::string> names;
        for (size_t i = 0; i < Editor()->GetStrip().GetRowCount(); ++i)
            names.push_back(Editor()->GetStrip().GetRow(i)->name);
        return names;
    }
    // Null when the panel is not there as well as when it has no such child. Panels of brushes
    // come and go with the brush, so the result should not be kept across a brush change.
    ui::UIWidget* Widget(const std::string& panel, const std::string& name) {
        ui::UIWidget* root = ui::UIManager::GetInstance().GetPanel(panel);
        return root ? root->FindChild(name) : nullptr;
    }
    // A missing widget gives a text that no expected value equals, so a comparison fails with a
    // readable message and no null pointer is followed.
    std::string SourceText(const std::string& name) {
        ui::UIWidget* widget = Widget(ParticleSourceBrush::kPanelName, name);
        return widget ? widget->GetText() : "(missing)";
    }
    // The text typed into an entry of the source brush's panel and entered.
    void Enter(const std::string& name, const std::string& text) {
        // A failed ASSERT returns from this helper alone and the calling test runs on, which is
        // why the widget's name is added to the message.
        ui::UIWidget* entry = Widget(ParticleSourceBrush::kPanelName, name);
        ASSERT_NE(entry, nullptr) << name;
        entry->SetText(text);
        // The brush takes the text over on this event, so the text has to be set before it. The
        // frame afterwards lets the editor react before the test reads the group.
        entry->FireEvent(ui::kEventTextEnter);
        Frame();
    }
    // A check box of a brush panel set and clicked.
    void Check(const std::string& panel, const std::string& name, bool on) {
        auto* box = dynamic_cast<ui::UICheckBox*>(Widget(panel, name));
        ASSERT_NE(box, nullptr) << name;
        // The state is set before the release event is fired, so the handler finds the wanted
        // value whatever the box showed before.
        box->SetChecked(on);
        box->FireEvent(ui::kEventLmbRelease);
        Frame();
    }
    // A track that does not exist gives the same empty list as a track without keys. Sorting makes
    // the comparisons independent of the order in which the track hands its frames out.
    static std::vector<int32_t> KeyFrames(ParticleCutsceneGroup& group, const std::string& track) {
        std::vector<int32_t> frames;
        if (cutscene::TimelineAbstractBase* found = group.GetTimeline().FindTrack(track))
            found->GetKeyFrames(-1, -1, frames);
        std::sort(frames.begin(), frames.end());
        return frames;
    }
    static math::Vec2 Vec2At(ParticleCutsceneGroup& group, const char* track, int32_t frame) {
        // The start value lies far outside the positions and sizes used here. If the track yields
        // no value at the frame, it stays and the caller's comparison fails, although the result
        // of GetVec2 is not looked at.
        math::Vec2 value{-99.0f, -99.0f};
        group.GetTimeline().GetVec2(names::HashedName(track), frame, value);
        return value;
    }
    // A popup that exists but is not open counts as no question, so the same test serves for
    // waiting until the box appears and until it has gone.
    static gameflow::UIPopup* OpenQuestion() {
        gameflow::UIPopup* popup = gameflow::UIPopupManager::Instance().FindPopup("Yesno");
        return popup && popup->IsOpen() ? popup : nullptr;
    }
    // The question's button pressed; the box closed afterwards.
    void Answer(const char* button) {
        // The box may need several frames to open, so its pointer is fetched after the wait. The
        // second wait, after the press, keeps a following question from being mistaken for this
        // one while it closes.
        ASSERT_TRUE(FramesUntil([] { return OpenQuestion() != nullptr; }));
        gameflow::UIPopup* popup = OpenQuestion();
        ASSERT_NE(popup->GetWidget(button), nullptr);
        popup->GetWidget(button)->FireEvent(ui::kEventLmbRelease);
        ASSERT_TRUE(FramesUntil([] { return OpenQuestion() == nullptr; }));
    }
    // The left button held while the pointer moves to each point, a frame per point.
    void Drag(const std::vector<math::Vec2>& points, int framesPerPoint) {
        // The pointer is at the first point before the button goes down, so the stroke starts
        // there and not at an older position. The list must not be empty. Four points with three
        // frames each hold the button for twelve frames, and the frame after the release lets the
        // brush see its end.
        MoveTo(points.front());
        Window().OnMousePress(input::kMouseLeft);
        for (const math::Vec2& point : points) {
            Window().OnMouseMove(point);
            Frames(framesPerPoint);
        }
        Window().OnMouseRelease(input::kMouseLeft);
        Frame();
    }

    std::unique_ptr<ParticleHost> m_host;
};

TEST_F(ParticleEditorTest, NewGroupsAreNumberedRowsWithTheFirstEffectPictureAcrossEditors) {
    Tap(kF1);
    ASSERT_NE(Editor(), nullptr);
    EXPECT_EQ(Editor()->GetHelpText(), ParticleEditor::kHelp);
    EXPECT_FALSE(Editor()->RepeatsPress());
    EXPECT_EQ(Editor()->GetStrip().GetRowCount(), 0u);
    EXPECT_EQ(Editor()->GetCurrentGroup(), nullptr);

    ParticleCutsceneGroup* first = AddGroup();
    ASSERT_NE(first, nullptr);
    int number = 0;
    // The number is read from the name and not assumed, because the count goes on from one editor
    // to the next. The later groups are checked relative to it, as number + 1 and number + 2.
    ASSERT_EQ(std::sscanf(first->GetName().c_str(), "GROUP_%d", &number), 1) << first->GetName();
    EXPECT_EQ(first->GetCapacity(), 100);
    // "dot" sorts before "spark", although SetUp copies spark.png first, so this tells name order
    // from copy order.
    EXPECT_EQ(first->GetTextureName(), "effects/dot.png");
    EXPECT_GT(first->GetTextureSize().x, 0.0f) << "the picture is shown";
    EXPECT_EQ(Editor()->GetCurrentGroup(), first);

    ParticleCutsceneGroup* second = AddGroup();
    ASSERT_NE(second, nullptr);
    EXPECT_EQ(second->GetName(), "GROUP_" + std::to_string(number + 1));
    EXPECT_EQ(RowNames(), (std::vector<std::string>{first->GetName(), second->GetName()}));
    EXPECT_EQ(Editor()->GetStrip().GetSelectedRow(), 1) << "the new group's row";

    // With a brush active N and M do nothing.
    Tap(kKey4);
    ASSERT_NE(Current<ParticleAutoBrush>(), nullptr);
    Tap(kKeyN);
    EXPECT_EQ(System().GetGroupCount(), 2);
    // The length of the log so far is the start of both searches below. Text written earlier is
    // skipped, and the second search can find nothing but the dump of an M pressed after this
    // point.
    const std::string logBefore = editortest::ReadText(util::Logger::Instance().GetPath());
    Tap(kKeyM);
    EXPECT_EQ(editortest::ReadText(util::Logger::Instance().GetPath()).find("TEX MEM DUMP", logBefore.size()),
              std::string::npos);
    // Space ends the brush, after which the same key that did nothing above writes the dump.
    Tap(kSpace);
    Tap(kKeyM);
    EXPECT_NE(editortest::ReadText(util::Logger::Instance().GetPath()).find("TEX MEM DUMP", logBefore.size()),
              std::string::npos);

    // A new editor shows the groups as rows with the first one current; the count goes on.
    ui::UIWidget* strip = Editor()->GetStrip().GetPanel();
    // The strip's panel is hidden and not destroyed when the editor closes, so this pointer can
    // still be asked afterwards. The panels of the brushes behave differently and are gone once
    // their brush ends.
    ASSERT_NE(strip, nullptr);
    EXPECT_TRUE(strip->IsVisible());
    Tap(kF1);
    ASSERT_EQ(Editor(), nullptr);
    EXPECT_FALSE(strip->IsVisible()) << "the strip goes with the editor";
    Tap(kF1);
    ASSERT_NE(Editor(), nullptr);
    EXPECT_EQ(RowNames(), (std::vector<std::string>{first->GetName(), second->GetName()}));
    // The second group was current when the editor closed, so the selection does not pass to the
    // new editor.
    EXPECT_EQ(Editor()->GetCurrentGroup(), first);
    EXPECT_EQ(Editor()->GetStrip().GetSelectedRow(), 0);
    ParticleCutsceneGroup* third = AddGroup();
    ASSERT_NE(third, nullptr);
    EXPECT_EQ(third->GetName(), "GROUP_" + std::to_string(number + 2));
}

TEST_F(ParticleEditorTest, RightPressOnAGroupAsksBeforeDeletingAndNoKeepsItCurrent) {
    ParticleCutsceneGroup* first = AddGroup();
    ParticleCutsceneGroup* second = AddGroup();
    ASSERT_NE(second, nullptr);
    // Emitters of radius |(0.2, 0.2)| around their positions.
    first->SetPosition({0.3f, 0.3f});
    second->SetPosition({0.75f, 0.3f});

    // The radius is about 0.283. This point is 0.02 from the first centre and 0.45 from the
    // second, so it lies within one emitter alone, although the two circles overlap between the
    // centres.
    Click({0.3f, 0.32f});
    EXPECT_EQ(Editor()->GetCurrentGroup(), first);
    Frame();
    EXPECT_EQ(Editor()->GetStrip().GetSelectedRow(), 0);

    // This point is 0.2 to the right of and 0.28 below the second centre, a distance of about
    // 0.344, and so just outside its radius of 0.283.
    Click({0.95f, 0.58f}, input::kMouseRight);
    // A question can take some frames to appear. Checked at once, the absence of one would prove
    // nothing.
    Frames(10);
    EXPECT_EQ(OpenQuestion(), nullptr) << "a press on no group asks nothing";
    EXPECT_FALSE(Editor()->IsAsking());
    EXPECT_EQ(Editor()->GetCurrentGroup(), first);

    Click({0.75f, 0.35f}, input::kMouseRight);
    ASSERT_TRUE(FramesUntil([] { return OpenQuestion() != nullptr; }));
    EXPECT_EQ(OpenQuestion()->GetWidget("YesNoText")->GetDisplayText(), "Delete Particle Group?");
    // The right press makes the group current before the question is answered, so No leaves the
    // selection changed from the first group to the second.
    EXPECT_EQ(Editor()->GetCurrentGroup(), second);
    Answer("NoWidget");
    EXPECT_EQ(System().GetGroupCount(), 2);
    EXPECT_EQ(Editor()->GetCurrentGroup(), second);
    EXPECT_FALSE(Editor()->IsAsking());

    const std::string firstName = first->GetName();
    Click({0.75f, 0.35f}, input::kMouseRight);
    Answer("YesWidget");
    ASSERT_EQ(System().GetGroupCount(), 1);
    // Deleting one group leaves the other object where it was, so its pointer stays valid. No
    // neighbour becomes current in place of the deleted group, and the strip shows that as row -1.
    EXPECT_EQ(System().GetGroup(0), first);
    EXPECT_EQ(RowNames(), (std::vector<std::string>{firstName}));
    EXPECT_EQ(Editor()->GetCurrentGroup(), nullptr);
    EXPECT_EQ(Editor()->GetStrip().GetSelectedRow(), -1);
}

TEST_F(ParticleEditorTest, PressesOnTheStripPanelStayWithTheStrip) {
    ParticleCutsceneGroup* first = AddGroup();
    ParticleCutsceneGroup* second = AddGroup();
    ASSERT_NE(second, nullptr);
    first->SetPosition({0.3f, 0.3f});
    second->SetPosition({0.7f, 0.8f});
    ui::UIWidget* strip = Editor()->GetStrip().GetPanel();
    ASSERT_NE(strip, nullptr);
    // The point is the second emitter's centre and must also lie on the strip. Without this
    // precondition the checks below would not show that the panel shields the emitter.
    ASSERT_TRUE(strip->HitTest({0.7f, 0.8f}));

    // AddGroup left the second group current. Taking the first one here makes a wrong pick under
    // the strip visible, and also shows that this point is not covered by the panel.
    Click({0.3f, 0.3f});
    ASSERT_EQ(Editor()->GetCurrentGroup(), first);
    Click({0.7f, 0.8f});
    EXPECT_EQ(Editor()->GetCurrentGroup(), first) << "the emitter under the strip is not taken";
    Click({0.7f, 0.8f}, input::kMouseRight);
    Frames(10);
    EXPECT_EQ(OpenQuestion(), nullptr);
    EXPECT_EQ(System().GetGroupCount(), 2);
}

TEST_F(ParticleEditorTest, ColourKeysWriteOneTrackAtTheStripFrame) {
    ParticleCutsceneGroup* group = AddGroup();
    ASSERT_NE(group, nullptr);
    Editor()->GetStrip().SetFrame(7);
    EXPECT_EQ(group->GetCurrentFrame(), 7) << "a frame change seeks the entry";
    Tap(kKey5);
    ParticleColorBrush* brush = Current<ParticleColorBrush>();
    ASSERT_NE(brush, nullptr);
    EXPECT_EQ(brush->GetName(), "ParticleColorBrush");
    EXPECT_EQ(brush->GetHelpText(), ParticleColorBrush::kHelp);
    EXPECT_FALSE(brush->ShowsSelectHint());
    EXPECT_EQ(brush->GetGroup(), group);

    brush->SetColor(0.2f, 0.4f, 0.6f, 0.8f);
    brush->OnColorPicked(0.2f, 0.4f, 0.6f, 0.8f);
    // A picked colour becomes the brush's own colour too, so both values have to agree after the
    // pick.
    EXPECT_EQ(brush->GetPickedArgb(), brush->GetArgb());

    // The lists are the key frames of the three tracks after the press and include those of the
    // earlier presses, so the order of the cases matters. Starting with key 2 on empty tracks
    // shows that it writes ColorMid and leaves both neighbours alone.
    struct Case {
        uint32_t key;
        std::vector<int32_t> start, mid, end;
    };
    const std::vector<int32_t> none, seven{7};
    for (const Case& c :
         {Case{kKey2, none, seven, none}, Case{kKey1, seven, seven, none}, Case{kKey3, seven, seven, seven}}) {
        Tap(c.key);
        EXPECT_EQ(KeyFrames(*group, "ColorStart"), c.start) << c.key;
        EXPECT_EQ(KeyFrames(*group, "ColorMid"), c.mid) << c.key;
        EXPECT_EQ(KeyFrames(*group, "ColorEnd"), c.end) << c.key;
    }
    math::Vec4 mid;
    ASSERT_TRUE(group->GetTimeline().GetVec4(names::HashedName("ColorMid"), 7, mid));
    // The colour components lie in the order red, green, blue, alpha, so y is the green 0.4 and w
    // the alpha 0.8 set above.
    EXPECT_FLOAT_EQ(mid.y, 0.4f);
    EXPECT_FLOAT_EQ(mid.w, 0.8f);
    EXPECT_EQ(Current<ParticleColorBrush>(), brush) << "the keys stay with the brush";

    // A colour brush without a group keys nothing and leaves the keys to the editor.
    Tap(kSpace);
    // Space ends the brush but keeps the current group, which has to be cleared separately. Unlike
    // the source, velocity and gravity brushes, the colour brush stays active without a group.
    Editor()->ResetSelection();
    Tap(kKey5);
    ASSERT_NE(Current<ParticleColorBrush>(), nullptr);
    // The brush is called directly because the return value is what counts: false says the key was
    // not used.
    EXPECT_FALSE(Current<ParticleColorBrush>()->OnKeyDown(kKey1));
}

TEST_F(ParticleEditorTest, SourcePanelShowsAndWritesTheGroupsEmission) {
    ParticleCutsceneGroup* group = AddGroup();
    ASSERT_NE(group, nullptr);
    Tap(kKey1);
    ParticleSourceBrush* brush = Current<ParticleSourceBrush>();
    ASSERT_NE(brush, nullptr);
    EXPECT_EQ(brush->GetName(), "SourceEmitter");
    ui::UIWidget* panel = ui::UIManager::GetInstance().GetPanel(ParticleSourceBrush::kPanelName);
    ASSERT_NE(panel, nullptr);
    EXPECT_TRUE(panel->IsVisible());
    EXPECT_NEAR(panel->GetPos().x, 0.01f, 1e-6f);
    EXPECT_NEAR(panel->GetPos().y, 0.01f, 1e-6f);

    // A new group: 100 particles living 0.5 to 1 s, rotating, sizes 100 % to 100 %.
    struct Shown {
        const char* widget;
        const char* text;
    };
    // The rate of 100 is not stored with the group but follows from it: 100 particles divided by
    // the longest life of 1 s.
    for (const Shown& s : {Shown{"PartMax", "100"}, Shown{"PartSec", "100"}, Shown{"PartLifeMin", "0.50"},
                           Shown{"PartLifeMax", "1.00"}, Shown{"PartSizeFrom", "100"}, Shown{"PartSizeTo", "100"}}) {
        EXPECT_EQ(SourceText(s.widget), s.text) << s.widget;
    }
    for (const char* name : {"IsSquareCb", "ConstSizeCb", "AdditiveCB", "RotatingCB"}) {
        auto* box = dynamic_cast<ui::UICheckBox*>(Widget(ParticleSourceBrush::kPanelName, name));
        ASSERT_NE(box, nullptr) << name;
        EXPECT_EQ(box->IsChecked(), std::string(name) == "RotatingCB") << name;
    }

    // Rate and life set the pool: rate x longest life, shown grouped.
    struct Typed {
        const char* widget;
        const char* text;
        int32_t capacity;
        const char* maxShown;
    };
    // The rows build on each other. 50 per second at a longest life of 1 s gives 50 particles, a
    // life of 2 s gives 100, and back at 1 s it is 50 again. The last row changes the shortest
    // life, and the pool stays at 40 because the longest life alone counts.
    for (const Typed& t : {Typed{"PartSec", "50", 50, "50"}, Typed{"PartLifeMax", "2", 100, "100"},
                           Typed{"PartLifeMax", "1", 50, "50"}, Typed{"PartSec", "1234567", 1234567, "1,234,567"},
                           Typed{"PartSec", "40", 40, "40"}, Typed{"PartLifeMin", "0.25", 40, "40"}}) {
        Enter(t.widget, t.text);
        EXPECT_EQ(group->GetCapacity(), t.capacity) << t.widget << " " << t.text;
        EXPECT_EQ(SourceText("PartMax"), t.maxShown) << t.widget << " " << t.text;
    }
    EXPECT_FLOAT_EQ(group->GetLifeRange().x, 0.25f);
    EXPECT_FLOAT_EQ(group->GetLifeRange().y, 1.0f);

    // Sizes over life are typed in percent; text that is no number gives 0.
    Enter("PartSizeFrom", "50");
    Enter("PartSizeTo", "x");
    EXPECT_FLOAT_EQ(group->GetParticleSize().x, 0.5f);
    EXPECT_FLOAT_EQ(group->GetParticleSize().y, 0.0f);

    Check(ParticleSourceBrush::kPanelName, "IsSquareCb", true);
    Check(ParticleSourceBrush::kPanelName, "AdditiveCB", true);
    Check(ParticleSourceBrush::kPanelName, "RotatingCB", false);
    EXPECT_TRUE(group->IsSquareSize());
    // The box for a constant size was not touched, so this shows that the square box does not
    // switch the neighbouring flag.
    EXPECT_FALSE(group->IsUniformSize());
    EXPECT_TRUE(group->IsAdditive());
    EXPECT_FALSE(group->IsRotating());

    Enter("Texture", "effects/spark.png");
    EXPECT_EQ(group->GetTextureName(), "effects/spark.png");

    // The panel is read again from the group on every frame change.
    group->SetSquareSize(false);
    // The flag was changed on the group behind the panel's back, so the box still shows the old
    // state until the frame change reads the group again. The size typed before survives this,
    // because 0.5 in the group is shown as 50.
    Editor()->GetStrip().SetFrame(3);
    EXPECT_FALSE(dynamic_cast<ui::UICheckBox*>(Widget(ParticleSourceBrush::kPanelName, "IsSquareCb"))->IsChecked());
    EXPECT_EQ(SourceText("PartSizeFrom"), "50");

    // Keys 1 to 5 key the emitter at the strip's frame.
    group->SetPosition({0.6f, 0.4f});
    group->SetEmitterSize({0.1f, 0.05f});
    for (uint32_t key : {kKey1, kKey2, kKey3, kKey4, kKey5}) Tap(key);
    EXPECT_EQ(Current<ParticleSourceBrush>(), brush);
    // The group's position is on the screen while the track holds the offset from the origin at
    // (0.5, 0.5): (0.6, 0.4) becomes (0.1, -0.1). Sizes and life are keyed as they are.
    const math::Vec2 pos = Vec2At(*group, "Pos", 3);
    EXPECT_NEAR(pos.x, 0.1f, 1e-6f) << "relative to the system's origin";
    EXPECT_NEAR(pos.y, -0.1f, 1e-6f);
    EXPECT_FLOAT_EQ(Vec2At(*group, "Size", 3).y, 0.05f);
    EXPECT_FLOAT_EQ(Vec2At(*group, "PartSize", 3).x, 0.5f);
    EXPECT_FLOAT_EQ(Vec2At(*group, "Lifespan", 3).x, 0.25f);
    std::string texture;
    EXPECT_TRUE(group->GetTimeline().GetString(names::HashedName("Texture"), 3, texture));
    EXPECT_EQ(texture, "effects/spark.png");

    Tap(kSpace);
    // The panel belongs to the brush and is removed with it, so widget pointers taken from it end
    // here too.
    EXPECT_EQ(ui::UIManager::GetInstance().GetPanel(ParticleSourceBrush::kPanelName), nullptr);
}

TEST_F(ParticleEditorTest, SourcePickersChooseTheEmitterTypeAndTheSprite) {
    ParticleCutsceneGroup* group = AddGroup();
    ASSERT_NE(group, nullptr);
    Tap(kKey1);
    ParticleSourceBrush* brush = Current<ParticleSourceBrush>();
    ASSERT_NE(brush, nullptr);

    Tap(editor::EditorMain::kKeyEnter);
    auto* types = dynamic_cast<editor::TextSelect*>(Editor()->GetPicker());
    ASSERT_NE(types, nullptr);
    std::vector<std::string> registered;
    cutscene::ParticleSource::GetTypeNames(registered);
    EXPECT_EQ(types->GetEntries(), registered);
    const cutscene::ParticleSource* before = group->GetSource();
    // Both pickers answer through this one call, and the text is taken according to the picker
    // opened last. With the type list open it names a source type, while after T it names a
    // texture.
    brush->OnPickerSelect("sphere");
    ASSERT_NE(group->GetSource(), nullptr);
    // The old pointer serves for comparing addresses and must not be followed after the pick,
    // since the source has been replaced.
    EXPECT_NE(group->GetSource(), before) << "a new source of the type";

    const cutscene::ParticleSource* picked = group->GetSource();
    Tap(ParticleSourceBrush::kKeyT);
    auto* sprites = dynamic_cast<editor::UISpriteSet*>(Editor()->GetPicker());
    ASSERT_NE(sprites, nullptr);
    const std::vector<std::string>& names = sprites->GetEntries();
    EXPECT_NE(std::find(names.begin(), names.end(), "effects/spark.png"), names.end());
    brush->OnPickerSelect("effects/spark.png");
    EXPECT_EQ(group->GetTextureName(), "effects/spark.png");
    EXPECT_EQ(SourceText("Texture"), "effects/spark.png");
    // Guards against a texture name being handled as a source type, which would replace the source
    // chosen just before.
    EXPECT_EQ(group->GetSource(), picked) << "the texture pick leaves the source";
    Tap(kSpace);

    // While a text field has the keyboard the brush keys nothing; a click in the scene gives
    // the keyboard back.
    Tap(kKey1);
    // The brush started after Space is a new object with a new panel, so the widget and the brush
    // are looked up again and the earlier brush pointer is no longer used.
    ui::UIWidget* entry = Widget(ParticleSourceBrush::kPanelName, "PartSec");
    ASSERT_NE(entry, nullptr);
    ui::UIManager::GetInstance().SetEditFocus(entry);
    ASSERT_TRUE(ui::UIManager::GetInstance().IsEditingText());
    // With the focus in a field a digit belongs to the text being typed. The key has to come back
    // unused and leave the track empty, or typing a rate would also write keys.
    EXPECT_FALSE(Current<ParticleSourceBrush>()->OnKeyDown(kKey1));
    EXPECT_TRUE(KeyFrames(*group, "Pos").empty());
    const math::Vec2 outside{0.99f, 0.4f};
    // The click must land in the scene. Over a panel it would be the panel's press and would not
    // show that the scene takes the focus away.
    ASSERT_FALSE(ui::UIManager::GetInstance().IsMouseOverUI(outside));
    Click(outside);
    EXPECT_FALSE(ui::UIManager::GetInstance().IsEditingText());
    Tap(kKey1);
    EXPECT_EQ(KeyFrames(*group, "Pos").size(), 1u);
}

TEST_F(ParticleEditorTest, SourcePanelShowsNoRateForALifeOfZeroOrLess) {
    ParticleCutsceneGroup* group = AddGroup();
    ASSERT_NE(group, nullptr);
    Tap(kKey1);
    ASSERT_NE(Current<ParticleSourceBrush>(), nullptr);
    struct Case {
        const char* lifeMin;
        const char* lifeMax;
    };
    for (const Case& c : {Case{"0", "0"}, Case{"-1", "-0.5"}}) {
        Enter("PartLifeMin", c.lifeMin);
        Enter("PartLifeMax", c.lifeMax);
        EXPECT_EQ(group->GetCapacity(), 0) << c.lifeMax;
        // The pool is filled directly, past the panel, so that a rate would have to be worked out
        // from 30 particles. A life of 0 would mean a division by zero and -0.5 would give -60 per
        // second, and in both cases the panel shows 0.
        group->SetCapacity(30);
        Editor()->GetStrip().SetFrame(1);
        EXPECT_EQ(SourceText("PartSec"), "0") << c.lifeMax;
        EXPECT_EQ(Current<ParticleSourceBrush>()->GetParticlesPerSecond(), 0) << c.lifeMax;
    }
}

TEST_F(ParticleEditorTest, GroupDigitsPutACommaEveryThreeDigits) {
    struct Case {
        int64_t value;
        const char* text;
    };
    // The values sit at the edges of the grouping: 999 has no comma and 1000 has the first, 100000
    // must not begin with one, and the minus sign of -1234 does not count as a digit.
    for (const Case& c : {Case{0, "0"}, Case{999, "999"}, Case{1000, "1,000"}, Case{100000, "100,000"},
                          Case{1234567, "1,234,567"}, Case{-1234, "-1,234"}}) {
        EXPECT_EQ(ParticleSourceBrush::GroupDigits(c.value), c.text) << c.value;
    }
}

TEST_F(ParticleEditorTest, VelocityAndGravityFollowTheCursorFromTheEmitter) {
    ParticleCutsceneGroup* group = AddGroup();
    ASSERT_NE(group, nullptr);
    // The emitter sits at the system's origin, the screen centre.
    MoveTo({0.5f, 0.3f});
    Tap(kKey2);
    ParticleVelocityLife* velocity = Current<ParticleVelocityLife>();
    ASSERT_NE(velocity, nullptr);
    // Straight up may come out slightly below 360 as well as at 0. AngleGap makes 359.9995 a gap
    // of 0.0005, where a plain difference would fail.
    EXPECT_NEAR(AngleGap(group->GetDirection(), 0.0f), 0.0f, 1e-3f) << "straight up";
    const float force = group->GetInitialForce();
    const float spread = group->GetDirectionSpread();

    // Shift: the force is the cursor's distance.
    Window().OnKeyDown(kShift);
    MoveTo({0.5f, 0.1f});
    // The cursor is 0.5 - 0.1 = 0.4 above the emitter.
    EXPECT_NEAR(group->GetInitialForce(), 0.4f, 1e-5f);
    EXPECT_NEAR(AngleGap(group->GetDirection(), 0.0f), 0.0f, 1e-3f);
    // Ctrl with Shift: only the spread changes (a quarter turn to the left).
    Window().OnKeyDown(kCtrl);
    MoveTo({0.3f, 0.5f});
    // Angles grow to the left from straight up, so the cursor at the left is 90 degrees from the
    // direction, which stays at 0. It is only 0.2 away, and the force still being 0.4 shows that
    // Ctrl keeps Shift from setting it.
    EXPECT_NEAR(group->GetDirectionSpread(), 90.0f, 1e-3f);
    EXPECT_NEAR(group->GetInitialForce(), 0.4f, 1e-5f);
    EXPECT_NEAR(AngleGap(group->GetDirection(), 0.0f), 0.0f, 1e-3f);
    Window().OnKeyUp(kCtrl);
    Window().OnKeyUp(kShift);
    MoveTo({0.7f, 0.5f});
    // To the right is three quarter turns to the left, hence 270. With both keys released the move
    // changes the direction alone: the spread of 90 and the force of 0.4 are what the track keys
    // below find, although the cursor is 0.2 away.
    EXPECT_NEAR(group->GetDirection(), 270.0f, 1e-3f);
    EXPECT_NE(force, group->GetInitialForce());
    EXPECT_NE(spread, group->GetDirectionSpread());

    Editor()->GetStrip().SetFrame(4);
    for (uint32_t key : {kKey1, kKey2, kKey3}) Tap(key);
    float value = 0.0f;
    ASSERT_TRUE(group->GetTimeline().GetFloat(names::HashedName("Direction"), 4, value));
    EXPECT_NEAR(value, 270.0f, 1e-3f);
    ASSERT_TRUE(group->GetTimeline().GetFloat(names::HashedName("DirRandom"), 4, value));
    EXPECT_NEAR(value, 90.0f, 1e-3f);
    ASSERT_TRUE(group->GetTimeline().GetFloat(names::HashedName("InitialForce"), 4, value));
    EXPECT_NEAR(value, 0.4f, 1e-5f);

    // Gravity: from the emitter to the cursor.
    Tap(kSpace);
    Tap(kKey3);
    ASSERT_NE(Current<ParticleGravityBrush>(), nullptr);
    MoveTo({0.5f, 0.8f});
    EXPECT_NEAR(group->GetGravity().x, 0.0f, 1e-3f);
    // Screen y grows downwards, so 0.8 - 0.5 gives a positive 0.3, and the heading straight down
    // is 180.
    EXPECT_NEAR(group->GetGravity().y, 0.3f, 1e-4f);
    EXPECT_NEAR(Current<ParticleGravityBrush>()->GetHeading(), 180.0f, 1e-3f);
    Tap(kKey1);
    EXPECT_NEAR(Vec2At(*group, "Gravity", 4).y, 0.3f, 1e-5f);

    // Brushes that need a group finish at once without one.
    Tap(kSpace);
    Editor()->ResetSelection();
    // With no brush left active after each round, the next digit reaches the editor again and
    // tries to start its own brush.
    for (uint32_t key : {kKey1, kKey2, kKey3}) {
        Tap(key);
        EXPECT_EQ(Editor()->GetBrush(), nullptr) << key;
    }
}

TEST_F(ParticleEditorTest, AutoBrushRecordsOnePosKeyPerStripFrameFromTheFrameAfterTheStrips) {
    ParticleCutsceneGroup* group = AddGroup();
    ASSERT_NE(group, nullptr);
    Editor()->GetStrip().SetFrame(10);
    Tap(kKey4);
    ParticleAutoBrush* brush = Current<ParticleAutoBrush>();
    ASSERT_NE(brush, nullptr);

    // Twelve frames of 1/60 s: a key every second frame at most.
    Drag({{0.2f, 0.2f}, {0.3f, 0.2f}, {0.4f, 0.25f}, {0.5f, 0.3f}}, 3);
    EXPECT_FALSE(brush->IsRecording());
    const std::vector<int32_t> frames = KeyFrames(*group, "Pos");
    // Each of the four points is held for three frames, longer than the two frames between keys,
    // so at least one key per point is expected. Twelve frames at one key in two give six, and the
    // upper bound allows one more.
    ASSERT_GE(frames.size(), 4u);
    EXPECT_LE(frames.size(), 7u);
    // The recorded frames run on without a gap, 11, 12, 13 and so on, counted apart from the
    // strip, which stays at 10 during the stroke.
    for (size_t i = 0; i < frames.size(); ++i) EXPECT_EQ(frames[i], 11 + static_cast<int32_t>(i));
    EXPECT_EQ(Editor()->GetStrip().GetCurrentFrame(), 10) << "the strip stays";
    const math::Vec2 last = Vec2At(*group, "Pos", frames.back());
    EXPECT_NEAR(last.x, 0.0f, 1e-5f) << "the last point relative to the origin";
    // The stroke ends at (0.5, 0.3), which is (0, -0.2) from the origin at the screen centre.
    EXPECT_NEAR(last.y, -0.2f, 1e-5f);

    // A second stroke starts again after the strip's frame.
    group->GetTimeline().FindTrack("Pos")->ClearKeys();
    // The track was emptied first, so each key found now comes from this stroke of eight frames.
    // Otherwise keys left from the first one could hide a wrong start.
    Drag({{0.6f, 0.2f}, {0.7f, 0.2f}}, 4);
    const std::vector<int32_t> again = KeyFrames(*group, "Pos");
    ASSERT_FALSE(again.empty());
    EXPECT_EQ(again.front(), 11);
    // With n keys starting at 11, the last is at 10 + n if no frame was skipped: four keys would
    // end at 14.
    EXPECT_EQ(again.back(), 10 + static_cast<int32_t>(again.size()));
}

TEST_F(ParticleEditorTest, TrackChecksWriteTheStripFilterInTrackOrder) {
    ParticleCutsceneGroup* group = AddGroup();
    ASSERT_NE(group, nullptr);
    Tap(kKeyF);
    ASSERT_NE(Current<ParticleVisSettingBrush>(), nullptr);
    EXPECT_EQ(Current<ParticleVisSettingBrush>()->GetName(), "CutsceneSettings");
    const char* panel = ParticleVisSettingBrush::kPanelName;
    ASSERT_NE(ui::UIManager::GetInstance().GetPanel(panel), nullptr);
    for (const char* track : {"Pos", "Texture", "Size", "ColorEnd", "Gravity", "DirRandom"}) {
        EXPECT_NE(Widget(panel, track), nullptr) << track;
        ASSERT_NE(Widget(panel, std::string(track) + "LBL"), nullptr) << track;
        EXPECT_EQ(Widget(panel, std::string(track) + "LBL")->GetText(), track);
    }

    // Size is checked before Pos, yet Pos comes first in the text, so the order is that of the
    // tracks and not of the clicks. Each name is followed by a comma and a space, the last one
    // included.
    Check(panel, "Size", true);
    Check(panel, "Pos", true);
    EXPECT_EQ(Editor()->GetStrip().GetPropertyText(), "Pos, Size, ");
    // The brush made again shows the filter's tracks checked.
    Tap(kSpace);
    EXPECT_EQ(ui::UIManager::GetInstance().GetPanel(panel), nullptr);
    Tap(kKeyF);
    // The new brush has nothing but the strip's text to go by, so this shows that the filter is
    // kept there and outlives the panel.
    EXPECT_TRUE(dynamic_cast<ui::UICheckBox*>(Widget(panel, "Size"))->IsChecked());
    EXPECT_FALSE(dynamic_cast<ui::UICheckBox*>(Widget(panel, "Texture"))->IsChecked());
    Check(panel, "Pos", false);
    EXPECT_EQ(Editor()->GetStrip().GetPropertyText(), "Size, ");
    Check(panel, "Size", false);
    EXPECT_EQ(Editor()->GetStrip().GetPropertyText(), "");
}

TEST_F(ParticleEditorTest, CutsceneWithRecordedPathAndColoursSavedThroughTheDialogLoadsBackEqual) {
    testsupport::FakeZenity zenity;
    const std::string file = Data().Path() + "/particles_edit.lua";
    ParticleCutsceneGroup* group = AddGroup();
    ASSERT_NE(group, nullptr);
    // The name and the key frames are copied because the load at the end replaces the entry's
    // groups, after which this group pointer must not be used.
    const std::string name = group->GetName();

    Tap(kKey4);
    Drag({{0.3f, 0.3f}, {0.4f, 0.3f}, {0.5f, 0.35f}}, 3);
    const std::vector<int32_t> path = KeyFrames(*group, "Pos");
    ASSERT_GE(path.size(), 3u);

    Tap(kSpace);
    // Five steps away from the frame where recording began, the colour keys get a frame of their
    // own, so a load that mixed up strip frames would show.
    const int32_t colourFrame = Editor()->GetStrip().GetCurrentFrame() + 5;
    for (int i = 0; i < 5; ++i) Tap(kKeyRight);
    ASSERT_EQ(Editor()->GetStrip().GetCurrentFrame(), colourFrame);
    Tap(kKey5);
    ASSERT_NE(Current<ParticleColorBrush>(), nullptr);
    // A pick sets the colour for the track key that follows: the first goes to ColorStart with key
    // 1, the second to ColorEnd with key 3. ColorMid stays without keys, and the file has to keep
    // that too.
    Current<ParticleColorBrush>()->OnColorPicked(1.0f, 0.5f, 0.25f, 1.0f);
    Tap(kKey1);
    Current<ParticleColorBrush>()->OnColorPicked(0.0f, 0.0f, 1.0f, 0.5f);
    Tap(kKey3);

    zenity.Answer(file + "\n");
    Tap(editor::EditorMain::kKeyF9);
    ASSERT_TRUE(std::filesystem::exists(file));

    // A second system reads the file, so the copy can be compared with the group still living in
    // the editor.
    ParticleSystem loaded;
    ASSERT_TRUE(loaded.Load(file));
    ASSERT_EQ(loaded.GetGroupCount(), 1);
    ParticleCutsceneGroup& copy = *loaded.GetGroup(0);
    EXPECT_EQ(copy.GetName(), name);
    EXPECT_EQ(copy.GetCapacity(), 100);
    EXPECT_EQ(copy.GetTextureName(), "effects/dot.png");
    EXPECT_EQ(KeyFrames(copy, "Pos"), path);
    for (int32_t frame : path) {
        EXPECT_NEAR(Vec2At(copy, "Pos", frame).x, Vec2At(*group, "Pos", frame).x, 1e-4f) << frame;
        EXPECT_NEAR(Vec2At(copy, "Pos", frame).y, Vec2At(*group, "Pos", frame).y, 1e-4f) << frame;
    }
    EXPECT_EQ(KeyFrames(copy, "ColorStart"), std::vector<int32_t>{colourFrame});
    EXPECT_EQ(KeyFrames(copy, "ColorMid"), std::vector<int32_t>{});
    EXPECT_EQ(KeyFrames(copy, "ColorEnd"), std::vector<int32_t>{colourFrame});
    math::Vec4 end;
    ASSERT_TRUE(copy.GetTimeline().GetVec4(names::HashedName("ColorEnd"), colourFrame, end));
    EXPECT_FLOAT_EQ(end.z, 1.0f);
    // Half alpha comes from the second pick. The first one had full alpha, so a mix-up of the
    // start and end tracks would fail here.
    EXPECT_FLOAT_EQ(end.w, 0.5f);

    // F10 reads the file back into the editor's own entry: its group is a row again.
    Tap(kSpace);
    // The extra group makes the load visible, since the count has to fall from two to one. The
    // colour brush was ended before, because N does nothing while a brush is active.
    Tap(kKeyN);
    ASSERT_EQ(System().GetGroupCount(), 2);
    zenity.Answer(file + "\n");
    Tap(editor::EditorMain::kKeyF10);
    ASSERT_NE(Editor(), nullptr);
    ASSERT_EQ(System().GetGroupCount(), 1);
    EXPECT_EQ(RowNames(), (std::vector<std::string>{name}));
    // The group is fetched from the system again, as the load made a new one. The editor stays
    // open across the load and makes the first loaded group current.
    EXPECT_EQ(Editor()->GetCurrentGroup(), System().GetGroup(0));
    EXPECT_EQ(KeyFrames(*System().GetGroup(0), "Pos"), path);
}

}  // namespace particleeditortest
