/*
 * Builds the world the service tests run in, on top of the customer-group fixture: set-up writes
 * and loads the actor and item tables, then swaps the inherited level, controller and group for
 * recording ones wired to each other. The recorders append to journals what a delivery awards,
 * which icons fly and which group callbacks run, so a test can compare plain strings. The
 * remaining helpers put the group into a state, give it a table and turn an actor's pending
 * actions into text.
 */
#include "tests/wvh/level/service/service_fixture.h"

#include <memory>

#include "engine/anim/bones/vanim_cache.h"
#include "wvh/data/object_tables.h"
#include "wvh/objects/actions/wvh_action.h"
#include "wvh/objects/actor/wvh_actor.h"
#include "wvh/objects/prop/wvh_prop.h"

namespace servicetest {

namespace {

// The customer-group tests' actors and the player's.
const char* const kActors =
    "Actors = {\n"
    "  { Name = 'Guest', Groups = 'customer' },\n"
    "  { Name = 'Friend', Groups = 'customer' },\n"
    "  { Name = 'Hero', Groups = 'staff, self' },\n"
    "}\n";
// Cake leaves a finished look on the table; Ghost-free names only.
const char* const kItems =
    "Items = {\n"
    "  { Name = 'Tea', Sprite = 'tea_cup', ScoreValue = 10 },\n"
    "  { Name = 'Cake', Sprite = 'cake_slice', ScoreValue = 20, FinalSprite = 'cake_done' },\n"
    "  { Name = 'Scone', Sprite = 'scone', ScoreValue = 5 },\n"
    "}\n";
constexpr const char* kCallbackPrefix = "WVHCustomerGroup::";

// A null object is written as "none", so a journal entry can be made without a check at the call.
std::string NameOf(const wvh::WVHObj* object) { return object ? object->GetDataName() : "none"; }

}  // namespace

void ServiceHUD::FlyItemFromSlot(wvh::WVHObj* to, int32_t slot) {
    calls.push_back("FlyItemFromSlot(" + NameOf(to) + ", " + std::to_string(slot) + ")");
}

// The award overrides only write to the journal and don't call the base class, so a delivery's
// awards show up as names and not as score.
void ServiceController::AwardFullOrderBonus(wvh::WVHCustomerGroup*) { awards.push_back("FullOrderBonus"); }

void ServiceController::AwardDeliveryCombo(wvh::WVHCustomerGroup*, float deliveryTime) {
    awards.push_back("DeliveryCombo");
    deliveryTimes.push_back(deliveryTime);
}

// Overwrites the whole inventory: {"Tea"} fills slot 0 and empties the rest, and names beyond
// kInventorySlots are dropped.
void ServiceController::SetSlots(const std::vector<std::string>& names) {
    for (int32_t i = 0; i < kInventorySlots; ++i)
        m_Inventory[i] = i < static_cast<int32_t>(names.size()) ? names[static_cast<size_t>(i)] : "";
}

// Gaps are closed up, so "Tea" in slot 1 behind an empty slot 0 reads the same as "Tea" in slot 0.
std::vector<std::string> ServiceController::Slots() const {
    std::vector<std::string> slots;
    for (const std::string& name : m_Inventory)
        if (!name.empty()) slots.push_back(name);
    return slots;
}

// The entry is written before the real handler runs, so anything that handler records in turn
// comes after it.
void ServiceGroup::OnWorkCompleteNonTakeout(wvh::WVHActor* actor) {
    callbacks.push_back("NonTakeout " + NameOf(actor));
    WVHCustomerGroup::OnWorkCompleteNonTakeout(actor);
}

void ServiceGroup::OnPaidCompleted(wvh::WVHActor* actor) {
    callbacks.push_back("PaidCompleted " + NameOf(actor));
    WVHCustomerGroup::OnPaidCompleted(actor);
}

void ServiceTest::SetUp() {
    GroupTest::SetUp();
    // A fatal assertion in the base set-up only leaves that function, so this stops before using a
    // half-built fixture.
    if (HasFatalFailure()) return;
    dir.Write(wvh::WVHActorData::kFileName, kActors);
    dir.Write(wvh::WVHItemData::kFileName, kItems);
    wvh::WVHActorData::Instance().Load();
    wvh::WVHItemData::Instance().Load();

    // The customer-group fixture's level, controller and group give way to the recording ones.
    group.reset();
    level.reset();
    controller.reset();
    auto ownLevel = std::make_unique<ServiceLevel>();
    ownLevel->UseHUD(&hud);
    level = std::move(ownLevel);
    auto ownController = std::make_unique<ServiceController>(level.get());
    // The typed pointer is taken before the move empties ownController; the inherited member owns
    // the object, and this one only reaches the recorder's own methods.
    service = ownController.get();
    controller = std::move(ownController);
    level->UseController(controller.get());
    auto ownGroup = std::make_unique<ServiceGroup>(level.get());
    served = ownGroup.get();
    group = std::move(ownGroup);
    controller->group = group.get();
    group->GetInfo().waitCycle = 10.0f;
    group->GetInfo().lowPatienceThreshold = 2;
    group->SetPatienceLeft(1.0f);

    // Each set has its own number, so "wait[13], wait[14]" in a queue proves that the full-order
    // set ran ahead of the working set.
    logic.onCollect = "wait[11]";
    logic.onServe = "wait[12]";
    logic.onFullOrderDelivered = "wait[13]";
    logic.onWorking = "wait[14]";
    logic.onWorkDone = "wait[15]";
    logic.onPay = "wait[16]";
    logic.onComplete = "wait[17]";
    group->SetLogic(&logic);
}

void ServiceTest::TearDown() {
    GroupTest::TearDown();
    bones::VAnimCache::Instance().Clear();
}

void ServiceTest::EnterState(const std::string& state) {
    // Members go first because the group's state is then worked out from theirs.
    for (const auto& member : group->GetMembers()) group->SetMemberState(member.actor, state);
    group->UpdateGroupState();
}

wvh::WVHProp* ServiceTest::ReserveTable() {
    wvh::WVHProp* table = Prop("Table1", 3, 3);
    reservation.m_Table = table;
    reservation.m_Taken = true;
    group->UseTable(&reservation);
    return table;
}

std::string ServiceTest::Queue(const wvh::WVHActor* actor) {
    // The running action has already left the queue, so it is put in front to give the order of
    // execution.
    std::vector<const wvh::WVHAction*> actions;
    if (actor->GetCurrentAction()) actions.push_back(actor->GetCurrentAction());
    for (const auto& queued : actor->GetActionQueue()) actions.push_back(queued.get());
    std::string text;
    for (const wvh::WVHAction* action : actions) {
        std::string entry = action->GetKeyword().name + "[" + action->GetParamText() + "]";
        const std::string& param = action->GetParamText();
        // Only a leading prefix is cut: "WVHCustomerGroup::OnClick" becomes "OnClick", while
        // another class's callback keeps its full text.
        if (action->GetKeyword().name == "internalcallback")
            entry = param.rfind(kCallbackPrefix, 0) == 0 ? param.substr(std::char_traits<char>::length(kCallbackPrefix))
                                                         : param;
        text += (text.empty() ? "" : ", ") + entry;
    }
    return text;
}

}  // namespace servicetest
