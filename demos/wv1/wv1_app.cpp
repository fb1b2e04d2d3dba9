#include "demos/wv1/wv1_app.h"

#include <algorithm>
#include <cctype>
#include <cstdlib>
#include <memory>
#include <utility>

#include "demos/wv1/devtools/wv1_devtools.h"
#include "demos/wv1/wv1_progress.h"
#include "demos/wv1/audio/wv1_audio_data.h"
#include "demos/wv1/game/wv1_achievements.h"
#include "demos/wv1/game/wv1_game_settings.h"
#include "demos/wv1/game/wv1_loading_state.h"
#include "engine/core/files/file_list.h"
#include "engine/core/time/clock.h"
#include "engine/core/log/logger.h"
#include "engine/core/math/screen_metrics.h"
#include "engine/core/save/game_rms.h"
#include "engine/core/script/load_progress.h"
#include "engine/core/vfs/vfs.h"
#include "engine/gameflow/flow/game_flow_manager.h"
#include "engine/gameflow/loading/loading_state.h"
#include "engine/graphics/window/window_handler.h"
#include "engine/text/fonts/font_manager.h"
#include "engine/text/fonts/freetype_font.h"
#include "engine/gameflow/console/console.h"
#include "engine/graphics/builders/quad_builders.h"
#include "engine/graphics/graphics.h"
#include "engine/graphics/targets/image_cache.h"
#include "engine/text/localization/game_script.h"
#include "engine/text/localization/strman.h"
#include "engine/ui/input/keyboard.h"
#include "engine/ui/input/mouse.h"
#include "engine/anim/vfx/system/vfx_system.h"
#include "engine/core/res/res_man.h"
#include "engine/ui/manager/ui_manager.h"
#include "engine/ui/sprite/sprite_set.h"
#include "engine/ui/widget/widget.h"
#include "engine/web/links/link_settings.h"

namespace wv1 {

namespace {

constexpr const char* kSaveFilePrefix = "mabelsthimbles";
constexpr const char* kGameScreenPanel = "ui/gamescreen.ui";
constexpr const char* kPlayfieldColumn = "panel";
constexpr const char* kNarrowTag = "tablet";
// The play field's size in its own units.
constexpr float kPlayfieldWidth = 2048.0f;
constexpr float kPlayfieldHeight = 1536.0f;
constexpr const char* kAdPanel = "ui/addisplay.ui";
constexpr const char* kLoadingPanel = "loading";
// The start-up progress's count before the loading screen takes over.
constexpr int32_t kStartupProgressTotal = 150;
// The mouse's thresholds: long press within 0.05 screen units for 0.5 s, double clicks
// within 0.2 s.
constexpr float kLongPressRadius = 0.05f;
constexpr float kLongPressDelay = 0.5f;
constexpr float kDoubleClickTime = 0.2f;
constexpr int32_t kLoadingUnits = 37;
// Wider than this ratio of width to height is the wide setup.
constexpr float kWideRatio = 1.5f;

}  // namespace

WV1App::WV1App(std::unique_ptr<graphics::WindowHandler> handler, const std::string& name, const std::string& logPath)
    : gameflow::GameApp(std::move(handler), name, logPath) {
    SetLogicalSize(math::kDefaultScreenWidth, math::kDefaultScreenHeight);
    const char* developer = std::getenv(kDeveloperVariable);
    m_developer = developer && std::string(developer) == "1";
}

WV1App::~WV1App() = default;

void WV1App::OnInitFonts() {
    // The Windows faces the data names, on the DejaVu fonts of the system font folder.
    fonts::FreetypeFont::AddFaceAlias("consola", "dejavu/DejaVuSansMono");
    fonts::FreetypeFont::AddFaceAlias("verdana", "dejavu/DejaVuSans");
    fonts::FreetypeFont::AddFaceAlias("arial", "dejavu/DejaVuSans");
    fonts::FontManager& fonts = fonts::FontManager::Instance();
    fonts.Init("consola", 12, 12);
    // The language's font set from the fonts file ("title" and "text" among them): the saved
    // language, else the default.
    const save::GameRMS* store = GetSaveStore();
    const std::string saved = store ? store->GetLanguage() : std::string();
    lang::GameScript::Instance().SetupLanguage(saved.empty() ? GetDefaultLanguage() : saved, "");
    LOG_INIT << "Font manager initialized";
}

void WV1App::InitGame() {
    gameflow::GameFlowManager& flow = gameflow::GameFlowManager::Instance();
    WV_ASSERT(GetCamera() && "No valid camera found");
    flow.SetCamera(GetCamera());
    // The audio manager owns the sound content and starts its start music once the bank is
    // cached.
    StartAudio(std::make_unique<wv1::WV1AudioData>(), true);
    if (IsWindowClosing()) return;

    // The loading screen counts its own units from here: the application's loading frames
    // stop.
    SetLoadingProgress(GetLoadingProgressCount() * 1000 / kStartupProgressTotal, kStartupProgressTotal);
    script::LoadProgress::SetCallback(nullptr, nullptr);
    math::SetScreenSize(static_cast<float>(GetLogicalWidth()), static_cast<float>(GetLogicalHeight()));
    ReloadPlayspace();

    // The dialogs come first: the start-up warnings may ask their question while the
    // loading screen shows.
    wv1::SetupDialogs();
    flow.AddTransitionState(wv1::kLoadingState,
                            std::make_unique<wv1::WV1LoadingState>(GetCamera(), "version", StepForwarder()));
    SetPixelSnapping(false);
    m_initialized = true;
    // Read for the configuration's completeness; the game keeps no download manifest.
    (void)GetConfigBool("DisableManifest", false);
    if (DeveloperMode()) wv1::devtools::Install();
    if (auto* loading = dynamic_cast<gameflow::LoadingState*>(flow.FindState(wv1::kLoadingState))) {
        ui::UIManager::GetInstance().SetLoadingHook(&gameflow::LoadingState::OnLoadingHook, loading);
    }
    flow.StartTransition(wv1::kScreenTransition, wv1::kLoadingState, "");
    if (ui::UIWidget* ads = ui::UIManager::GetInstance().AddPanel(kAdPanel)) ads->Hide();
}

wv1::StepListener WV1App::StepForwarder() {
    return [this](const std::string& step) {
        if (m_onStep) m_onStep(step);
    };
}

bool WV1App::IsWindowClosing() const {
    const graphics::WindowHandler* handler = GetWindowHandler();
    return handler && handler->IsQuitting();
}

void WV1App::CheckAppWarnings() {
    gameflow::GameApp::CheckAppWarnings();
    PrepareStates();
}

void WV1App::PrepareStates() {
    SetLoadingProgressBound(kLoadingUnits);
    input::Mouse& mouse = input::Mouse::GetInstance();
    mouse.m_longPressRadius = kLongPressRadius;
    mouse.m_longPressDelay = kLongPressDelay;
    mouse.m_doubleClickTime = kDoubleClickTime;
    RegisterStates();
}

void WV1App::RegisterStates() {
    if (IsWindowClosing()) return;
    res::ResMan::Instance().FreeUnused(true);
    // The screens' panels load their images at once: the menu's scene and the rich texts'
    // pictures take their sizes from the images as they are set up.
    wv1::RegisterStates(GetCamera(), StepForwarder());
    SetSettings(CreateSettings());
    if (GetSettings()) GetSettings()->LoadDialogs();
    if (IsWindowClosing()) return;
    SetupMainMenu();
    int32_t major = 1;
    int32_t minor = 0;
    names::ParseVersion(kVersionText, major, minor);
    SetVersion(major, minor);

    SetLoadingProgress(GetLoadingProgressBound(), 0);
    // The loading's worker is done: the log and the input go back to the main thread only.
    util::Logger::Instance().EnableLock(false);
    input::Keyboard::GetInstance().SetThreadSafe(false);
    input::Mouse::GetInstance().SetThreadSafe(false);
    SetLoadingFramesOff(true);
    m_initialized = true;
    script::LoadProgress::SetCallback(nullptr, nullptr);

    if (ui::UIWidget* loading = ui::UIManager::GetInstance().GetPanel(kLoadingPanel)) loading->UnloadImages();
    res::ResMan::Instance().FreeUnused(true);
    vfx::VFXSystem::Instance().PreloadVideos();
    gameflow::GameFlowManager::Instance().TransitionToState(wv1::kMainMenuState, 0.0f);
}

void WV1App::EnableInputLocks() {
    util::Logger::Instance().EnableLock(true);
    input::Keyboard::GetInstance().SetThreadSafe(true);
    input::Mouse::GetInstance().SetThreadSafe(true);
}

std::unique_ptr<gameflow::UIState> WV1App::CreatePlainState(camera::AbstractCamera* camera) {
    return std::make_unique<gameflow::UIState>(camera, std::string());
}

void WV1App::ParseVersion(const std::string& text, int32_t& major, int32_t& minor) {
    major = 1;
    minor = 0;
    const size_t dot = text.find('.');
    const std::string first = text.substr(0, dot);
    const std::string second = dot == std::string::npos ? std::string() : text.substr(dot + 1, text.find('.', dot + 1) - dot - 1);
    const auto isNumber = [](const std::string& part) {
        return !part.empty() && std::all_of(part.begin(), part.end(), [](unsigned char c) { return std::isdigit(c); });
    };
    if (isNumber(first)) major = std::atoi(first.c_str());
    if (isNumber(second)) minor = std::atoi(second.c_str());
}

void WV1App::SetupMainMenu() { ui::UIWidget::SetUnloadWhenHidden(true); }

bool WV1App::Tick() {
    if (!m_initialized) return false;
    if (GetAchievements()) GetAchievements()->Tick(util::Clock::Instance().GetDt());
    const bool ticked = gameflow::GameApp::Tick();
    wv1::LogDialogsClosed();
    return ticked;
}

bool WV1App::Shutdown() {
    wv1::devtools::Shutdown();
    return gameflow::GameApp::Shutdown();
}

void WV1App::SetVersion(int32_t, int32_t) {
    ui::UIManager& manager = ui::UIManager::GetInstance();
    for (const char* name : {"main_menu", "settings", "credits"}) {
        ui::UIWidget* panel = manager.GetPanel(name);
        ui::UIWidget* version = panel ? panel->FindChild("version") : nullptr;
        if (!version) continue;
        version->SetText(std::string());
        version->Hide();
    }
}

void WV1App::LoadConfig(const std::string& fileName) {
    gameflow::GameApp::LoadConfig(fileName);
    m_partner = GetConfigString("partner", "");
    web::SetLinkPartner(m_partner);
}

void WV1App::OnDeviceRecreated() {
    LOG_COMMENT << "Restoring caches...";
    size_t restored = 0;
    const graphics::Graphics* renderer = graphics::Graphics::Instance();
    if (graphics::ImageCachePool* pool = renderer ? renderer->GetRenderCachePool() : nullptr) {
        for (const auto* list : {&pool->GetUsed(), &pool->GetFree()}) {
            for (const std::unique_ptr<graphics::ImageCache>& target : *list) {
                target->RestoreBuffer();
                ++restored;
            }
        }
    }
    LOG_COMMENT << "Restored " << restored << " caches";
}

void WV1App::InitInput() {
    SetPixelSnapping(false);
    ui::SpriteSet::GetInstance().SetLoadOnDemand(true);
}

void WV1App::SetupConsole() {
    console::Console& console = console::Console::Instance();
    console.SetDisabled(true);
    console.SetEcho(false);
}

std::string WV1App::SaveFileNameFor(const std::string& saveBaseName) {
    if (saveBaseName.empty()) return std::string(kSaveFilePrefix) + ".rms";
    return std::string(kSaveFilePrefix) + "_" + saveBaseName + ".rms";
}

bool WV1App::IsWideSetup(int32_t logicalWidth, int32_t logicalHeight) {
    return logicalHeight > 0 && static_cast<float>(logicalWidth) / static_cast<float>(logicalHeight) > kWideRatio;
}

void WV1App::ReloadPlayspace() {
    const bool wide = IsWideSetup(GetLogicalWidth(), GetLogicalHeight());
    LOG_LOAD << "Using " << (wide ? "16:x" : "4:3") << " setup.";
    ui::UIManager& manager = ui::UIManager::GetInstance();
    manager.ClearPlatformTags();
    if (!wide) manager.AddPlatformTag(kNarrowTag);

    // The running level's HUD may hold the panel already: it stays. A panel loaded only to
    // be measured goes again.
    const bool loaded = manager.GetPanelByFile(kGameScreenPanel) != nullptr;
    ui::UIWidget* panel = manager.AddPanelEx(kGameScreenPanel);
    const ui::UIWidget* column = panel ? panel->FindChild(kPlayfieldColumn) : nullptr;
    const float columnWidth = column ? column->GetSize().x : 0.0f;
    if (panel && !loaded) manager.RemovePanel(panel, true);
    if (!column) {
        LOG_ERROR << "Can't find gamescreen UI to discover render offsets?";
        return;
    }
    // Before the window opens its client area is the logical size.
    const graphics::WindowHandler* handler = GetWindowHandler();
    const int32_t width = handler && handler->GetWindowWidth() > 0 ? handler->GetWindowWidth() : GetLogicalWidth();
    const int32_t height = handler && handler->GetWindowHeight() > 0 ? handler->GetWindowHeight() : GetLogicalHeight();
    // A column as wide as the window leaves no play field: the old placement stays.
    if (width <= 0 || height <= 0 || columnWidth >= 1.0f) return;
    const Playfield field =
        PlacePlayfield(wide, static_cast<float>(width), static_cast<float>(height), columnWidth, GetLogicalHeight());
    m_renderScale = field.renderScale;
    m_renderOffset = field.renderOffset;
    // The level lays its grid out in screen fractions: the play field takes the part of the
    // window's width beside the column.
    m_playfieldZoom = m_renderScale * kPlayfieldWidth / static_cast<float>(width);
}

WV1App::Playfield WV1App::PlacePlayfield(bool wide, float width, float height, float column, int32_t logicalHeight) {
    Playfield field;
    if (wide) {
        field.renderScale = (width - width * column) / kPlayfieldWidth;
        field.renderOffset.x = -(column * width / field.renderScale) / width;
        field.renderOffset.y = (kPlayfieldHeight - height / field.renderScale) * 0.5f / height;
    } else {
        field.renderScale = width / kPlayfieldWidth;
        field.renderOffset.y =
            (kPlayfieldHeight - static_cast<float>(logicalHeight) / field.renderScale) * 0.75f / height;
    }
    return field;
}

std::unique_ptr<save::GameRMS> WV1App::CreateSaveStore() { return std::make_unique<wv1::WV1GameRMS>(GetSaveHost()); }

namespace {

// Each award pop-up shown goes to the log: the process tests follow the awards.
void LogAwardShown(gameflow::AchievementInfo* record, void*, uint32_t) {
    if (record) LOG_COMMENT << "Achievement shown: " << record->name;
}

}  // namespace

std::unique_ptr<gameflow::Achievements> WV1App::CreateAchievements() {
    auto achievements = std::make_unique<wv1::WV1Achievements>();
    achievements->PopupEvent().Subscribe(achievements.get(), &LogAwardShown, 0);
    return achievements;
}

std::unique_ptr<gameflow::GameSettings> WV1App::CreateSettings() { return std::make_unique<wv1::WV1GameSettings>(); }

void WV1App::MountArchives() {
    util::FileList archives;
    archives.Scan("*.arc");
    vfs::VFS& files = vfs::VFS::Instance();
    for (int i = 0; i < archives.GetCount(); ++i) {
        const std::string name = archives.GetFileName(i);
        if (!files.HasArchive(name)) files.AddArchive(name, false);  // a reload keeps what is mounted
    }
    // The vertex-animation cache reads its pack with the renderer's textures: the loading
    // screen makes it once the device exists.
    lang::StrMan::Instance().Reload();
}

}  // namespace wv1
