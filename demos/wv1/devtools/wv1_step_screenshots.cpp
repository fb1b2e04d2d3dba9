/*
 * Asks the renderer for one screenshot per step name and logs its full name from the callback.
 */
#include "demos/wv1/devtools/wv1_step_screenshots.h"

#include "engine/core/log/logger.h"
#include "engine/graphics/graphics.h"

namespace wv1 {

namespace {

void OnSaved(const graphics::ScreenshotRequest& request) { LOG_INIT << "Screenshot saved: " << request.fullName; }

}  // namespace

void StepScreenshots::Take(const std::string& name) {
    graphics::Graphics* renderer = graphics::Graphics::Instance();
    // The insert comes last, so a call without a folder or renderer does not use up the name.
    if (m_folder.empty() || !renderer || !m_taken.insert(name).second) return;
    renderer->RequestScreenshot(m_folder + "step_" + name, 0, &OnSaved, 0);
}

}  // namespace wv1
