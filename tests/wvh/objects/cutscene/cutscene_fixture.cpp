/*
 * Sets up and drives a cutscene by hand for the tests. The stage empties the process-wide
 * managers, puts the frame clock on its own time and lends its cutscene manager to the level, and
 * undoes this at the end. The test class adds the story panel and the data files, then lets a test
 * finish lines and step frames one at a time. Set-up runs from the base class outwards and
 * tear-down in reverse.
 */
#include "tests/wvh/objects/cutscene/cutscene_fixture.h"

#include "engine/core/time/clock.h"
#include "engine/ui/widget/widget_host.h"
#include "wvh/data/cutscene_tables.h"
#include "wvh/objects/actions/wvh_action.h"
#include "wvh/objects/actor/wvh_actor.h"

namespace cutscenetest {

void CutsceneStage::Begin(testsupport::StandInLevel& level) {
    // The process's managers outlive the tests: each test starts them empty.
    gameflow::UIPopupManager::Instance().Clear();
    ui::UIManager::GetInstance().RemoveAllPanels();
    ui::WidgetHost::SetCurrent(&ui::UIManager::GetInstance());
    // The source captures this stage, so End has to replace it before the stage is destroyed.
    util::Clock::Instance().SetTimeSource([this] { return m_now; });
    util::Clock::Instance().Init();
    // The stage's time starts at 100 for each test, so a click time left by an earlier test could
    // lie ahead of it and get the first click dropped.
    wvh::WVHCutscene::ResetClickTime();
    level.SetCutsceneManager(m_manager.get());
}

void CutsceneStage::End(testsupport::StandInLevel& level) {
    // The level holds a plain pointer while the stage owns the manager, so the level lets go
    // first. After the reset below, references taken from Manager() dangle.
    level.SetCutsceneManager(nullptr);
    m_manager.reset();
    gameflow::UIPopupManager::Instance().Clear();
    ui::UIManager::GetInstance().RemoveAllPanels();
    ui::WidgetHost::SetCurrent(nullptr);
    util::Clock::Instance().SetTimeSource({});
    util::Clock::Instance().Init();
}

void CutsceneStage::AdvanceClock(float seconds) {
    m_now += seconds;
    util::Clock::Instance().Tick();
}

void CutsceneTest::SetUp() {
    SpriteTest::SetUp();
    m_Stage.Begin(m_Level);
    // The continue button starts hidden, so a test that finds it visible knows the cutscene showed
    // it.
    WriteFile("ui/story.ui",
              "Panel = { Name = \"story\", Pos = { 0, 0.8 }, Size = { 1, 0.2 }, Children = {\n"
              "  { Name = \"btn_skip\", Pos = { 0.05, 0.05 }, Size = { 0.1, 0.1 } },\n"
              "  { Name = \"btn_continue\", Pos = { 0.85, 0.05 }, Size = { 0.1, 0.1 }, Visible = false },\n"
              "} }\n");
    // The section table is a process-wide instance; loading an empty one removes what an earlier
    // test wrote.
    WriteSections("");
    WriteTriggers("");
}

void CutsceneTest::TearDown() {
    m_Stage.End(m_Level);
    SpriteTest::TearDown();
}

void CutsceneTest::WriteSections(const std::string& entries) {
    WriteFile(wvh::WVHCutsceneData::kFileName, "Cutscenes = {\n" + entries + "\n}\n");
    wvh::WVHCutsceneData::Instance().Load();
}

void CutsceneTest::WriteTriggers(const std::string& entries) {
    WriteFile(wvh::WVHCutsceneTriggerData::kFileName, "CutsceneTriggers = {\n" + entries + "\n}\n");
}

bool CutsceneTest::Play(const std::string& section) { return m_manager.PlayCutscene(&m_Level, names::HashedName(section)); }

// A failed assertion leaves only this helper, not the calling test, which goes on with its next
// line.
void CutsceneTest::EndLine(const std::string& actor) {
    wvh::WVHActor& who = Actor(actor);
    ASSERT_NE(who.GetCurrentAction(), nullptr) << actor;
    who.GetCurrentAction()->SetDone(true);
    who.Tick(0.0f);
}

// An action that is done but not yet replaced counts as no line.
std::string CutsceneTest::Current(const std::string& actor) {
    const wvh::WVHAction* action = Actor(actor).GetCurrentAction();
    return action && !action->IsDone() ? action->GetParamText() : "";
}

std::vector<std::string> CutsceneTest::QueuedKeywords(const std::string& actor) {
    std::vector<std::string> keywords;
    for (const auto& action : Actor(actor).GetActionQueue()) keywords.push_back(action->GetKeyword().name);
    return keywords;
}

void CutsceneTest::Frame(float dt) {
    AdvanceClock(dt);
    Popups().Tick(dt);
    UI().Tick(dt);
    m_manager.Tick(dt);
    m_Level.Update(dt);
}

// Returns a reference, so the empty answer needs a string that outlives the call.
const std::string& CutsceneTest::SectionName() const {
    static const std::string none;
    const wvh::WVHCutscene* cutscene = Cutscene();
    return cutscene && cutscene->GetSection() ? cutscene->GetSection()->name.name : none;
}

}  // namespace cutscenetest
