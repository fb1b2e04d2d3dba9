#pragma once
// demorun::ShopWorld: what the game sets up around its levels, for a level run without the
// game's application: the framework's data tables, the game's framework factory (its HUD
// and popups), the figures' animation pack, the sprite sets of the actors, the props and
// the HUD, and, when a renderer exists, its shaders and the font the props draw their
// numbers in ("BigFont", in the system's DejaVu face as in the game's font set).
//
// The working folder must hold the game's data (a copy: nothing is written there by a
// level run, but a run should not depend on that). One world at a time; it undoes its
// set-up when it goes, the renderer's resources first, so the caller can then drop the
// renderer.

#include <filesystem>
#include <memory>
#include <string>

#include "tests/support/demo/prop_font.h"

namespace demorun {

class ShopWorld {
public:
    ShopWorld();
    ~ShopWorld();
    ShopWorld(const ShopWorld&) = delete;
    ShopWorld& operator=(const ShopWorld&) = delete;

    // Empty when everything was set up, else what failed.
    const std::string& GetProblem() const { return m_problem; }

private:
    std::string m_problem;
    std::unique_ptr<PropFont> m_font;
};

// Copies the game's data folder (recursively) into the folder, which must exist; false
// with a line on stderr when a file cannot be copied.
bool CopyDemoData(const std::string& demoData, const std::string& folder);

// A copy of the game's data folder in a new temporary folder named after the prefix and the
// process, which becomes the working folder and is removed when the process ends; the same
// folder on later calls. Empty on failure.
std::filesystem::path WorkInDemoDataCopy(const std::string& demoData, const std::string& prefix);

}  // namespace demorun
