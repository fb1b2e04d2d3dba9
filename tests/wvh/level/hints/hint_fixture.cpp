/*
 * Builds the world the hint tests run in and takes it down again. SetUp writes small tables to
 * files, loads them into process-wide registries, adds the arrow picture and a save store with a
 * profile, and makes the level last, because objects and hints look things up in all of these. The
 * popup maker is a plain function, so the fixture's call list and the newest popup reach it
 * through two file-level pointers, valid only between SetUp and TearDown. Popups write into that
 * list, and tests read it to see what the level asked for.
 */
#include "tests/wvh/level/hints/hint_fixture.h"

#include "engine/core/strings/unicode.h"
#include "engine/text/localization/strman.h"
#include "engine/ui/sprite/sprite_set.h"
#include "tools/bcolpack/table_writer.h"
#include "wvh/data/object_tables.h"
#include "wvh/data/presentation_tables.h"
#include "wvh/data/profile/wvh_save_data.h"
#include "wvh/data/service_tables.h"
#include "wvh/data/wvh_config.h"
#include "wvh/level/control/wvh_controller.h"
#include "wvh/objects/wvh_obj.h"
#include "wvh/objects/prop/wvh_prop.h"

namespace hinttest {

namespace {

// Oven and Mixer make the parts of a cake; nothing makes a berry.
const char* const kProps =
    "Props = {\n"
    "  { Name = 'Counter', States = 'idle', GrantItem = 'Tea' },\n"
    "  { Name = 'Oven', States = 'idle', GrantItem = 'Sponge' },\n"
    "  { Name = 'Mixer', States = 'idle', GrantItem = 'Cream' },\n"
    "  { Name = 'Table', States = 'idle' },\n"
    "}\n";
const char* const kPropStates = "PropStates = { { Name = 'idle' } }\n";
const char* const kActors = "Actors = { { Name = 'Heroine', Groups = 'staff, self' } }\n";
const char* const kDecos = "Decos = { { Name = 'Plant' } }\n";
// Pie is helped, Cake auto-formed, Tart auto-formed from what no prop makes, Scone helped by
// a prop the level lacks; Tea has no hint.
const char* const kItems =
    "Items = {\n"
    "  { Name = 'Tea' },\n"
    "  { Name = 'Pie', SequenceHelper = 'Counter, table' },\n"
    "  { Name = 'Cake', AutoForm = 'Sponge, Cream', SequenceHelper = 'Counter' },\n"
    "  { Name = 'Tart', AutoForm = 'Berry' },\n"
    "  { Name = 'Scone', SequenceHelper = 'Grill' },\n"
    "  { Name = 'Sponge' }, { Name = 'Cream' }, { Name = 'Berry' },\n"
    "}\n";
const char* const kTips =
    "TutorialTips = {\n"
    "  { Name = 'Welcome', PromptTitle = 'TIP_TITLE', PromptText = 'TIP_TEXT', AttentionObj = 'Counter' },\n"
    "  { Name = 'AboutMe', PromptTitle = 'TIP_TITLE', PromptText = 'TIP_TEXT', AttentionObj = 'me' },\n"
    "  { Name = 'Refill', PromptText = 'TIP_TEXT', AttentionObj = 'refiller' },\n"
    "  { Name = 'Styled', DialogStyle = 'dialog', PromptText = 'TIP_TEXT', HasOKButton = false },\n"
    "}\n";
// Four columns and one row over the 128 x 32 picture that SetUp registers give frames of 128 / 4 =
// 32 by 32 pixels, the size kArrowWidth and kArrowHeight count on. Change them together.
const char* const kArrowSprites =
    "Sprites = { { Name = 'arrow_move_down', ImageFile = 'ui_img/hints/arrow_move_down.png',\n"
    "              SpriteC = 4, GridU = 4, GridV = 1, FrameTime = 8 } }";

// The fixture that made the latest tip popup's list; the maker is a plain function.
std::vector<std::string>* g_calls = nullptr;
// Not owned: the level holds the popup, so this is good only as long as that popup lives.
RecordingTipPopup* g_lastTip = nullptr;

// The popup keeps the list pointer it gets here, so g_calls has to be set before the level asks
// for a popup. The raw pointer is noted before ownership passes to the caller.
wvh::Made<wvh::WVHTipPopup> MakeRecordingTip(wvh::WVHLevelBase*) {
    auto tip = std::make_unique<RecordingTipPopup>(g_calls);
    g_lastTip = tip.get();
    return tip;
}

std::string Utf8(const std::u16string& text) { return util::WideToUtf8(text); }

}  // namespace

// Only style, text, title and the attention object's name go into the list, with "none" for a null
// object; the rest is kept in public fields for tests to read. Showing does not open the popup.
void RecordingTipPopup::Show(const std::string& style, const std::u16string& text, const std::u16string& title,
                             wvh::WVHObj* attention, const wvh::WVHPopupCallback& callback,
                             const math::Vec2& where, float width, bool undimmed) {
    m_calls->push_back("Show " + style + "|" + Utf8(text) + "|" + Utf8(title) + "|" +
                       (attention ? attention->GetDataName() : std::string("none")));
    m_attention = attention;
    m_callback = callback;
    position = where;
    textWidth = width;
    noDarkening = undimmed;
}

void RecordingTipPopup::Open() {
    m_calls->push_back("Open");
    m_open = true;
}

// The flag drops before the callback runs, so a callback that closes again returns at once and
// each opening is answered at most once.
void RecordingTipPopup::Close() {
    if (!m_open) return;
    m_calls->push_back("Close");
    m_open = false;
    m_callback.Call(14, nullptr);
}

void HintLevel::MakeTipPopup() {
    m_TipPopup.reset();
    m_TipPopup = wvh::WVHConfig::Instance().CreateTipPopup(this);
}

// Takes ownership, so pass a freshly allocated mode. With null the queue gets no entry and the
// current mode is null.
void HintLevel::UseMode(wvh::WVHLevelMode* mode) {
    DeleteModes();
    if (mode) m_ModeQueue.emplace_back(mode);
    m_CurrentMode = mode;
}

void HintTest::SetUp() {
    SpriteTest::SetUp();
    WriteFile(wvh::WVHPropData::kFileName, kProps);
    WriteFile(wvh::WVHPropStateData::kFileName, kPropStates);
    WriteFile(wvh::WVHActorData::kFileName, kActors);
    WriteFile(wvh::WVHDecoData::kFileName, kDecos);
    WriteFile(wvh::WVHItemData::kFileName, kItems);
    WriteFile(wvh::WVHTutorialPopupData::kFileName, kTips);
    wvh::WVHPropData::Instance().Load();
    wvh::WVHPropStateData::Instance().Load();
    wvh::WVHActorData::Instance().Load();
    wvh::WVHDecoData::Instance().Load();
    wvh::WVHItemData::Instance().Load();
    wvh::WVHTutorialPopupData::Instance().Load();
    Gfx().AddPicture("ui_img/hints/arrow_move_down.png", 128, 32);
    ui::SpriteSet::GetInstance().AddSet(WriteFile("ui_img/hints/sprites.lua", kArrowSprites), true);
    lang::StrMan::Instance().Clear();

    // The registries outlive a single test, so what an earlier one left is cleared first.
    wvh::WVHSaveData::Instance().Clear();
    WriteFile("save/keep", "");
    host = std::make_unique<savetest::TestHost>(Folder().File("save"));
    store = std::make_unique<wvh::WVHGameRMS>(*host);
    save::GameRMS::SetInstance(store.get());
    store->Load();
    AddProfile("Ann");
    ASSERT_TRUE(store->GetHints());

    g_calls = &calls;
    wvh::WVHConfig::SetFrameworkTipPopupMaker(&MakeRecordingTip);
    level = std::make_unique<HintLevel>();
}

// The level goes first, while the call list and the store it may use still exist. The store is
// unregistered before it is destroyed, so the global instance never dangles.
void HintTest::TearDown() {
    level.reset();
    wvh::WVHConfig::SetFrameworkTipPopupMaker(nullptr);
    g_calls = nullptr;
    g_lastTip = nullptr;
    save::GameRMS::SetInstance(nullptr);
    store.reset();
    wvh::WVHSaveData::Instance().Clear();
    lang::StrMan::Instance().Clear();
    SpriteTest::TearDown();
}

// The level owns the object; the returned pointer is borrowed. A refused tile is reported as a
// failure, yet the object is still added.
wvh::WVHObj* HintTest::Make(const std::string& kind, const std::string& name, int32_t x, int32_t y) {
    std::unique_ptr<wvh::WVHObj> made = wvh::WVHObj::CreateFromName(kind, level.get(), name);
    wvh::WVHObj* object = made.get();
    EXPECT_NE(object, nullptr) << kind << " " << name;
    if (!object) return nullptr;
    EXPECT_TRUE(object->SetTilePosition(x, y)) << name;
    level->AddObject(std::move(made));
    return object;
}

// Answers null when making failed or the object is not a prop, so callers check it.
wvh::WVHProp* HintTest::Prop(const std::string& name, int32_t x, int32_t y) {
    return dynamic_cast<wvh::WVHProp*>(Make("PROP", name, x, y));
}

wvh::WVHController& HintTest::Controller() { return *wvh::WVHController::Of(level.get()); }

RecordingTipPopup* HintTest::Tip() const { return g_lastTip; }

// A failed assertion leaves only this helper, not the calling test.
void HintTest::AddProfile(const std::string& name) { ASSERT_TRUE(store->AddProfile(name, "", "")) << name; }

// Clearing first drops the texts of an earlier call.
void HintTest::UseTexts(const std::vector<std::pair<std::string, std::string>>& texts) {
    bcolpack::TableWriter table;
    for (const auto& [key, text] : texts) table.AddRecord(util::Utf8ToWide(key), util::Utf8ToWide(text));
    lang::StrMan::Instance().Clear();
    ASSERT_TRUE(lang::StrMan::Instance().AddLangBin(WriteFile("english.bin", table.GetBytes())));
}

}  // namespace hinttest
