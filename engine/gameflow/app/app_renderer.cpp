#include "engine/gameflow/app/app_renderer.h"

#include <memory>

#include "engine/graphics/dx9/dx9_graphics.h"
#include "engine/graphics/dx9/shaders/shader_translation.h"
#include "engine/text/fonts/dx9_freetype_font.h"

namespace gameflow {

namespace {

class AppRenderer final : public graphics::Dx9Graphics {
public:
    FontOwner CreateFont(const std::string& name) override { return fonts::CreateDx9FreetypeFont(name); }
};

std::unique_ptr<graphics::Graphics> MakeAppRenderer() { return std::make_unique<AppRenderer>(); }

}  // namespace

void InstallAppRenderer() { graphics::Graphics::SetFactory(&MakeAppRenderer); }

void StartAppRendererShaders() { graphics::ShaderTranslation::Start(); }

}  // namespace gameflow
