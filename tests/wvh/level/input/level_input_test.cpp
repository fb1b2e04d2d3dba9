// The level's pointer and keys: which object a press reaches (click order, click watches, the
// mode's filter, the tip popup, a "morehelp" panel), the hover highlight, the developer keys
// and the click waits of "wait_click" actions.

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/gameflow/cheat/game_cheat_ui.h"
#include "engine/ui/manager/ui_manager.h"
#include "engine/ui/widget/widget.h"
#include "tests/support/log_capture.h"
#include "tests/wvh/level/level/level_fixture.h"
#include "wvh/objects/actions/wvh_wait_actions.h"
#include "wvh/objects/prop/logics/wvh_prop_logic.h"
#include "wvh/objects/actor/wvh_actor.h"
#include "wvh/objects/prop/wvh_prop.h"

namespace leveltest {
namespace {

// The pointer position and the developer switch come from the test.
class InputLevel : public TestLevel {
public:
    bool IsDeveloperMode() const override { return developer; }
    bool IsCtrlHeld() const override { return ctrl; }
    math::Vec2 GetMousePosition() const override { return mouse; }

    bool developer = false;
    bool ctrl = false;
    math::Vec2 mouse{0.5f, 0.5f};
};

// A prop or an actor with a hit box of the given size around its position (screen units,
// camera at 0 and zoom 1, so level and screen points agree).
template <typename Base>
class Placed : public Base {
public:
    Placed(wvh::WVHLevelBase* level, const std::string& name, const char* kind, const math::Vec2& position)
        : Base(level) {
        this->SetTypeName(kind);
        this->m_DataName = name;
        this->m_Position = position;
        this->SetHitBox({-0.05f, -0.05f}, {0.05f, 0.05f});
    }
};

// Takes a press when the test says so and writes down the drag and the drop.
class HoldLogic : public wvh::WVHPropLogic {
public:
    HoldLogic(wvh::WVHProp* owner, std::vector<std::string>* journal) : WVHPropLogic(owner), m_journal(journal) {}
    bool OnPress(const math::Vec2&) override {
        m_journal->push_back("press");
        return takesPress;
    }
    void OnDrag(const math::Vec2& point) override { m_journal->push_back("drag " + std::to_string(point.x)); }
    void OnRelease(const math::Vec2& point) override { m_journal->push_back("drop " + std::to_string(point.x)); }

    bool takesPress = true;

private:
    std::vector<std::string>* m_journal;
};

class TestProp : public Placed<wvh::WVHProp> {
public:
    TestProp(wvh::WVHLevelBase* level, const std::string& name, const math::Vec2& position, float priority)
        : Placed(level, name, "PROP", position) {
        SetClickPriority(priority);
        m_LogicRequested = true;  // no kind record: no logic
    }
    HoldLogic* Hold(std::vector<std::string>* journal) {
        m_Logic = std::make_unique<HoldLogic>(this, journal);
        return static_cast<HoldLogic*>(m_Logic.get());
    }
};

class TestActor : public Placed<wvh::WVHActor> {
public:
    TestActor(wvh::WVHLevelBase* level, const std::string& name, const math::Vec2& position, bool customer)
        : Placed(level, name, "ACTOR", position) {
        SetCustomer(customer);
    }
};

// A play mode that can click everything, except what the test hides from it, and writes
// down what it was given.
class ClickMode : public wvh::WVHLevelMode {
public:
    ClickMode(wvh::WVHLevel* level, std::vector<std::string>* clicks) : WVHLevelMode(level, "play"), m_clicks(clicks) {}
    bool OnClickObject(wvh::WVHObj* object, const math::Vec2&) override {
        m_clicks->push_back(object->GetDataName());
        return true;
    }
    void FilterClickable(std::vector<wvh::WVHObj*>& objects) override {
        std::erase_if(objects, [this](wvh::WVHObj* object) { return object->GetDataName() == hidden; });
    }

    std::string hidden;

private:
    std::vector<std::string>* m_clicks;
};

// A tip whose window and attention object the test sets; clicks on its window are counted.
class ClickTip : public wvh::WVHTipPopup {
public:
    bool IsOpen() const override { return open; }
    void Close() override { open = false; }
    bool IsOverWindow(const math::Vec2& point) const override { return point.y < 0.2f; }
    void OnClick(const math::Vec2&) override { ++windowClicks; }
    wvh::WVHObj* GetAttentionObject() const override { return attention; }

    bool open = true;
    int32_t windowClicks = 0;
    wvh::WVHObj* attention = nullptr;
};

class LevelInputTest : public LevelTest {
protected:
    void SetUp() override {
        LevelTest::SetUp();
        m_config.makeTip = false;
        m_Level.reset(new InputLevel());
        m_input = static_cast<InputLevel*>(m_Level.get());
        m_Mode = new ClickMode(m_input, &m_clicks);
        m_input->UseModes({m_Mode});
    }

    TestProp* Prop(const std::string& name, float priority, const math::Vec2& at = {0.5f, 0.5f}) {
        auto ownedProp = std::make_unique<TestProp>(m_input, name, at, priority);
        auto* prop = ownedProp.get();
        m_input->AddObject(std::move(ownedProp));
        return prop;
    }
    TestActor* Actor(const std::string& name, bool customer, const math::Vec2& at = {0.5f, 0.5f}) {
        auto ownedActor = std::make_unique<TestActor>(m_input, name, at, customer);
        auto* actor = ownedActor.get();
        m_input->AddObject(std::move(ownedActor));
        return actor;
    }
    std::string TargetName() {
        wvh::WVHObj* target = m_input->GetClickTarget();
        return target ? target->GetDataName() : "none";
    }
    void Press() { m_input->OnMouseDown(input::MouseButtonState{}, m_input->mouse); }

    InputLevel* m_input = nullptr;
    ClickMode* m_Mode = nullptr;
    std::vector<std::string> m_clicks;
};

struct OrderCase {
    const char* label;
    float propPriority;
    bool customer;
    bool actorFirst;  // the actor is added before the prop (collected after it)
    const char* expected;
};

TEST_F(LevelInputTest, ClickOrderPicksAmongOverlappingObjects) {
    const OrderCase cases[] = {
        {"a customer beats a prop of priority 5", 5.0f, true, true, "guest"},
        {"whichever was added last", 5.0f, true, false, "guest"},
        {"priority 2798 lifts the prop over the customer", 2798.0f, true, true, "oven"},
        {"an actor that is not a customer goes by priority", 5.0f, false, false, "oven"},
        {"equal priority: the last added, seen first", 1.0f, false, true, "oven"},
        {"equal priority the other way round", 1.0f, false, false, "guest"},
    };
    for (const OrderCase& c : cases) {
        SCOPED_TRACE(c.label);
        m_input->Clear();
        m_input->UseModes({m_Mode = new ClickMode(m_input, &m_clicks)});
        if (c.actorFirst) Actor("guest", c.customer);
        Prop("oven", c.propPriority);
        if (!c.actorFirst) Actor("guest", c.customer);
        EXPECT_EQ(TargetName(), c.expected);
    }
}

TEST_F(LevelInputTest, TargetIsNoneOffObjectsAndWhenTheModeFiltersAll) {
    Prop("oven", 2.0f);
    m_input->mouse = {0.9f, 0.9f};
    EXPECT_EQ(TargetName(), "none");
    m_input->mouse = {0.5f, 0.5f};
    m_Mode->hidden = "oven";
    EXPECT_EQ(TargetName(), "none");
    Press();
    EXPECT_TRUE(m_clicks.empty());
}

TEST_F(LevelInputTest, WatchedObjectIsPickedBehindAHigherPriorityOne) {
    Prop("counter", 1.0f);
    Prop("oven", 2798.0f);
    ASSERT_EQ(TargetName(), "oven");

    std::vector<std::string> seen;
    auto record = [](void* user, wvh::WVHProp* prop) {
        static_cast<std::vector<std::string>*>(user)->push_back(prop->GetDataName());
    };
    m_input->AddClickCallback(&seen, record, names::HashedName("COUNTER"));  // names match without case
    // The watch wins even over the mode's filter.
    m_Mode->hidden = "counter";
    EXPECT_EQ(TargetName(), "counter");
    Press();
    EXPECT_EQ(seen, std::vector<std::string>{"counter"});
    EXPECT_EQ(m_clicks, std::vector<std::string>{"counter"}) << "the click goes on to the mode";
    EXPECT_EQ(m_input->CountClickWatches(), 0u);
    EXPECT_EQ(TargetName(), "oven") << "the used watch is gone";
}

TEST_F(LevelInputTest, TwoWatchesOnOneObjectAreUsedOnePerClick) {
    Prop("oven", 2.0f);
    std::vector<std::string> seen;
    auto first = [](void* user, wvh::WVHProp*) { static_cast<std::vector<std::string>*>(user)->push_back("first"); };
    auto second = [](void* user, wvh::WVHProp*) { static_cast<std::vector<std::string>*>(user)->push_back("second"); };
    m_input->AddClickCallback(&seen, first, names::HashedName("oven"));
    m_input->AddClickCallback(&seen, second, names::HashedName("oven"));

    Press();
    EXPECT_EQ(seen, std::vector<std::string>{"first"});
    EXPECT_EQ(m_input->CountClickWatches(), 1u);
    Press();
    EXPECT_EQ(seen, (std::vector<std::string>{"first", "second"}));
    Press();
    EXPECT_EQ(seen.size(), 2u);
    EXPECT_EQ(m_clicks.size(), 3u);
}

TEST_F(LevelInputTest, OpenTipSwallowsClicksOffItsAttentionObject) {
    wvh::WVHObj* oven = Prop("oven", 2.0f);
    wvh::WVHObj* sink = Prop("sink", 2.0f, {0.8f, 0.5f});
    auto* tip = m_input->SetTipPopup(std::make_unique<ClickTip>());
    tip->attention = sink;
    std::vector<std::string> seen;
    m_input->AddClickCallback(
        &seen, [](void* user, wvh::WVHProp*) { static_cast<std::vector<std::string>*>(user)->push_back("watch"); },
        names::HashedName("oven"));

    Press();  // on the oven
    EXPECT_TRUE(tip->open);
    EXPECT_TRUE(m_clicks.empty());
    EXPECT_TRUE(seen.empty()) << "the watch is not used either";

    m_input->mouse = {0.5f, 0.1f};  // on the tip's window
    Press();
    EXPECT_EQ(tip->windowClicks, 1);
    EXPECT_TRUE(tip->open);

    m_input->mouse = {0.8f, 0.5f};  // on the object the tip points at
    Press();
    EXPECT_FALSE(tip->open);
    EXPECT_EQ(m_clicks, std::vector<std::string>{"sink"});
    (void)oven;
}

TEST_F(LevelInputTest, MoreHelpPanelLetsPressesThroughToTheScene) {
    Prop("oven", 2.0f);
    ui::UIManager& manager = ui::UIManager::GetInstance();
    for (const char* name : {"morehelp", "options"}) {
        SCOPED_TRACE(name);
        m_clicks.clear();
        auto* panel = new ui::UIWidget(nullptr, name);
        panel->SetPos({0.0f, 0.0f});
        panel->SetSize({1.0f, 1.0f});
        panel->SetBlockAll(true);
        manager.AddPanelWidget(panel);
        ASSERT_TRUE(manager.IsMouseOverUI(m_input->mouse));
        Press();
        EXPECT_EQ(m_clicks.size(), std::string(name) == "morehelp" ? 1u : 0u);
        m_input->OnMouseUp(input::MouseButtonState{}, m_input->mouse);
        manager.RemovePanel(panel, true);
    }
}

// The tip is drawn above the panels: a press on its window is the tip's even where a panel
// lies beneath it (a popup the tip explains, a HUD bar), and elsewhere over the panel it is not.
TEST_F(LevelInputTest, APressOnAnOpenTipOverAPanelIsTheTips) {
    auto* tip = m_input->SetTipPopup(std::make_unique<ClickTip>());
    ui::UIManager& manager = ui::UIManager::GetInstance();
    auto* panel = new ui::UIWidget(nullptr, "popup");
    panel->SetPos({0.0f, 0.0f});
    panel->SetSize({1.0f, 1.0f});
    panel->SetBlockAll(true);
    manager.AddPanelWidget(panel);
    m_input->mouse = {0.5f, 0.1f};  // on the tip's window
    ASSERT_TRUE(manager.IsMouseOverUI(m_input->mouse));
    Press();
    EXPECT_EQ(tip->windowClicks, 1);
    m_input->mouse = {0.5f, 0.5f};  // on the panel only
    Press();
    EXPECT_EQ(tip->windowClicks, 1);
    manager.RemovePanel(panel, true);
}

TEST_F(LevelInputTest, HoverHighlightFollowsThePointer) {
    wvh::WVHObj* oven = Prop("oven", 2.0f, {0.3f, 0.5f});
    wvh::WVHObj* sink = Prop("sink", 2.0f, {0.7f, 0.5f});
    const math::Vec2 from{0.0f, 0.0f};

    m_input->mouse = {0.3f, 0.5f};
    m_input->OnMouseMove(from, m_input->mouse);
    EXPECT_TRUE(oven->IsHighlighted());
    EXPECT_EQ(m_input->GetHoverObject(), oven);

    m_input->mouse = {0.7f, 0.5f};
    m_input->OnMouseMove(from, m_input->mouse);
    EXPECT_FALSE(oven->IsHighlighted());
    EXPECT_TRUE(sink->IsHighlighted());

    m_input->mouse = {0.5f, 0.9f};  // bare floor
    m_input->OnMouseMove(from, m_input->mouse);
    EXPECT_FALSE(sink->IsHighlighted());
    EXPECT_EQ(m_input->GetHoverObject(), nullptr);

    // A hovered object that goes away is forgotten.
    m_input->mouse = {0.7f, 0.5f};
    m_input->OnMouseMove(from, m_input->mouse);
    m_input->OnObjectRemoved(sink);
    EXPECT_EQ(m_input->GetHoverObject(), nullptr);
}

struct KeyCase {
    uint32_t key;
    float timeScale;  // after the key, starting from 2
    bool paused;
    bool cheatsShown;
};

TEST_F(LevelInputTest, DeveloperKeysWorkOnlyInDeveloperMode) {
    const KeyCase cases[] = {
        {13, 1.0f, false, false},   // Enter: normal speed
        {107, 2.2f, false, false},  // keypad +
        {109, 1.8f, false, false},  // keypad -
        {187, 2.0f, false, false},  // the main row's + is no developer key
        {189, 2.0f, false, false},  // nor its -
        {80, 2.0f, true, false},    // P: pause flag
        {68, 2.0f, false, true},    // D: the cheat panel's display switch
        {112, 2.0f, false, false},  // F1: no level editor installed
        {114, 2.0f, false, false},  // F3: no scene editor either
    };
    gameflow::GameCheatUI::Registry& cheats = gameflow::GameCheatUI::Instance();
    for (bool developer : {false, true}) {
        m_input->developer = developer;
        for (const KeyCase& c : cases) {
            SCOPED_TRACE(std::to_string(c.key) + (developer ? " developer" : " shipped"));
            m_input->SetTimeScale(2.0f);
            const bool pausedBefore = m_input->IsPaused();
            const bool shownBefore = cheats.visible;
            m_input->OnKeyDown(input::KeyState{c.key, true, true, 0.0f});
            EXPECT_FLOAT_EQ(m_input->GetTimeScale(), developer ? c.timeScale : 2.0f);
            EXPECT_EQ(m_input->IsPaused() != pausedBefore, developer && c.paused);
            EXPECT_EQ(cheats.visible != shownBefore, developer && c.cheatsShown);
            EXPECT_EQ(m_input->GetCurrentMode(), m_Mode);
        }
    }
    cheats.visible = false;

    // F2 empties the level and leaves it without a mode.
    Prop("oven", 2.0f);
    m_input->OnKeyDown(input::KeyState{113, true, true, 0.0f});
    EXPECT_EQ(m_input->GetCurrentMode(), nullptr);
    EXPECT_EQ(TargetName(), "none");
}

TEST_F(LevelInputTest, HeldPropIsDraggedAndDroppedAndBlocksOtherClicks) {
    std::vector<std::string> moves;
    TestProp* tray = Prop("tray", 2.0f, {0.3f, 0.5f});
    HoldLogic* logic = tray->Hold(&moves);
    Prop("oven", 2.0f, {0.7f, 0.5f});

    m_input->mouse = {0.3f, 0.5f};
    Press();
    EXPECT_EQ(m_input->GetHeldProp(), tray);
    EXPECT_TRUE(m_clicks.empty()) << "a taken press does not reach the mode";

    m_input->mouse = {0.7f, 0.5f};
    m_input->OnMouseMove({0.3f, 0.5f}, m_input->mouse);
    EXPECT_EQ(m_input->GetHoverObject(), nullptr) << "no hover while dragging";
    Press();  // ignored until the release
    EXPECT_TRUE(m_clicks.empty());
    m_input->OnMouseUp(input::MouseButtonState{}, m_input->mouse);
    EXPECT_EQ(m_input->GetHeldProp(), nullptr);
    EXPECT_EQ(moves, (std::vector<std::string>{"press", "drag 0.700000", "drop 0.700000"}));

    // A logic that refuses the press leaves the click to the mode.
    logic->takesPress = false;
    m_input->mouse = {0.3f, 0.5f};
    Press();
    EXPECT_EQ(m_input->GetHeldProp(), nullptr);
    EXPECT_EQ(m_clicks, std::vector<std::string>{"tray"});

    // A held prop that goes away is let go.
    logic->takesPress = true;
    Press();
    ASSERT_EQ(m_input->GetHeldProp(), tray);
    m_input->OnObjectRemoved(tray);
    EXPECT_EQ(m_input->GetHeldProp(), nullptr);
}

TEST_F(LevelInputTest, FinishKeyEndsTheLevelOnlyInPlay) {
    m_input->developer = true;
    for (bool ctrl : {false, true}) {
        m_input->ctrl = ctrl;
        m_journal.Clear();
        m_input->OnKeyDown(input::KeyState{35, true, true, 0.0f});
        EXPECT_EQ(m_journal.With("controller.EndLevel"),
                  std::vector<std::string>{ctrl ? "controller.EndLevel 1" : "controller.EndLevel 0"});
    }
    auto* other = new RecordingMode(m_input, "upgrades", &m_journal);
    m_input->UseModes({other});
    m_journal.Clear();
    m_input->OnKeyDown(input::KeyState{35, true, true, 0.0f});
    EXPECT_TRUE(m_journal.With("controller.EndLevel").empty());
}

TEST_F(LevelInputTest, ActionQueueDumpCoversTheCustomerGroupUnderThePointer) {
    Prop("oven", 2798.0f);  // props under the pointer do not count
    TestActor* ann = Actor("ann", true);
    TestActor* bob = Actor("bob", true, {0.9f, 0.9f});
    testsupport::StandInCustomerGroup group;
    group.AddMember(ann);
    group.AddMember(bob);
    m_config.controller->groups.push_back(&group);
    {
        testsupport::LogCapture log;
        m_input->DebugDumpActionQueue();
        EXPECT_TRUE(log.Contains("Actor at 0 0: ann"));
        EXPECT_TRUE(log.Contains("Actor at 0 0: bob")) << "every member, not only the one under the pointer";
    }
    m_config.controller->groups.clear();
    {
        testsupport::LogCapture log;
        m_input->DebugDumpActionQueue();  // a customer without a group: its own queue only
        EXPECT_FALSE(log.Contains("Actor at"));
    }
}

TEST_F(LevelInputTest, EditorTakesThePointerAndF1ClosesIt) {
    m_input->editorJournal = &m_journal;
    m_input->OpenEditor();
    ASSERT_NE(m_input->GetEditor(), nullptr);
    m_input->UseModes({m_Mode = new ClickMode(m_input, &m_clicks)});
    Prop("oven", 2.0f);
    Press();
    m_input->OnMouseMove({0.0f, 0.0f}, m_input->mouse);
    EXPECT_TRUE(m_clicks.empty());
    EXPECT_EQ(m_input->GetHoverObject(), nullptr);

    m_input->developer = true;
    m_input->OnKeyDown(input::KeyState{112, true, true, 0.0f});
    EXPECT_EQ(m_input->GetEditor(), nullptr);
    EXPECT_TRUE(m_input->IsRestartRequested());
}

TEST_F(LevelInputTest, ClickWaitEndsTheActionAndGoesWithIt) {
    Prop("oven", 2.0f);
    TestActor* hero = Actor("hero", false, {0.1f, 0.9f});
    {
        wvh::WVHWaitClick wait(hero);
        wait.SetParamText("oven");
        ASSERT_TRUE(wait.OnStart());
        ASSERT_EQ(m_input->CountClickWatches(), 1u);
        Press();
        EXPECT_TRUE(wait.IsDone());
        EXPECT_TRUE(wait.IsInterrupted());
        EXPECT_EQ(m_input->CountClickWatches(), 0u);
    }
    {
        auto* wait = new wvh::WVHWaitClick(hero);
        wait->SetParamText("oven");
        ASSERT_TRUE(wait->OnStart());
        ASSERT_EQ(m_input->CountClickWatches(), 1u);
        delete wait;
        EXPECT_EQ(m_input->CountClickWatches(), 0u) << "a destroyed wait leaves no watch behind";
        Press();  // reaches no freed action
        EXPECT_EQ(m_clicks.size(), 2u);
    }
    // A watch whose object is never clicked stays until the level clears.
    m_input->AddClickCallback(
        nullptr, [](void*, wvh::WVHProp*) {}, names::HashedName("sink"));
    Press();
    EXPECT_EQ(m_input->CountClickWatches(), 1u);
    m_input->Clear();
    EXPECT_EQ(m_input->CountClickWatches(), 0u);
}

}  // namespace
}  // namespace leveltest
