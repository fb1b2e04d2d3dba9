/*
 * Thin layer between the game and the developer tools. It hands the showcase screens to the flow
 * manager under their state names, passes install, view drawing and shutdown straight on to
 * DeveloperTools, and wraps two reporters in callables that the game can store and call without
 * knowing their classes.
 */
#include "demos/wv1/devtools/wv1_devtools.h"

#include <memory>

#include "demos/wv1/devtools/wv1_developer.h"
#include "demos/wv1/devtools/wv1_effects_page.h"
#include "demos/wv1/devtools/wv1_lists.h"
#include "demos/wv1/devtools/wv1_media_page.h"
#include "demos/wv1/devtools/wv1_play_report.h"
#include "demos/wv1/devtools/wv1_step_screenshots.h"
#include "demos/wv1/devtools/wv1_text_page.h"
#include "demos/wv1/devtools/wv1_widgets_page.h"
#include "engine/gameflow/flow/game_flow_manager.h"

namespace wv1::devtools {

// Each state goes to the flow manager as a unique_ptr. The Lists and Widgets pages are built
// without the listener, so onStep hears nothing from them.
void RegisterStates(camera::AbstractCamera* camera, const StepListener& onStep) {
    gameflow::GameFlowManager& flow = gameflow::GameFlowManager::Instance();
    flow.AddTransitionState(kListsState, std::make_unique<ListsState>(camera));
    flow.AddTransitionState(kTextPageState, std::make_unique<TextPageState>(camera, onStep));
    flow.AddTransitionState(kEffectsState, std::make_unique<EffectsPageState>(camera, onStep));
    flow.AddTransitionState(kWidgetsState, std::make_unique<WidgetsPageState>(camera));
    flow.AddTransitionState(kMediaState, std::make_unique<MediaPageState>(camera, onStep));
}

void Install() { DeveloperTools::Install(); }

void RenderViews() { DeveloperTools::RenderViews(); }

void Shutdown() { DeveloperTools::Shutdown(); }

LevelReport MakePlayReport() {
    // Shared, so that the listener stays copyable; one report per call.
    auto report = std::make_shared<PlayReport>();
    // The mapping is made anew from the window passed in at each call and not kept between frames.
    return [report](float dt, wvh::WVHLevel& level, graphics::WindowHandler* window) {
        report->Tick(dt, level, WindowMapping::Of(window));
    };
}

// Copies of the listener share one StepScreenshots, which lives until the last copy is gone.
StepListener MakeStepScreenshots(const std::string& folder) {
    auto screenshots = std::make_shared<StepScreenshots>(folder);
    return [screenshots](const std::string& step) { screenshots->Take(step); };
}

}  // namespace wv1::devtools
