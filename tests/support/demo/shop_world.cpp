#include "tests/support/demo/shop_world.h"

#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <system_error>

#include "demos/wv1/wv1_config.h"
#include "engine/anim/bones/vanim_cache.h"
#include "engine/anim/vfx/system/vfx_system.h"
#include "engine/gameflow/popup/ui_popup_manager.h"
#include "engine/graphics/graphics.h"
#include "engine/ui/manager/ui_manager.h"
#include "engine/ui/sprite/sprite_set.h"
#include "engine/ui/widget/widget_host.h"
#include "tests/support/wvh/ui_makers.h"
#include "wvh/data/framework_tables.h"
#include "wvh/data/wvh_config.h"
#include "wvh/objects/prop/logics/wvh_prop_logic_factory.h"
#include "wvh/objects/wvh_util.h"

namespace demorun {

namespace {

constexpr const char* kSpriteSets[] = {"ui_img/actors/sprites.lua", "ui_img/props/sprites.lua",
                                       "ui_img/hud/sprites.lua"};

}  // namespace

ShopWorld::ShopWorld() {
    wvh::ReloadFrameworkTables();
    wv1::WV1Config::Install();
    // The game's prop logics join the framework's when the first prop asks for one.
    wvh::WVHPropLogicFactory::Reset();
    // The game's panels are made by the UI manager, whatever host another user left current;
    // panels that failed to load before are tried again.
    ui::WidgetHost::SetCurrent(&ui::UIManager::GetInstance());
    ui::UIManager::GetInstance().ForgetInvalidPanels();
    bones::VAnimCache::Instance().Clear();
    if (!bones::VAnimCache::Instance().LoadMegaPak("vanim/mega.p2k", true)) m_problem = "no figures in vanim/mega.p2k";
    for (const char* set : kSpriteSets) ui::SpriteSet::GetInstance().AddSet(set, false);
    graphics::Graphics* graphics = graphics::Graphics::Instance();
    if (!graphics) return;
    graphics->ReloadShaders();
    m_font = std::make_unique<PropFont>(28);
    if (!m_font->Ok()) m_problem = "no font for the props' numbers";
}

ShopWorld::~ShopWorld() {
    m_font.reset();
    wvh::WVHUtil::ReleaseOutlineShader();
    if (graphics::Graphics* graphics = graphics::Graphics::Instance()) graphics->ReleaseShaders();
    ui::SpriteSet::GetInstance().Clear();
    bones::VAnimCache::Instance().Clear();
    // The effects and the panels the HUD loaded hold pictures of the resource manager. The
    // popups (the HUD's level-event popup among them) go with their panels.
    vfx::VFXSystem::Instance().Clear();
    gameflow::UIPopupManager::Instance().Clear();
    ui::UIManager::GetInstance().RemoveAllPanels();
    uitest::DisconnectUiMakers();
    wvh::WVHConfig::SetInstance(nullptr);
    wvh::WVHPropLogicFactory::Reset();
}

bool CopyDemoData(const std::string& demoData, const std::string& folder) {
    std::error_code error;
    std::filesystem::copy(demoData, folder,
                          std::filesystem::copy_options::recursive | std::filesystem::copy_options::overwrite_existing,
                          error);
    if (!error) return true;
    std::fprintf(stderr, "cannot copy the demo data to %s: %s\n", folder.c_str(), error.message().c_str());
    return false;
}

std::filesystem::path WorkInDemoDataCopy(const std::string& demoData, const std::string& prefix) {
    namespace fs = std::filesystem;
    static fs::path folder;
    if (!folder.empty()) return folder;
    const fs::path made = fs::temp_directory_path() / (prefix + std::to_string(getpid()));
    std::error_code error;
    fs::remove_all(made, error);
    fs::create_directories(made, error);
    if (error || !CopyDemoData(demoData, made.string()) || chdir(made.c_str()) != 0) return {};
    std::atexit([] {
        std::error_code ignored;
        fs::remove_all(folder, ignored);
    });
    folder = made;
    return folder;
}

}  // namespace demorun
