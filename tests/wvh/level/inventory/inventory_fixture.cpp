#include "tests/wvh/level/inventory/inventory_fixture.h"

#include <unistd.h>

#include "wvh/data/object_tables.h"
#include "wvh/data/service_tables.h"
#include "wvh/objects/prop/wvh_prop.h"

namespace inventorytest {

namespace {

// Coffee starts three recipes, latte being the shortest of the two that go on with milk;
// coupon is handed out with the gift's order and starts a recipe of its own; tea starts one
// too but no prop grants it. Milk, cocoa, cream, sugar, lemon and stamp only ever complete.
const char* const kItems =
    "Items = {\n"
    "  { Name = 'coffee' }, { Name = 'milk' }, { Name = 'cocoa' }, { Name = 'cream' }, { Name = 'sugar' },\n"
    "  { Name = 'bread' }, { Name = 'butter' }, { Name = 'tea' }, { Name = 'lemon' }, { Name = 'stamp' },\n"
    "  { Name = 'gift', ProvideOnOrder = 'coupon' }, { Name = 'coupon' },\n"
    "  { Name = 'latte', AutoForm = 'coffee, milk' },\n"
    "  { Name = 'sweet_latte', AutoForm = 'coffee, milk, sugar' },\n"
    "  { Name = 'mocha', AutoForm = 'coffee, cocoa, cream' },\n"
    "  { Name = 'lemon_tea', AutoForm = 'tea, lemon' },\n"
    "  { Name = 'stamped_coupon', AutoForm = 'coupon, stamp' },\n"
    "}\n";

// The grinder comes before the second coffee prop: it is the one found first.
const char* const kProps =
    "Props = {\n"
    "  { Name = 'Grinder', States = 'idle', GrantItem = 'coffee' },\n"
    "  { Name = 'Fridge', States = 'idle', GrantItem = 'milk' },\n"
    "  { Name = 'Oven', States = 'idle', GrantItem = 'bread' },\n"
    "  { Name = 'Desk', States = 'idle', GrantItem = 'coupon' },\n"
    "  { Name = 'Espresso', States = 'idle', GrantItem = 'coffee' },\n"
    "  { Name = 'Table', States = 'idle' },\n"
    "}\n";
// The props above name no state but idle, so one record covers them all.
const char* const kPropStates = "PropStates = { { Name = 'idle' } }\n";

// Commas without spaces: coffee and milk become "coffee,milk", and an empty list becomes an empty
// text.
std::string Join(const std::vector<std::string>& items) {
    std::string text;
    for (const std::string& item : items) text += (text.empty() ? "" : ",") + item;
    return text;
}

// A null object gets a name too, so a call without a prop is still recorded.
std::string NameOf(const wvh::WVHObj* object) { return object ? object->GetDataName() : "(none)"; }

}  // namespace

// One line per call, such as "Show Grinder coffee,milk". With no items the line still ends in the
// space after the prop's name, which an expected text has to include.
void RecordingHUD::Bubble(const char* call, wvh::WVHProp* prop, const std::vector<std::string>& items) {
    calls.push_back(std::string(call) + " " + NameOf(prop) + " " + Join(items));
}
void RecordingHUD::ShowAutoFormBubble(wvh::WVHProp* prop, const std::vector<std::string>& items) {
    Bubble("Show", prop, items);
}
void RecordingHUD::MergeAutoFormBubble(wvh::WVHProp* prop, const std::vector<std::string>& items) {
    Bubble("Merge", prop, items);
}
void RecordingHUD::FailAutoFormBubble(wvh::WVHProp* prop, const std::vector<std::string>& items) {
    Bubble("Fail", prop, items);
}
void RecordingHUD::FinishAutoFormBubble(wvh::WVHProp* prop, const std::vector<std::string>& items) {
    Bubble("Finish", prop, items);
}
void RecordingHUD::FlyItemToSlot(wvh::WVHObj* from, int32_t slot) {
    calls.push_back("FlyTo " + NameOf(from) + " " + std::to_string(slot));
}
void RecordingHUD::FlyItemFromSlot(wvh::WVHObj* to, int32_t slot) {
    calls.push_back("FlyFrom " + NameOf(to) + " " + std::to_string(slot));
}

InventoryLevel::~InventoryLevel() {
    // Objects tell the level when they go, so they go while it is still a whole level.
    m_Objects.Clear();
    // The loan ends only after the objects are gone, so the HUD is still in place for whatever
    // their removal sets off.
    EndHUDLoan();
}

// Slots past the end of the list are emptied, and names beyond the last slot are dropped. The
// pending recipe stays as it was.
void InventoryController::SetSlots(const std::vector<std::string>& names) {
    for (int32_t i = 0; i < kInventorySlots; ++i)
        m_Inventory[i] = i < static_cast<int32_t>(names.size()) ? names[static_cast<size_t>(i)] : "";
}

// Only empty slots at the end are cut off; a gap keeps its place. Coffee, empty, milk, empty comes
// back as coffee, empty, milk.
std::vector<std::string> InventoryController::Slots() const {
    std::vector<std::string> slots(m_Inventory, m_Inventory + kInventorySlots);
    while (!slots.empty() && slots.back().empty()) slots.pop_back();
    return slots;
}

// Candidates are chosen by their first ingredient alone. Pending coffee and milk therefore lists
// latte, sweet_latte and also mocha, which has no milk. An empty ingredient list leaves no
// candidates.
void InventoryController::SetPending(int32_t slot, const std::vector<std::string>& ingredients) {
    m_PendingAutoformSlot = slot;
    m_PendingAutoform = ingredients;
    m_AutoformCandidates.clear();
    const wvh::WVHItemData& table = wvh::WVHItemData::Instance();
    for (int32_t i = 0; i < table.GetCount(); ++i) {
        const wvh::WVHItemInfo* entry = table.GetByIndex(i);
        // Must come before the comparison below, since front() needs a non-empty list on both
        // sides.
        if (!entry || entry->autoForm.empty() || ingredients.empty()) continue;
        if (entry->autoForm.front().hash != names::HashedNameKey(ingredients.front())) continue;
        std::vector<std::string> names;
        for (const names::HashedName& name : entry->autoForm) names.push_back(name.name);
        m_AutoformCandidates.push_back(names);
    }
}

// The old working directory is saved first because TearDown returns to it. Load is given no path,
// so the change of directory and the writes come before it, and the props are made last, from the
// loaded tables.
void InventoryTest::SetUp() {
    ASSERT_NE(getcwd(m_previous, sizeof(m_previous)), nullptr);
    ASSERT_EQ(chdir(dir.Path().c_str()), 0);
    dir.Write(wvh::WVHItemData::kFileName, kItems);
    dir.Write(wvh::WVHPropData::kFileName, kProps);
    dir.Write(wvh::WVHPropStateData::kFileName, kPropStates);
    wvh::WVHItemData::Instance().Load();
    wvh::WVHPropData::Instance().Load();
    wvh::WVHPropStateData::Instance().Load();
    level.UseHUD(&hud);
    // Every granting prop stands in the level, the grinder before the espresso machine.
    for (const char* name : {"Grinder", "Fridge", "Oven", "Desk", "Espresso", "Table"}) Prop(name);
}

// The working directory belongs to the whole process, so it is put back for the tests that follow.
void InventoryTest::TearDown() { ASSERT_EQ(chdir(m_previous), 0); }

// An unknown name fails the test but does not stop it; the caller then gets null.
const wvh::WVHItemInfo* InventoryTest::Item(const std::string& name) {
    const wvh::WVHItemInfo* item = wvh::WVHItemData::Instance().FindByName(name);
    EXPECT_NE(item, nullptr) << name;
    return item;
}

// Returns the prop already made under this name, or makes it and adds it to the level. The level
// owns the prop; m_props only keeps plain pointers for finding it again.
wvh::WVHProp* InventoryTest::Prop(const std::string& name) {
    for (wvh::WVHProp* prop : m_props)
        if (prop->GetDataName() == name) return prop;
    std::unique_ptr<wvh::WVHObj> made = wvh::WVHObj::CreateFromName("PROP", &level, name);
    auto* prop = dynamic_cast<wvh::WVHProp*>(made.get());
    EXPECT_NE(prop, nullptr) << name;
    // EXPECT_NE does not leave the function, so a failed creation has to be caught here before
    // anything is added.
    if (!prop) return nullptr;
    level.AddObject(std::move(made));
    m_props.push_back(prop);
    return prop;
}

}  // namespace inventorytest
