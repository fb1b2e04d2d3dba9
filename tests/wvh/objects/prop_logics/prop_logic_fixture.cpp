/*
 * Builds the surroundings the prop logic tests run in: data tables written as Lua text, a
 * controller that records its calls and keeps simple table groups, and a font that notes what it
 * is asked to draw. SetUp writes and loads the tables, connects controller and HUD to the level
 * and installs the font; TearDown disconnects them again. In between, tests place props by kind,
 * and the props' logics find states, items and target props by name, so the three tables must
 * agree with one another. The controller answers recipe questions from the loaded item table,
 * while the journal that scripted actions write to is shared and has to be emptied between tests.
 */
#include "tests/wvh/objects/prop_logics/prop_logic_fixture.h"

#include "engine/core/strings/format.h"
#include "engine/text/fonts/font_manager.h"
#include "engine/ui/sprite/sprite_set.h"
#include "tests/wvh/objects/actions/test_actions.h"
#include "tests/wvh/objects/prop/prop_fixture.h"
#include "wvh/data/object_tables.h"
#include "wvh/data/service_tables.h"

namespace proplogictest {
namespace {

// Several kinds are faulty on purpose: TapLost targets a kind that does not exist, TapFake grants
// an item missing from the item table, HalfMixer lacks its target state, and ShortKiln has 5
// parameters where QuickKiln has 6. ShelfAlias is no kind either; it works only through the name
// mapping that SetUp gives the controller.
const char* const kProps =
    "Props = {\n"
    "  { Name = 'Table', States = 'free', ActiveLogic = 'table' },\n"
    "  { Name = 'Seat', States = 'free', ActiveLogic = 'seat[leftface, sit]' },\n"
    "  { Name = 'Bench', States = 'free', ActiveLogic = 'seat[rightface]' },\n"
    "  { Name = 'Stool', States = 'free', ActiveLogic = 'seat' },\n"
    "  { Name = 'Takeout', States = 'free', ActiveLogic = 'table_takeout' },\n"
    "  { Name = 'BareTable', States = 'open', ActiveLogic = 'table' },\n"
    "  { Name = 'Till', States = 'open', ActiveLogic = 'cashier' },\n"
    "  { Name = 'TeaShelf', States = 'stocked', ActiveLogic = 'refillable_pickup' },\n"
    "  { Name = 'Crate', States = 'crate', ActiveLogic = 'refiller[ShelfAlias]' },\n"
    "  { Name = 'EmptyCrate', States = 'crate', ActiveLogic = 'refiller[Nothing, Till]' },\n"
    "  { Name = 'Kiln', States = 'cold, warm, firing_lo, firing_hi, done',\n"
    "    ActiveLogic = 'progressive_state_changer[firing_lo, firing_hi, cold, warm, done, 10, bar]' },\n"
    "  { Name = 'QuickKiln', States = 'cold', ActiveLogic = 'progressive_state_changer[a, b, cold, d, e, 0.2]' },\n"
    "  { Name = 'ShortKiln', States = 'cold', ActiveLogic = 'progressive_state_changer[a, b, c, d, 10]' },\n"
    "  { Name = 'Mixer', States = 'mixing, ready', GrantItem = 'old',\n"
    "    ActiveLogic = 'autoform_combo_completor[mixing, ready]' },\n"
    "  { Name = 'HalfMixer', States = 'mixing', ActiveLogic = 'autoform_combo_completor[mixing]' },\n"
    "  { Name = 'TapA', States = 'plain', GrantItem = 'A', ActiveLogic = 'prop_item_provider[Mixer]' },\n"
    "  { Name = 'TapB', States = 'plain', GrantItem = 'B', ActiveLogic = 'prop_item_provider[Mixer]' },\n"
    "  { Name = 'TapD', States = 'plain', GrantItem = 'D', ActiveLogic = 'prop_item_provider[Mixer]' },\n"
    "  { Name = 'TapLost', States = 'plain', GrantItem = 'A', ActiveLogic = 'prop_item_provider[Nowhere]' },\n"
    "  { Name = 'TapDeaf', States = 'plain', GrantItem = 'A', ActiveLogic = 'prop_item_provider[Till]' },\n"
    "  { Name = 'TapFake', States = 'plain', GrantItem = 'zzz', ActiveLogic = 'prop_item_provider[Mixer]' },\n"
    "  { Name = 'Proxy', States = 'plain', ActiveLogic = 'defer[Kiln]' },\n"
    "  { Name = 'Mirror', States = 'plain', ActiveLogic = 'defer[Mirror]' },\n"
    "  { Name = 'Plain', States = 'plain' },\n"
    "}\n";

// The firing states last longer than any kiln, so the kiln ends the activation itself.
const char* const kPropStates =
    "PropStates = {\n"
    "  { Name = 'free', OnUse = 't_instant[use]' },\n"
    "  { Name = 'open' },\n"
    "  { Name = 'stocked', ActivationTime = 1, OnActivateComplete = 'p_instant[took tea]' },\n"
    "  { Name = 'crate', ActivationTime = 1, OnActivateComplete = 'p_instant[crate done]' },\n"
    "  { Name = 'cold', ActivationTime = 60 },\n"
    "  { Name = 'warm', ActivationTime = 60 },\n"
    "  { Name = 'firing_lo', ActivationTime = 60, OnActivateComplete = 'p_instant[fired lo]' },\n"
    "  { Name = 'firing_hi', ActivationTime = 60, OnActivateComplete = 'p_instant[fired hi]' },\n"
    "  { Name = 'done', OnEnterState = 'p_instant[kiln done]' },\n"
    "  { Name = 'mixing' },\n"
    "  { Name = 'ready', OnEnterState = 'p_instant[mixed]' },\n"
    "  { Name = 'plain', OnActivateComplete = 'p_instant[provider complete]' },\n"
    "  { Name = 'a' }, { Name = 'b' }, { Name = 'c' }, { Name = 'd' }, { Name = 'e' },\n"
    "}\n";

// C and G use the same two items in opposite order, so tests can tell whether order counts. A
// starts only C, B starts only G, and D, E and old start nothing.
const char* const kItems =
    "Items = {\n"
    "  { Name = 'A' }, { Name = 'B' }, { Name = 'D' }, { Name = 'E' }, { Name = 'old' },\n"
    "  { Name = 'C', AutoForm = 'A, B' },\n"
    "  { Name = 'G', AutoForm = 'B, A' },\n"
    "}\n";

// Cuts each UTF-16 unit down to one char, which keeps ASCII text intact; tests should draw nothing
// wider.
std::string Narrow(const std::u16string& text) { return std::string(text.begin(), text.end()); }

// Has the form the font manager expects of a creator, so SetUp can install it in place of the real
// one.
std::unique_ptr<fonts::Font> MakeRecordingFont(const std::string& name) { return std::make_unique<RecordingFont>(name); }

}  // namespace

void RecordingFont::DrawW(const std::u16string& text, const math::Vec2& position, const math::Vec2&, int32_t,
                          uint32_t) {
    draws.push_back(util::Format("%s@%.2f,%.2f", Narrow(text).c_str(), position.x, position.y));
    // Pushed once per draw, so snapping[i] always belongs to draws[i].
    snapping.push_back(GetPixelSnap());
}

void RecordingFont::DrawCenteredW(const std::u16string& text, const math::Vec2& position, const math::Vec2&, int32_t,
                                  uint32_t) {
    // The prefix lets a test tell centred text from text drawn at its corner.
    draws.push_back(util::Format("centred:%s@%.2f,%.2f", Narrow(text).c_str(), position.x, position.y));
    snapping.push_back(GetPixelSnap());
}

// ---- Controller -------------------------------------------------------------------------------------

wvh::WVHTableGroup* LogicController::RegisterTable(const std::string& group, wvh::WVHProp* prop) {
    calls.push_back("RegisterTable(" + group + ")");
    // The subscript creates the group on first mention, so a table and its seats may register in
    // either order. A second table of the same group takes the place of the first.
    m_tables[group].m_Table = prop;
    // Callers keep this pointer while more groups are added, so m_tables must be a container whose
    // entries do not move.
    return &m_tables[group];
}

wvh::WVHTableGroup* LogicController::RegisterSeat(const std::string& group, wvh::WVHProp* prop) {
    calls.push_back("RegisterSeat(" + group + ")");
    // Seats are appended in the order they register, with no check for one that is already there.
    m_tables[group].m_Seats.push_back(prop);
    return &m_tables[group];
}

wvh::WVHCustomerGroupBase* LogicController::FindGroupUsingProp(const wvh::WVHProp* prop) const {
    // The first group whose table or one of whose seats is the prop wins.
    for (LogicGroup* group : logicGroups) {
        const wvh::WVHTableGroup* table = group->GetTable();
        // A group may not have a table yet; it then uses no prop and is passed over.
        if (!table) continue;
        if (table->m_Table == prop) return group;
        for (const wvh::WVHProp* seat : table->m_Seats)
            if (seat == prop) return group;
    }
    return nullptr;
}

int32_t LogicController::CountGroupsInState(const names::HashedName& state) const {
    int32_t count = 0;
    for (LogicGroup* group : logicGroups)
        if (group->UpdateGroupState() == state) ++count;
    return count;
}

void LogicController::NotifyGroups(const names::HashedName& notification) {
    calls.push_back("NotifyGroups(" + notification.name + ")");
    // Every notification is recorded, but PAID alone changes the groups.
    if (notification != names::HashedName("PAID")) return;
    for (LogicGroup* group : logicGroups) {
        // Groups at any other stage stay as they are. With three groups of which two are waiting
        // to pay, two become PAID and m_GroupsServed grows by 2.
        if (group->UpdateGroupState() != names::HashedName("WAITING_TO_PAY")) continue;
        group->SetAllMembersState(names::HashedName("PAID"));
        ++m_GroupsServed;
    }
}

void LogicController::AwardCashierCombo(int32_t n, wvh::WVHObj* object) {
    calls.push_back(util::Format("AwardCashierCombo(%i, %s)", n, object ? object->GetDataName().c_str() : "null"));
}

std::string LogicController::ResolvePropName(const std::string& name) const {
    const auto found = propNames.find(name);
    // A name without a mapping comes back unchanged: "ShelfAlias" gives "TeaShelf", "Till" gives
    // "Till".
    return found == propNames.end() ? name : found->second;
}

// Finds the item whose recipe is exactly this list, in this order: A, B gives C and B, A gives G,
// while A alone matches neither because the lengths differ.
const wvh::WVHItemInfo* LogicController::FindAutoformResult(const std::vector<std::string>& items) const {
    const wvh::WVHItemInfo* result = nullptr;
    wvh::WVHItemData::Instance().ForEach([&](const wvh::WVHItemInfo& item) {
        // ForEach visits the whole table, so once a result is found the remaining items are
        // skipped here and the first match stands.
        if (result || item.autoForm.size() != items.size()) return;
        for (size_t i = 0; i < items.size(); ++i)
            if (item.autoForm[i] != names::HashedName(items[i])) return;
        // Points at the table's own entry, not at a copy, so it can be compared with what
        // FindByName returns.
        result = &item;
    });
    return result;
}

bool LogicController::StartsAutoform(const wvh::WVHItemInfo* item) const {
    bool starts = false;
    wvh::WVHItemData::Instance().ForEach([&](const wvh::WVHItemInfo& entry) {
        // Only the first place of a recipe counts: B starts G although it is also the second part
        // of C. A null item starts nothing.
        if (item && !entry.autoForm.empty() && entry.autoForm.front() == item->name) starts = true;
    });
    return starts;
}

// ---- Fixture ------------------------------------------------------------------------------------------

void PropLogicTest::SetUp() {
    // The base comes first, since the files, the level and the graphics used below belong to it.
    ActorTest::SetUp();
    WriteFile("infos/props.lua", kProps);
    WriteFile("infos/propstates.lua", kPropStates);
    WriteFile("infos/items.lua", kItems);
    // Loading has to follow the writing above, and both must be finished before a test makes its
    // first prop.
    wvh::WVHPropData::Instance().Load();
    wvh::WVHPropStateData::Instance().Load();
    wvh::WVHItemData::Instance().Load();
    // The scripted sets in the state table use test keywords such as p_instant, so these must be
    // known before a prop runs one.
    proptest::RegisterTestPropKeywords();
    level.SetController(&controller);
    level.SetHUD(&hud);
    controller.propNames["ShelfAlias"] = "TeaShelf";
    // The kiln's bar: 100 x 20 pixels.
    Gfx().AddPicture("pics/bar_empty.png", 100, 20);
    Gfx().AddPicture("pics/bar_full.png", 100, 20);
    WriteFile("sprites.lua", "Sprites = { { Name = \"bar_empty\", ImageFile = \"pics/bar_empty.png\", SpriteC = 1 },"
                             " { Name = \"bar_full\", ImageFile = \"pics/bar_full.png\", SpriteC = 1 } }");
    // The sprites name the two pictures, so those are added beforehand.
    ui::SpriteSet::GetInstance().AddSet("sprites.lua", true);
    // Must precede AddBitmapFont: the static_cast below is valid only because this creator made
    // the font.
    fonts::FontManager::SetBitmapFontCreator(&MakeRecordingFont);
    font = static_cast<RecordingFont*>(fonts::FontManager::Instance().AddBitmapFont("BigFont", ""));
    ASSERT_NE(font, nullptr);
    // Done last, so that a test starts without entries from the set-up or from an earlier test.
    actiontest::Journal().clear();
}

void PropLogicTest::TearDown() {
    // The controller and the HUD are members of this fixture, so the level must let go of both
    // before they are destroyed.
    level.SetController(nullptr);
    level.SetHUD(nullptr);
    fonts::FontManager::Instance().RemoveFont("BigFont");
    // The font manager is shared by the whole process, so both the font and the creator are
    // withdrawn.
    fonts::FontManager::SetBitmapFontCreator(nullptr);
    actiontest::Journal().clear();
    ActorTest::TearDown();
}

wvh::WVHProp* PropLogicTest::Prop(const std::string& kind, int x, int y, const std::string& group) {
    auto prop = std::make_unique<wvh::WVHProp>(&level);
    // Type, tile and group are set before Init, so whatever Init sets up can already rely on them.
    prop->SetTypeName("PROP");
    prop->SetTilePosition(x, y);
    prop->SetGroup(group);
    // On failure the prop is destroyed here and the level never sees it; callers have to check for
    // null.
    if (!prop->Init(kind)) return nullptr;
    // The level takes over ownership on the next line, and the pointer returned is valid only as
    // long as the level keeps the prop.
    wvh::WVHProp* placed = prop.get();
    level.AddObject(std::move(prop));
    Settle(*placed);
    return placed;
}

void PropLogicTest::Settle(wvh::WVHProp& prop) {
    // Ticks of no length let queued sets that need no time run through, such as an enter set,
    // without moving any timer forward.
    for (int i = 0; i < 8; ++i) prop.Tick(0.0f);
}

std::vector<std::string> PropLogicTest::TakeJournal() {
    std::vector<std::string> entries;
    // The swap hands over the entries and empties the shared journal in one go, so the next call
    // returns only what came after.
    entries.swap(actiontest::Journal());
    return entries;
}

}  // namespace proplogictest
