/*
 * Gives the level tests a real level whose collaborators write what is called on them to one
 * shared journal. LevelTest moves into a temporary folder, loads a small stages table and installs
 * RecordingConfig, whose factories build the recorders and keep plain pointers to them for the
 * tests. TestLevel replaces loading, the mode queue and the editor only where a test has set the
 * matching member, and otherwise runs the real code or makes no editor. MakeLevel has to come
 * before Object and Mode, because both bind to the current level.
 */
#include "tests/wvh/level/level/level_fixture.h"

#include <unistd.h>

#include <sstream>

#include "wvh/data/profile/wvh_save_data.h"
#include "wvh/data/progress_tables.h"

namespace leveltest {

// The value is written in the stream's default format, so 0.5f gives "hud.Tick 0.5" and 1.0f would
// end in "1" without decimals.
void Journal::Add(const std::string& entry, float value) {
    std::ostringstream text;
    text << entry << ' ' << value;
    entries.push_back(text.str());
}

// Searching backwards from position 0 can only match at the very start, so "m." does not find
// "team.Tick". An empty prefix returns the whole journal.
std::vector<std::string> Journal::With(const std::string& prefix) const {
    std::vector<std::string> found;
    for (const std::string& entry : entries)
        if (entry.rfind(prefix, 0) == 0) found.push_back(entry);
    return found;
}

// The restart goes to the current level and not to one the hint holds, so a level must be current
// when requestRestart is set.
bool RecordingHint::Tick(float dt) {
    m_journal->Add("hint.Tick", dt);
    if (finishOnTick) finished = true;
    if (requestRestart) wvh::WVHLevel::GetCurrentLevel()->RequestRestart();
    return true;
}

RecordingObject::RecordingObject(wvh::WVHLevelBase* level, Journal* journal, const std::string& name,
                                 const std::string& kind, float depth)
    : WVHObj(level), m_journal(journal), m_Name(name) {
    SetTypeName(kind);
    m_SortDepth = depth;
}

// The factories share one pattern: the switch decides between a recorder and null, and the plain
// pointer is taken before ownership goes to the caller. That pointer is overwritten by each call
// and is valid only as long as the owner keeps the object.
wvh::Made<wvh::WVHControllerBase> RecordingConfig::CreateController(wvh::WVHLevelBase*) {
    auto made = makeController ? std::make_unique<RecordingController>(m_journal) : nullptr;
    controller = made.get();
    return made;
}

wvh::Made<wvh::WVHEventManager> RecordingConfig::CreateEventManager(wvh::WVHLevelBase* level) {
    auto made = makeEvents ? std::make_unique<RecordingEvents>(level, m_journal) : nullptr;
    events = made.get();
    return made;
}

wvh::Made<wvh::WVHGameUIBase> RecordingConfig::CreateGameUI(wvh::WVHLevelBase*) {
    auto made = makeHUD ? std::make_unique<RecordingHUD>(m_journal) : nullptr;
    hud = made.get();
    return made;
}

wvh::Made<wvh::WVHCutsceneManager> RecordingConfig::CreateCutsceneManager() {
    auto made = makeCutscenes ? std::make_unique<RecordingCutscenes>(m_journal) : nullptr;
    cutscenes = made.get();
    return made;
}

wvh::Made<wvh::WVHTipPopup> RecordingConfig::CreateTipPopup(wvh::WVHLevelBase*) {
    auto made = makeTip ? std::make_unique<RecordingTip>(m_journal) : nullptr;
    tip = made.get();
    return made;
}

// The test is whether an answer was set, not whether it is true, so a set false makes loading fail
// without touching a file.
bool TestLevel::Load(const std::string& levelFile, const std::string& waypointFile, bool prepare, bool temporary) {
    if (loadAnswers) return *loadAnswers;
    return WVHLevel::Load(levelFile, waypointFile, prepare, temporary);
}

void TestLevel::BuildModeQueue() {
    if (!queueModes) {
        WVHLevel::BuildModeQueue();
        return;
    }
    UseModes(queueModes(*this));
}

// The level takes ownership of each object, so callers must not delete them or add them twice.
void TestLevel::AddObjects(const std::vector<wvh::WVHObj*>& objects) {
    for (wvh::WVHObj* object : objects) AddObject(std::unique_ptr<wvh::WVHObj>(object));
}

// The old queue is deleted first, so the modes passed in must be new ones. The first becomes
// current without its OnEnter being called; a test that needs that calls it itself.
void TestLevel::UseModes(const std::vector<wvh::WVHLevelMode*>& modes) {
    DeleteModes();
    for (wvh::WVHLevelMode* mode : modes) m_ModeQueue.emplace_back(mode);
    m_CurrentMode = modes.empty() ? nullptr : modes.front();
}

// Objects of other types are skipped, so the list can be shorter than the level's own.
std::vector<std::string> TestLevel::ObjectOrder() const {
    std::vector<std::string> names;
    for (wvh::WVHObj* object : GetObjects())
        if (auto* recorded = dynamic_cast<RecordingObject*>(object)) names.push_back(recorded->Name());
    return names;
}

// Without a journal there is no editor, and OpenEditor then changes nothing.
std::unique_ptr<wvh::WVHEditor> TestLevel::CreateEditor() {
    if (!editorJournal) return nullptr;
    auto made = std::make_unique<RecordingEditor>(this, editorJournal);
    lastEditor = made.get();
    return made;
}

void LevelTest::SetUp() {
    char previous[4096] = {};
    ASSERT_NE(getcwd(previous, sizeof(previous)), nullptr);
    m_previousDir = previous;
    // Has to come before the table is loaded, since the stage files are named by relative paths.
    ASSERT_EQ(chdir(m_dir.Path().c_str()), 0);
    m_dir.Write("infos/stages.lua",
                "Stages = {\n"
                "  { Name = 's1', Index = 1, LevelFile = 'level/s1.lua', WaypointsFile = 'level/s1_wp.lua', Event = 'fair',\n"
                "    Score1Star = 10, Score2Star = 20, Score3Star = 30, Score4Star = 40, Score5Star = 50 },\n"
                "  { Name = 's2', Index = 2, LevelFile = 'level/s2.lua' },\n"
                "}\n");
    wvh::WVHStagesData::Instance().Load();
    wvh::WVHConfig::SetInstance(&m_config);
}

void LevelTest::TearDown() {
    // The level goes first, while the config and the journal that its parts use are still there.
    m_Level.reset();
    wvh::WVHConfig::SetInstance(nullptr);
    wvh::WVHSaveData::Instance().Clear();
    ASSERT_EQ(chdir(m_previousDir.c_str()), 0);
    // Leave the process's stages table as an empty folder gives it, not with this fixture's.
    wvh::WVHStagesData::Instance().Load();
}

TestLevel& LevelTest::MakeLevel() {
    // The old level is destroyed before the new one is built, so two never overlap, and references
    // to the old one end here. The journal is cleared last, which drops the entries of both steps.
    m_Level.reset();
    m_Level = std::make_unique<TestLevel>();
    m_journal.Clear();
    return *m_Level;
}

// The object is bare until it is passed to AddObjects, which takes ownership.
RecordingObject* LevelTest::Object(const std::string& name, const std::string& kind, float depth) {
    return new RecordingObject(m_Level.get(), &m_journal, name, kind, depth);
}

RecordingMode* LevelTest::Mode(const std::string& name) { return new RecordingMode(m_Level.get(), name, &m_journal); }

// Leaves out the event manager's ticks: "events.Tick 0.5" is dropped, "hud.Tick 0.5" is kept.
std::vector<std::string> TickEntries(const Journal& journal) {
    std::vector<std::string> found;
    for (const std::string& entry : journal.entries)
        if (entry.find(".Tick") != std::string::npos && !entry.starts_with("events.")) found.push_back(entry);
    return found;
}

}  // namespace leveltest
