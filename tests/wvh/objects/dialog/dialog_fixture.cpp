#include "tests/wvh/objects/dialog/dialog_fixture.h"

#include "engine/text/localization/strman.h"
#include "tests/wvh/objects/actions/test_actions.h"
#include "tools/bcolpack/table_writer.h"
#include "wvh/objects/prop/wvh_prop.h"

namespace dialogtest {

std::unique_ptr<wvh::WVHDialogBubble> TalkingActor::MakeDialogBubble() {
    auto bubble = std::make_unique<testsupport::RecordingDialogBubble>();
    lastDialog = bubble.get();
    return bubble;
}

wvh::Made<wvh::WVHFloaterBase> FloaterConfig::CreateFloater() {
    auto made = std::make_unique<testsupport::RecordingFloater>();
    lastFloater = made.get();
    return made;
}

// The base class gets the call first, then one line is kept for it. A tip "intro" with checkShown
// true and nothing else is kept as "intro|1|0|none"; user data or a callback appends "|with
// callback".
void TipLevel::TriggerTipPopup(const std::string& tip, bool checkShown, wvh::WVHObj* target, void* userData,
                               TipCallback callback, wvh::WVHObj* context) {
    StandInLevel::TriggerTipPopup(tip, checkShown, target, userData, callback, context);
    tipCalls.push_back(tip + "|" + std::to_string(checkShown) + "|" + (target ? target->GetDataName() : std::string("0")) + "|" +
                       (context ? context->GetDataName() : std::string("none")) +
                       (userData || callback ? "|with callback" : ""));
}

void HeartGroup::SetBubble(std::unique_ptr<wvh::WVHBubbleBase> bubble, bool keep) {
    // The bubble comes in by value, so one that is refused because of keep is deleted on return.
    // Otherwise the assignment deletes the old bubble, and a null argument leaves the group
    // without one.
    if (keep && m_Bubble) return;
    m_Bubble = std::move(bubble);
}

void DialogTest::SetUp() {
    bcolpack::TableWriter table;
    table.AddRecord(u"HELLO", u"Hello there");
    table.AddRecord(u"COINS", u"Coins!");
    ASSERT_TRUE(lang::StrMan::Instance().AddLangBin(dir.Write("english.bin", table.GetBytes())));

    level.SetController(&controller);
    level.SetHUD(&hud);
    controller.groups.push_back(&group);
    actiontest::RegisterTestActions();
    actiontest::Journal().clear();

    // The actor has no Actors record: Init refuses it, but only after it has taken its
    // data name and made its floating-text display through the installed factory.
    wvh::WVHConfig::SetInstance(&config);
    auto ownedHero = std::make_unique<TalkingActor>(&level);
    hero = ownedHero.get();
    hero->SetTypeName("ACTOR");
    EXPECT_FALSE(hero->Init("dialog_hero"));
    wvh::WVHConfig::SetInstance(nullptr);
    ASSERT_NE(config.lastFloater, nullptr);
    level.AddObject(std::move(ownedHero));
}

// The string table is a singleton, so its texts would otherwise carry over into the next test.
void DialogTest::TearDown() { lang::StrMan::Instance().Clear(); }

void DialogTest::Run(const std::string& actions, wvh::WVHProp* prop) {
    hero->AddActions(actions, prop, "test");
    // The frame of no time lets the queued set start, so a test can check its effect right after
    // Run without using up any time-out.
    hero->Tick(0.0f);
}

std::string DialogTest::Current() const {
    const wvh::WVHAction* action = hero->GetCurrentAction();
    return action ? action->GetKeyword().name : std::string();
}

wvh::WVHProp* DialogTest::AddProp(const std::string& name) {
    auto ownedProp = std::make_unique<wvh::WVHProp>(&level);
    auto* prop = ownedProp.get();
    prop->SetTypeName("PROP");
    // The qualified call runs the base class's Init directly and passes by any override in
    // WVHProp.
    prop->WVHObj::Init(name);
    level.AddObject(std::move(ownedProp));
    return prop;
}

}  // namespace dialogtest
