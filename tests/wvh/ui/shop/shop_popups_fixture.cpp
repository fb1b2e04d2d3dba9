#include "tests/wvh/ui/shop/shop_popups_fixture.h"

#include "engine/audio/audio.h"
#include "engine/audio/manager/audio_manager.h"
#include "engine/gameflow/popup/ui_popup.h"
#include "engine/ui/sprite/sprite_set.h"
#include "tests/support/audio/listed_audio_data.h"
#include "tests/support/audio/quiet_wav.h"
#include "wvh/data/wvh_config.h"
#include "wvh/ui/hud/wvh_game_ui.h"

namespace shoppopuptest {

// The data pointer is the HandlerCalls that made the callback, so that object must stay in place
// while a popup can still call it. Whether the popup is open is noted at the call itself, because
// it may close afterwards; without a popup set it is false.
bool HandlerCalls::Record(void* data, int32_t eventId, ui::UIWidget* widget) {
    auto* self = static_cast<HandlerCalls*>(data);
    self->calls.push_back({eventId, widget, self->popup && self->popup->GetPopup()});
    return true;
}

wvh::Made<wvh::WVHUpgradeUI> ShopConfig::CreateUpgradeUI(wvh::WVHLevelBase* level) {
    return std::make_unique<CountingShop>(dynamic_cast<wvh::WVHLevel*>(level));
}

void ShopPopupsTest::SetUp() {
    // The level's HUD is made as the fixture's level is constructed, before this suite's
    // factory is installed: shop popups made through makers an earlier suite left connected
    // would ask for their panels before the tests have written them.
    wvh::WVHConfig::SetFrameworkUpgradeUIMaker(nullptr);
    wvh::WVHConfig::SetFrameworkUpgradeItemUIMaker(nullptr);
    wvh::WVHConfig::SetFrameworkMenuSelectUIMaker(nullptr);
    wvh::WVHConfig::SetFrameworkPropMenuUIMaker(nullptr);
    wvh::WVHConfig::SetFrameworkProfileUIMaker(nullptr);
    HudLevelTest::SetUp();
    wvh::WVHConfig::SetInstance(&m_shopConfig);
    // Drops profiles left in the process-wide list by earlier tests, before the new store loads.
    wvh::WVHSaveData::Instance().Clear();
    WriteFile("save/keep", "");
    m_host = std::make_unique<savetest::TestHost>(Folder().File("save"));
    m_store = std::make_unique<wvh::WVHGameRMS>(*m_host);
    // The instance is a plain pointer to a store this fixture owns, so it has to be reset before
    // the store is destroyed.
    save::GameRMS::SetInstance(m_store.get());
    m_store->Load();

    WriteFile("sounds/product_upgrade.wav", testsupport::QuietWav(0.5f));
    // The name has to match the one listed for the audio manager below.
    WriteFile("sounds/soundbank.lua",
              "SoundBank = { { Name = \"product_upgrade\", Filename = \"sounds/product_upgrade.wav\" } }\n");
    audio::Audio::Instance().Init("sounds/soundbank.lua", false);
    // Reports focus at all times, so the result does not depend on a window.
    audio::AudioManager::Instance().SetFocusQuery([] { return true; });
    ASSERT_TRUE(audio::AudioManager::Instance().Load(
        new testsupport::ListedAudioData({.sounds = {"product_upgrade"}}), true, false));

    // The popup manager's one-button prompt.
    WritePanel("prompt", "Prompt",
               "{ Name = \"namebox\", Pos = { 0.3, 0.3 }, Size = { 0.4, 0.05 } },\n"
               "{ Name = \"messagebox\", Pos = { 0.3, 0.4 }, Size = { 0.4, 0.1 } },\n"
               "{ Name = \"btn_ok\", Pos = { 0.45, 0.6 }, Size = { 0.1, 0.05 } },");
}

void ShopPopupsTest::TearDown() {
    audio::AudioManager::Instance().Unload();
    audio::AudioManager::Instance().SetFocusQuery(nullptr);
    audio::Audio::Instance().Free();
    HudLevelTest::TearDown();
    // Cleared before the reset, so the instance never points to a destroyed store.
    save::GameRMS::SetInstance(nullptr);
    m_store.reset();
    wvh::WVHSaveData::Instance().Clear();
}

// Each call writes sprites.lua afresh with only the names given.
void ShopPopupsTest::AddSprites(std::initializer_list<const char*> names) {
    std::string entries;
    for (const char* name : names) {
        const std::string file = std::string("ui_img/") + name + ".png";
        Gfx().AddPicture(file, 16, 16);
        entries += std::string("{ Name = \"") + name + "\", ImageFile = \"" + file + "\", SpriteC = 1 },\n";
    }
    WriteFile("sprites.lua", "Sprites = {\n" + entries + "}\n");
    ui::SpriteSet::GetInstance().AddSet("sprites.lua", true);
}

// A failed assertion returns from this helper only; the calling test carries on.
void ShopPopupsTest::AddProfile(const std::string& name, const std::string& picture, int32_t difficulty) {
    ASSERT_TRUE(m_store->AddProfile(name, "", ""));
    wvh::WVHProfile* profile = List().GetCurrentProfile();
    ASSERT_NE(profile, nullptr);
    profile->m_ProfileImage = picture;
    profile->SetDifficulty(difficulty);
}

void ShopPopupsTest::Frame() {
    Popups().Tick(0.05f);
    UI().Tick(0.05f);
}

// Null without a level, with a HUD of another type, or with a shop that is not the counting one.
CountingShop* ShopPopupsTest::Shop() const {
    const auto* hud = m_Level ? dynamic_cast<const wvh::WVHGameUI*>(m_Level->GetHUD()) : nullptr;
    return hud ? dynamic_cast<CountingShop*>(hud->GetUpgradeShop()) : nullptr;
}

ui::UIWidget* ShopPopupsTest::Widget(const wvh::WVHPopup& popup, const std::string& name) {
    return popup.GetPopup() ? popup.GetPopup()->GetWidget(name) : nullptr;
}

}  // namespace shoppopuptest
