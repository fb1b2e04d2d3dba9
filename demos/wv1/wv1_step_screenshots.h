#pragma once
// wv1::StepScreenshots: diagnostics that save one screenshot of each step the game passes
// through on its way to the menu (the boot page, the loading screen, the menu), as
// "step_<name>.png" in a chosen folder, through the renderer's screenshot path. Off until a
// folder is set (main.cpp does so when WV1_STEP_SCREENSHOTS=1).

#include <set>
#include <string>

namespace wv1 {

class StepScreenshots {
public:
    static StepScreenshots& Instance();

    // The folder ends with "/"; empty switches the screenshots off.
    void SetFolder(const std::string& folder) { m_folder = folder; }
    // The frame being drawn is saved as "step_<name>.png", once per name.
    void Take(const std::string& name);

private:
    std::string m_folder;
    std::set<std::string> m_taken;
};

}  // namespace wv1
