#pragma once
// The UI benchmarks' scene: the demo's data folder as the working folder (its shaders and
// the main menu's pictures), DejaVu Sans from the system font folder as the font "text", a
// bench window and renderer of the given size, a UI manager, and panels loaded from text.
// Also the stopwatch the UI benches measure with.

#include <unistd.h>

#include <chrono>
#include <cstdint>
#include <ctime>
#include <filesystem>
#include <fstream>
#include <memory>
#include <string>

#include "bench/engine/bench_renderer.h"
#include "bench/engine/bench_window.h"
#include "engine/graphics/dx9/dx9_graphics.h"
#include "engine/graphics/window/window_handler.h"
#include "engine/text/fonts/font_manager.h"
#include "engine/text/fonts/freetype_font.h"
#include "engine/text/linebreak/rules.h"
#include "engine/ui/manager/ui_manager.h"
#include "platform/window/window.h"

#ifndef WV_DEMO_DATA_DIR
#error "the UI benches need WV_DEMO_DATA_DIR"
#endif

namespace bench {

struct UiScene {
    std::unique_ptr<platform::Window> window;
    graphics::WindowHandler handler;
    graphics::Dx9Graphics* graphics = nullptr;  // owned by Graphics
    std::unique_ptr<ui::UIManager> manager;
};

// False when something could not start (no offscreen GL 3.3 window, no font).
inline bool OpenUiScene(UiScene& scene, uint32_t width, uint32_t height) {
    setenv("SDL_AUDIODRIVER", "dummy", 0);
    if (chdir(WV_DEMO_DATA_DIR) != 0) return false;
    lang::Rules::Instance().SetLanguage("english");
    fonts::FreetypeFont::SetSystemFontFolder("/usr/share/fonts/truetype");
    if (!OpenBenchWindow(width, height, scene.window, scene.handler)) return false;
    scene.graphics = StartBenchRenderer(width, height);
    if (!scene.graphics) return false;
    if (!fonts::FontManager::Instance().AddFont("text", "dejavu/DejaVuSans", 0, 16, false, 500, 0, 0)) return false;
    scene.manager = std::make_unique<ui::UIManager>();
    return true;
}

// The panel file's text written to a temporary file, loaded, and the file removed again.
inline ui::UIWidget* LoadPanelText(ui::UIManager& manager, const std::string& text) {
    const std::filesystem::path file =
        std::filesystem::temp_directory_path() / ("wv_ui_bench_" + std::to_string(getpid()) + ".ui");
    {
        std::ofstream out(file, std::ios::binary);
        out << text;
        if (!out) return nullptr;
    }
    ui::UIWidget* panel = manager.AddPanel(file.string());
    std::error_code ignored;
    std::filesystem::remove(file, ignored);
    return panel;
}

// The scene as the application draws a frame: cleared, the manager's panels and the font
// cache, until EndScene.
inline void DrawUiScene(UiScene& scene) {
    graphics::Dx9Graphics& graphics = *scene.graphics;
    graphics.BeginScene();
    graphics.ResetRenderStates();
    graphics.Clear(0xFF203040, 1.0f, 0, true, false, false);
    scene.manager->Render(math::Vec2(0.0f, 0.0f), 1.0f);
    fonts::FontManager::Instance().RenderCache();
    graphics.EndScene();
}

// Wall time and CPU time of one measured part: the process's (all threads, the software
// rasteriser's included while they work) or the calling thread's.
class Stopwatch {
public:
    Stopwatch() : m_wall(std::chrono::steady_clock::now()), m_process(std::clock()), m_thread(ThreadSeconds()) {}
    double WallSeconds() const {
        return std::chrono::duration<double>(std::chrono::steady_clock::now() - m_wall).count();
    }
    double ProcessCpuSeconds() const { return static_cast<double>(std::clock() - m_process) / CLOCKS_PER_SEC; }
    double ThreadCpuSeconds() const { return ThreadSeconds() - m_thread; }

private:
    static double ThreadSeconds() {
        timespec now{};
        clock_gettime(CLOCK_THREAD_CPUTIME_ID, &now);
        return static_cast<double>(now.tv_sec) + static_cast<double>(now.tv_nsec) * 1e-9;
    }

    std::chrono::steady_clock::time_point m_wall;
    std::clock_t m_process;
    double m_thread;
};

}  // namespace bench
