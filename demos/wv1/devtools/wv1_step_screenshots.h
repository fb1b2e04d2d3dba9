#pragma once
// wv1::StepScreenshots: diagnostics that save one screenshot of each step the game passes
// through on its way to the menu (the boot page, the loading screen, the menu), as
// "step_<name>.png" in its folder, through the renderer's screenshot path. The game's
// states only report their steps (wv1::StepListener); main.cpp makes this object and
// listens with it when WV1_STEP_SCREENSHOTS=1.

#include <set>
#include <string>
#include <utility>

namespace wv1 {

class StepScreenshots {
public:
    // The folder ends with "/"; empty takes no screenshots.
    explicit StepScreenshots(std::string folder) : m_folder(std::move(folder)) {}

    // The frame being drawn is saved as "step_<name>.png", once per name.
    void Take(const std::string& name);

private:
    std::string m_folder;
    std::set<std::string> m_taken;
};

}  // namespace wv1
