/*
 * Builds a small working world for each test: data tables are written to a temporary folder and
 * loaded, then a level, a controller and a group are made and linked to each other. Actors and
 * props come from the object factory and pass into the level's ownership, while the group and the
 * tests hold plain pointers to them. The overrides write what the group asks for into public lists
 * that tests compare as text. Set-up and tear-down depend on their order, because the three
 * objects refer to one another without owning each other.
 */
#include "tests/wvh/level/customers/group_fixture.h"

#include <unistd.h>

#include "wvh/data/object_tables.h"
#include "wvh/objects/actor/wvh_actor.h"
#include "wvh/objects/wvh_obj.h"
#include "wvh/objects/prop/wvh_prop.h"

namespace grouptest {

namespace {

// Figures are not needed: the actors have no bone rig.
const char* const kActors =
    "Actors = {\n"
    "  { Name = 'Guest', Groups = 'customer' },\n"
    "  { Name = 'Friend', Groups = 'customer' },\n"
    "}\n";
const char* const kProps = "Props = { { Name = 'Table1', States = 'idle' }, { Name = 'Counter', States = 'idle' } }\n";
const char* const kPropStates = "PropStates = { { Name = 'idle' } }\n";
// Cake is auto-formed, Pie has helpers, Pudding has both; Ghost has no sprite.
const char* const kItems =
    "Items = {\n"
    "  { Name = 'Tea', Sprite = 'tea_cup' },\n"
    "  { Name = 'Cake', Sprite = 'cake_slice', AutoForm = 'Flour, Egg' },\n"
    "  { Name = 'Pie', Sprite = 'pie_dish', SequenceHelper = 'Counter, table' },\n"
    "  { Name = 'Pudding', Sprite = 'pudding', AutoForm = 'Milk, Egg', SequenceHelper = 'table' },\n"
    "  { Name = 'Flour' }, { Name = 'Egg' }, { Name = 'Milk' },\n"
    "}\n";

// The separator is added only once there is text, so {"tea_cup", "cake"} gives "tea_cup, cake" and
// an empty list gives an empty string.
std::string Join(const std::vector<std::string>& parts) {
    std::string text;
    for (const std::string& part : parts) text += (text.empty() ? "" : ", ") + part;
    return text;
}

}  // namespace

// Only departures from the usual call are spelled out: a transient tea_cup without suffix gives
// "SetItems(tea_cup)", a kept one with suffix x gives "SetItems(tea_cup, kept, x)". The base class
// is not called.
void RecordingOrderBubble::SetItems(const std::vector<std::string>& sprites, bool transient,
                                    const std::string& suffix) {
    calls.push_back("SetItems(" + Join(sprites) + (transient ? "" : ", kept") + (suffix.empty() ? "" : ", " + suffix) +
                    ")");
}

void RecordingOrderBubble::SetNodeVisible(const std::string& object, bool visible) {
    calls.push_back("SetNodeVisible(" + object + ", " + (visible ? "1" : "0") + ")");
}

// Writes straight to the member list and leaves the group's state alone; a test that needs it
// current calls UpdateGroupState or Tick.
void TestGroup::AddMember(wvh::WVHActor* actor, const std::string& state) {
    Member member;
    member.actor = actor;
    member.state = names::HashedName(state);
    m_Members.push_back(member);
}

// Reads waitCycle at the time of the call, so that must be set first: 10 with a part of 0.5 leaves
// 5 seconds. The last heart count is taken after the timer is set, so the next frame does not see
// the jump as lost hearts.
void TestGroup::SetPatienceLeft(float part) {
    m_Patience.m_duration = m_Info.waitCycle;
    m_Patience.m_remaining = m_Info.waitCycle * part;
    m_LastHearts = GetHearts();
}

void TestGroup::CreateOrderBubble(const std::vector<std::string>& sprites) {
    orderBubbles.push_back(sprites);
    if (!recordBubbles) {
        WVHCustomerGroup::CreateOrderBubble(sprites);
        return;
    }
    // The items are set before the group gets the bubble, so its record begins with that SetItems
    // call. lastOrderBubble does not own it and is valid only while the bubble lives.
    auto bubble = std::make_unique<RecordingOrderBubble>(GetLevel());
    bubble->SetItems(sprites, true, "");
    lastOrderBubble = bubble.get();
    SetBubble(std::move(bubble), false);
}

wvh::WVHCustomerGroupBase* GroupController::FindGroupOfActor(const wvh::WVHActor* actor) const {
    if (!group) return nullptr;
    for (const auto& member : group->GetMembers())
        if (member.actor == actor) return group;
    return nullptr;
}

GroupLevel::~GroupLevel() {
    // Objects tell the level when they go, so they go while it is still a whole level.
    m_Objects.Clear();
    // Comes after the objects have gone, so the controller is still on loan while they leave. The
    // controller is not owned here and must outlive the level.
    EndControllerLoan();
}

void GroupLevel::StartSequenceHint(const wvh::WVHItemInfo* item, wvh::WVHObj* table) {
    hints.push_back((item ? item->NameText() : std::string("null")) + "@" + (table ? table->GetDataName() : "none"));
}

void GroupTest::SetUp() {
    ASSERT_NE(getcwd(m_previous, sizeof(m_previous)), nullptr);
    // The tables are loaded without a path, so the working directory has to be the temporary
    // folder by then.
    ASSERT_EQ(chdir(dir.Path().c_str()), 0);
    dir.Write(wvh::WVHActorData::kFileName, kActors);
    dir.Write(wvh::WVHPropData::kFileName, kProps);
    dir.Write(wvh::WVHPropStateData::kFileName, kPropStates);
    dir.Write(wvh::WVHItemData::kFileName, kItems);
    wvh::WVHActorData::Instance().Load();
    wvh::WVHPropData::Instance().Load();
    wvh::WVHPropStateData::Instance().Load();
    wvh::WVHItemData::Instance().Load();

    level = std::make_unique<GroupLevel>();
    controller = std::make_unique<GroupController>(level.get());
    level->UseController(controller.get());
    group = std::make_unique<TestGroup>(level.get());
    // A plain pointer: a test that replaces the group must set it again, or lookups would go to
    // the destroyed one.
    controller->group = group.get();
    // Must precede SetPatienceLeft, which multiplies this value.
    group->GetInfo().waitCycle = 10.0f;
    group->GetInfo().lowPatienceThreshold = 2;
    group->SetPatienceLeft(1.0f);
}

// The group goes while its level still exists, and the level before the controller it has on loan.
// The old working directory is restored before the temporary folder's own destructor runs.
void GroupTest::TearDown() {
    group.reset();
    level.reset();
    controller.reset();
    ASSERT_EQ(chdir(m_previous), 0);
}

bool GroupTest::AddGuestAndFriend(TestGroup& target, wvh::WVHActor*& guest, wvh::WVHActor*& friendly) {
    guest = Actor("Guest", 2, 2);
    friendly = Actor("Friend", 3, 2);
    if (!guest || !friendly) return false;
    target.AddMember(guest);
    target.AddMember(friendly);
    return true;
}

// The cast only looks at the object; made keeps ownership until AddObject, and frees it when the
// cast fails. The expectation does not stop the test, so callers must still check for null. A
// refused tile is reported too, but the actor is added all the same.
wvh::WVHActor* GroupTest::Actor(const std::string& name, int32_t x, int32_t y) {
    std::unique_ptr<wvh::WVHObj> made = wvh::WVHObj::CreateFromName("ACTOR", level.get(), name);
    auto* actor = dynamic_cast<wvh::WVHActor*>(made.get());
    EXPECT_NE(actor, nullptr) << name;
    if (!actor) return nullptr;
    EXPECT_TRUE(actor->SetTilePosition(x, y)) << name;
    level->AddObject(std::move(made));
    return actor;
}

// Works as Actor does. The same name may be used repeatedly, each call making a separate prop, as
// for a table and its seat.
wvh::WVHProp* GroupTest::Prop(const std::string& name, int32_t x, int32_t y) {
    std::unique_ptr<wvh::WVHObj> made = wvh::WVHObj::CreateFromName("PROP", level.get(), name);
    auto* prop = dynamic_cast<wvh::WVHProp*>(made.get());
    EXPECT_NE(prop, nullptr) << name;
    if (!prop) return nullptr;
    EXPECT_TRUE(prop->SetTilePosition(x, y)) << name;
    level->AddObject(std::move(made));
    return prop;
}

void GroupTest::Start(wvh::WVHActor* actor, const std::string& actions) {
    actor->AddActions(actions, nullptr, "test");
    // Zero time starts the first action without letting any of its duration pass.
    actor->Tick(0.0f);
}

const wvh::WVHItemInfo* GroupTest::Item(const std::string& name) {
    const wvh::WVHItemInfo* item = wvh::WVHItemData::Instance().FindByName(name);
    EXPECT_NE(item, nullptr) << name;
    return item;
}

}  // namespace grouptest
