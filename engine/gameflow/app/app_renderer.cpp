/*
 * Supplies a Direct3D 9 renderer with FreeType fonts and starts its shader translation. The
 * factory must be installed before the renderer is created, or that creation does not use this
 * class.
 */
#include "engine/gameflow/app/app_renderer.h"

#include <memory>
#include <string>

#include "engine/core/files/user_folder.h"
#include "engine/core/log/logger.h"
#include "engine/graphics/dx9/dx9_graphics.h"
#include "engine/graphics/dx9/shaders/shader_translation.h"
#include "engine/graphics/window/window_handler.h"
#include "engine/text/fonts/dx9_freetype_font.h"

namespace gameflow {

namespace {

class AppRenderer final : public graphics::Dx9Graphics {
public:
    FontOwner CreateFont(const std::string& name) override { return fonts::CreateDx9FreetypeFont(name); }
};

std::unique_ptr<graphics::Graphics> MakeAppRenderer() { return std::make_unique<AppRenderer>(); }

// Made on demand; a game without it translates its shaders at every start, as before.
std::string ShaderCacheFolder(const graphics::WindowHandler& handler) {
    util::UserFolderFailure failure;
    std::string folder = util::MakeUserFolder(util::XdgBase::Cache, handler.GetCompanyFolder(),
                                              handler.GetName() + "/shaders", &failure);
    // The warning needs the name of the folder level that failed; an empty path without one passes
    // silently. Either way the empty string goes back to the caller.
    if (folder.empty() && !failure.level.empty())
        LOG_WARNING << "No shader cache: unable to create the folder " << failure.level;
    return folder;
}

}  // namespace

void InstallAppRenderer() { graphics::Graphics::SetFactory(&MakeAppRenderer); }

void StartAppRendererShaders(const graphics::WindowHandler* handler) {
    // The cache folder is set before Start, so the translation begins with it known; an empty
    // string stands for no cache.
    graphics::ShaderTranslation::SetCacheFolder(handler ? ShaderCacheFolder(*handler) : std::string());
    graphics::ShaderTranslation::Start();
}

}  // namespace gameflow
