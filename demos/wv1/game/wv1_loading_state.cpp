/*
 * Drives the loading screen each frame and, when the base state finishes loading, fills the caches
 * and tables ahead of play. A tick first reports on the current boot page, then keeps the tip text
 * changing, and only then hands the frame to the base state. Progress leaves as step names through
 * one optional listener, so each report path checks that it is set. Several steps are sent again
 * on every frame their condition holds, so a listener has to cope with repeats.
 */
#include "demos/wv1/game/wv1_loading_state.h"

#include <cmath>
#include <utility>
#include <vector>

#include "engine/anim/bones/biped_animation_set.h"
#include "engine/anim/bones/vanim_cache.h"
#include "engine/core/math/random.h"
#include "engine/core/script/load_progress.h"
#include "engine/core/strings/format.h"
#include "engine/cutscene/boot/boot_loader_video.h"
#include "engine/cutscene/video/video.h"
#include "engine/gameflow/boot/boot_loader.h"
#include "engine/gameflow/boot/boot_loader_state.h"
#include "engine/gameflow/boot/boot_loader_theora.h"
#include "engine/gameflow/flow/game_flow_manager.h"
#include "engine/graphics/video/theora_stream.h"
#include "engine/ui/video/ui_movie_widget.h"
#include "engine/ui/widget/widget.h"
#include "wvh/data/cutscene_tables.h"
#include "wvh/data/framework_tables.h"
#include "wvh/ui/popups/wvh_popup.h"

namespace wv1 {

WV1LoadingState::WV1LoadingState(camera::AbstractCamera* camera, const std::string& /*text*/, StepListener onStep)
    : DownloadLoadingState(camera), m_onStep(std::move(onStep)) {
    m_tipShown = ShowLoadingTip();
}

std::string WV1LoadingState::TipKey(int32_t number) { return util::Format(kTipKeyFormat, number); }

// Looks the panel and its text widget up afresh on each call and returns false if either is
// absent, which lets callers simply try again later.
bool WV1LoadingState::ShowLoadingTip() {
    const std::vector<ui::UIWidget*> panels = GetPanels();
    if (panels.empty() || !panels.front()) return false;
    ui::UIWidget* tip = panels.front()->FindChild(kTipWidget);
    if (!tip) return false;
    tip->SetText(TipKey(math::Random::Instance().RangeInt(1, kTipCount)));
    return true;
}

bool WV1LoadingState::Tick(float dt) {
    const gameflow::BootLoader* boot = GetBootLoader();
    const gameflow::BootLoaderState* page = boot ? boot->GetCurrentPage() : nullptr;
    if (page && page->GetAlpha() >= 1.0f && m_onStep) m_onStep("boot");
    ReportBootClip(page);
    ReportBootScene(page);

    // A panel that was not there at construction gets its first tip now.
    if (!m_tipShown) m_tipShown = ShowLoadingTip();
    m_tipTimer -= dt;
    // The timer restarts at the full interval and drops the overshoot: with 0.01 left and a dt of
    // 0.05 it reaches -0.04, then becomes 4.0, not 3.96.
    if (m_tipTimer < 0.0f) {
        m_tipTimer = kTipSeconds;
        ShowLoadingTip();
    }
    return DownloadLoadingState::Tick(dt);
}

void WV1LoadingState::FinishLoading() {
    // Runs before the base's end of loading, so the caches and tables are already filled when that
    // step begins.
    PreloadAll();
    DownloadLoadingState::FinishLoading();
}

void WV1LoadingState::PreloadAll() {
    bones::VAnimCache::Instance();
    bones::BipedAnimationSet::Instance();
    PreloadTables();
    wvh::PreloadPopupPanels();
}

void WV1LoadingState::PreloadTables() {
    // The progress reports go to this screen's bar for the length of the preload, then back
    // to whoever had them.
    const script::LoadProgress::Callback previous = script::LoadProgress::GetCallback();
    // The user pointer is saved along with the callback because the two are registered as a pair
    // and have to be restored together.
    void* previousUser = script::LoadProgress::GetUser();
    const bool entriesWereOn = script::LoadProgress::IsEntryProgressOn();
    // The hook holds a raw pointer to this screen, so every path out of this function must reach
    // the restore below.
    script::LoadProgress::SetCallback(&LoadingState::OnLoadingHook, this);
    script::LoadProgress::SetEntryProgressOn(true);
    wvh::PreloadFrameworkTables();
    // Read afresh even when something asked for them before.
    wvh::WVHCutsceneTriggerData::Instance().Load();
    wvh::WVHCutsceneData::Instance().Load();
    script::LoadProgress::SetEntryProgressOn(entriesWereOn);
    script::LoadProgress::SetCallback(previous, previousUser);
}

void WV1LoadingState::SetupDone() {
    DownloadLoadingState::SetupDone();
    if (m_onStep) m_onStep("loading");
}

bool WV1LoadingState::Render() {
    if (!GetBootLoader() && GetStage() >= kStageAssets) ReportLoadingMovie();
    return DownloadLoadingState::Render();
}

void WV1LoadingState::ReportBootClip(const gameflow::BootLoaderState* page) {
    // A cast of a null page gives null, so having no page and having a page of another kind both
    // end at the same check.
    const auto* clipPage = dynamic_cast<const gameflow::BootLoaderTheora*>(page);
    const graphics::TheoraStream* clip = clipPage ? clipPage->GetStream() : nullptr;
    if (!m_onStep || !clip) return;
    // The two tests are independent: a frame past both marks reports both names.
    if (clip->GetLastTime() >= kBootClipSeconds) m_onStep("boot_clip");
    if (clip->GetLastTime() >= kBootClipLaterSeconds) m_onStep("boot_clip_later");
}

void WV1LoadingState::ReportBootScene(const gameflow::BootLoaderState* page) {
    const auto* scenePage = dynamic_cast<const gameflow::BootLoaderVideo*>(page);
    const cutscene::Video* scene = scenePage ? scenePage->GetVideo() : nullptr;
    if (!m_onStep || !scene) return;
    if (scene->GetTime() >= kBootSceneSeconds) m_onStep("boot_scene");
    if (scene->GetTime() >= kBootSceneLaterSeconds) m_onStep("boot_scene_later");
}

void WV1LoadingState::ReportLoadingMovie() {
    // Without a listener the panel stays null, and so does the clip; the early return below
    // therefore also guards the unchecked m_onStep calls.
    ui::UIWidget* panel = m_onStep ? GetLoadingPanel() : nullptr;
    auto* movie = panel ? dynamic_cast<ui::UIMovieWidget*>(panel->FindChild(kMovieWidget)) : nullptr;
    const graphics::TheoraStream* clip = movie ? movie->GetClip() : nullptr;
    if (!clip) return;
    // A negative mark means no clip time has been taken yet. Once set, the mark stays put, and
    // later frames measure their distance from it.
    if (m_movieShotAt < 0.0f) {
        m_movieShotAt = clip->GetLastTime();
        m_onStep("loading_movie");
    } else if (std::fabs(clip->GetLastTime() - m_movieShotAt) >= kLoadingMovieSeconds) {
        // Either way round: the clip may have looped meanwhile.
        m_onStep("loading_movie_later");
    }
}

}  // namespace wv1
