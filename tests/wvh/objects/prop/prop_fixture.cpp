/*
 * Gives a prop test a small game of its own: Lua tables written to a temporary folder, a level
 * with three actors, and keywords whose actions and logic write what happens to them into a shared
 * journal. SetUp enters the folder, writes and loads the tables, then registers the keywords and
 * fills the level, and each of these steps relies on the ones before it. A test then makes props,
 * ticks them and compares the journal with the entries it expects. The journal and the logic's
 * answers outlive a single test, so SetUp puts both back to their starting values.
 */
#include "tests/wvh/objects/prop/prop_fixture.h"

#include <unistd.h>

#include "tests/support/wvh/placed_prop.h"
#include "wvh/data/object_tables.h"
#include "wvh/objects/actor/wvh_actor.h"

namespace proptest {
namespace {

// Rows differ in just what a test needs to tell apart. Counter and Teapot share the grant item
// 'tea' while Shelf has 'cake', and Broken names a state that the PropStates table lacks, so its
// Init is refused. Stool and Lamp have equal offsets, so a difference between their depths can
// only come from the render group.
const char* const kProps =
    "Props = {\n"
    "  { Name = 'Counter', BaseAnim = 'counter', States = 'idle, busy, plain', AccessDir = 'LEFT',\n"
    "    GrantItem = 'tea', ClickPriority = 3, SortOffset = 0.25 },\n"
    "  { Name = 'Teapot', BaseAnim = 'teapot', States = 'idle', GrantItem = 'tea' },\n"
    "  { Name = 'Shelf', BaseAnim = 'shelf', States = 'plain', GrantItem = 'cake' },\n"
    "  { Name = 'Thinker', States = 'plain', ActiveLogic = 't_logic[a, b]' },\n"
    "  { Name = 'Minder', States = 'idle, busy', ActiveLogic = 't_logic' },\n"
    "  { Name = 'Stubborn', States = 'plain', ActiveLogic = 't_logic[no]' },\n"
    "  { Name = 'Dreamer', States = 'plain', ActiveLogic = 'no_such_logic' },\n"
    "  { Name = 'Broken', States = 'nowhere' },\n"
    "  { Name = 'Up', States = 'plain', AccessDir = 'up' },\n"
    "  { Name = 'Down', States = 'plain', AccessDir = 'DOWN' },\n"
    "  { Name = 'Right', States = 'plain', AccessDir = 'Right' },\n"
    "  { Name = 'Aside', States = 'plain', AccessDir = 'SIDE' },\n"
    "  { Name = 'Stool', States = 'plain', SortOffset = 0.5 },\n"
    "  { Name = 'Lamp', States = 'plain', SortOffset = 0.5 },\n"
    "}\n";

// The state 'plain' has no sets, so a prop that starts in it has an empty queue; 'idle' queues
// "enter idle" at once.
const char* const kPropStates =
    "PropStates = {\n"
    "  { Name = 'idle', OnEnterState = 'p_instant[enter idle]',\n"
    "    OnClick = 'p_instant[c1], p_instant[c2], p_instant[c3]', OnUse = 't_instant[use]', Target = 'staff',\n"
    "    OnActivate = 'p_issuer[activate]', OnActivateComplete = 'p_instant[complete]' },\n"
    "  { Name = 'busy', OnEnterState = 'p_instant[enter busy]' },\n"
    "  { Name = 'plain' },\n"
    "}\n";

// Stool and Lamp draw with the counter, in that order.
const char* const kRenderGroups =
    "RenderGroups = {\n"
    "  { Name = 'bar', BaseObject = 'TheCounter', ChildObjects = 'Lamp, Stool' },\n"
    "}\n";

// With the kind as a template argument, each keyword gets its own creator that takes only the
// owner, while all five share one class.
template <JournalPropAction::Kind K>
std::unique_ptr<wvh::WVHPropAction> MakeAction(wvh::WVHProp* owner) {
    return std::make_unique<JournalPropAction>(owner, K);
}

std::unique_ptr<wvh::WVHPropLogic> MakeLogic(wvh::WVHProp* owner) { return std::make_unique<JournalLogic>(owner); }

void Note(const std::string& entry) { actiontest::Journal().push_back(entry); }

}  // namespace

JournalPropAction::~JournalPropAction() { Note("gone:" + GetParamText()); }

// Only the exact text "no" under p_refuse is refused: p_refuse[yes] and p_instant[no] are both
// accepted.
bool JournalPropAction::Init(const std::string& params, wvh::WVHProp* issuer) {
    WVHPropAction::Init(params, issuer);
    return !(m_Kind == Kind::Refuse && params == "no");
}

bool JournalPropAction::OnStart() {
    if (m_Kind == Kind::Issuer) {
        Note("issuer:" + (GetIssuer() ? GetIssuer()->GetDataName() : std::string("none")));
    } else {
        Note("start:" + GetParamText());
    }
    // Every kind but Hold is done before OnStart returns, Fail included, so a refused action can
    // still be ended by the next tick.
    if (m_Kind != Kind::Hold) SetDone(true);
    return m_Kind != Kind::Fail;
}

void JournalPropAction::OnEnd() { Note("end:" + GetParamText()); }

// One object serves all logics in the process, so a test can set the answers before or after its
// prop makes a logic.
LogicAnswers& Answers() {
    static LogicAnswers answers;
    return answers;
}

JournalLogic::~JournalLogic() { Note("logic:gone"); }

// The entry is written before the answer is given, so a refused logic still leaves "logic:init
// t_logic no" in the journal, followed by "logic:gone".
bool JournalLogic::Init(const std::string& params) {
    WVHPropLogic::Init(params);
    Note("logic:init " + GetKeyword().name + " " + GetParams().ToString());
    return params != "no";
}

void JournalLogic::OnStateChanged(const names::HashedName& state) { Note("logic:state " + state.name); }
void JournalLogic::OnAnimationComplete() { Note("logic:animation"); }
bool JournalLogic::OnClick() {
    Note("logic:click");
    return Answers().takeClick;
}
bool JournalLogic::OnActivationDone() {
    Note("logic:done");
    return Answers().takeActivationDone;
}

void RegisterTestPropKeywords() {
    actiontest::RegisterTestActions();
    using Kind = JournalPropAction::Kind;
    wvh::WVHPropAction::Register("p_instant", &MakeAction<Kind::Instant>);
    wvh::WVHPropAction::Register("p_hold", &MakeAction<Kind::Hold>);
    wvh::WVHPropAction::Register("p_fail", &MakeAction<Kind::Fail>);
    wvh::WVHPropAction::Register("p_refuse", &MakeAction<Kind::Refuse>);
    wvh::WVHPropAction::Register("p_issuer", &MakeAction<Kind::Issuer>);
    wvh::WVHPropLogic::Register("t_logic", &MakeLogic);
}

void PropTest::SetUp() {
    ASSERT_NE(getcwd(m_previous, sizeof(m_previous)), nullptr);
    // Load takes no path, so the temporary folder has to be the working folder before the tables
    // are loaded.
    ASSERT_EQ(chdir(dir.Path().c_str()), 0);
    dir.Write("infos/props.lua", kProps);
    dir.Write("infos/propstates.lua", kPropStates);
    dir.Write("infos/rendergroups.lua", kRenderGroups);
    wvh::WVHPropData::Instance().Load();
    wvh::WVHPropStateData::Instance().Load();
    wvh::WVHRenderGroupData::Instance().Load();
    // Row 2: walkable, blocked, not walkable, walkable, walkable.
    const std::string layout =
        dir.Write("layout.lua",
                  "Layout = { OriginX = 0.1, OriginY = 0.2, TileWidth = 0.05, TileHeight = 0.04, "
                  "Tiles = \"11111|11111|1x011|11111|11111\" }");
    ASSERT_TRUE(level.LoadLayout(layout));
    RegisterTestPropKeywords();
    Answers() = LogicAnswers();
    for (const char* name : {"hero", "x", "y"}) {
        auto ownedActor = std::make_unique<wvh::WVHActor>(&level);
        auto* actor = ownedActor.get();
        // The qualified call runs the base Init alone and bypasses any override in WVHActor, so
        // the actor needs nothing but a name here.
        actor->WVHObj::Init(name);
        level.AddObject(std::move(ownedActor));
    }
    level.groups[names::HashedNameKey("staff")] = &Actor("hero");
    // Cleared last, which also drops what the previous test's level wrote while it was being
    // destroyed after that test's TearDown.
    actiontest::Journal().clear();
}

void PropTest::TearDown() {
    actiontest::Journal().clear();
    // The folder is left here because the TempDir member is destroyed only after TearDown.
    ASSERT_EQ(chdir(m_previous), 0);
}

wvh::WVHProp* PropTest::Make(const std::string& kind, int x, int y) {
    return testsupport::PlaceProp(level, kind, x, y);
}

// The name must belong to an actor in the level, since the result is dereferenced without a check.
wvh::WVHActor& PropTest::Actor(const std::string& name) { return *level.FindActor(names::HashedName(name), false); }

std::vector<std::string> PropTest::QueueNames(const wvh::WVHProp& prop) {
    std::vector<std::string> names;
    for (const auto& action : prop.GetActionQueue()) names.push_back(action->GetParamText());
    return names;
}

// Follows the links between actions, so it stops at the end of one set, whereas QueueNames runs
// across all the sets in the queue.
std::vector<std::string> PropTest::ChainNames(const wvh::WVHPropAction* first) {
    std::vector<std::string> names;
    for (; first; first = first->GetNext()) names.push_back(first->GetParamText());
    return names;
}

std::vector<std::string> PropTest::TakeJournal() {
    std::vector<std::string> entries;
    entries.swap(actiontest::Journal());
    return entries;
}

}  // namespace proptest
