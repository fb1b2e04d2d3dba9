#pragma once
// The game's developer tools as the rest of the game sees them: the one header its folders
// include from devtools/. Behind it lie the developer's showcase screens (the Lists screen and
// the text, effects and widgets pages it opens), the cheat panel with its "Demo" page and
// views (wv1_developer.h), the play report of a running shop (wv1_play_report.h) and the
// step screenshots (wv1_step_screenshots.h). Main thread only.

#include <functional>
#include <string>

#include "demos/wv1/wv1_states.h"

namespace graphics { class WindowHandler; }

namespace camera {
class AbstractCamera;
}

namespace wvh {
class WVHLevel;
}

namespace wv1::devtools {

// Registers the showcase screens with the game-flow manager (the cheat panel's "Demo" page
// opens the first of them). They report their steps to `onStep`.
void RegisterStates(camera::AbstractCamera* camera, const StepListener& onStep);

// Developer mode: attaches the cheat panel and has the game flow tick it once per frame;
// nothing unless cheats are allowed.
void Install();
// Over the main menu's frame: the developer's views that are on.
void RenderViews();
// Before the application shuts down: the views off, the cheat panel and its pages dropped.
void Shutdown();

// Told of a running level once per frame (dt in seconds; the window handler may be null).
using LevelReport = std::function<void(float dt, wvh::WVHLevel& level, graphics::WindowHandler* window)>;
// The play report: the running shop described in the log ten times a second.
LevelReport MakePlayReport();

// A step listener that saves one screenshot of each step in `folder` (ending with "/").
StepListener MakeStepScreenshots(const std::string& folder);

}  // namespace wv1::devtools
