#pragma once
// The animation benches' renderer for the engine's own share of drawing: it counts the draw
// calls, vertices and texture binds that reach it and keeps nothing, and answers every
// picture it is asked for with a shell that has a size but no surface (enough for a sprite
// to count as showing an image).

#include <cstdint>
#include <ctime>
#include <memory>
#include <string>

#include "engine/graphics/images/image.h"
#include "tests/support/recording_graphics.h"

namespace animbench {

class ShellImage : public graphics::Image {
public:
    explicit ShellImage(const std::string& name) {
        m_name = name;
        m_width = m_height = 32;
    }
};

class CountingGraphics : public testsupport::RecordingGraphics {
public:
    graphics::Image* LoadImageFromFile(const std::string& name) override { return new ShellImage(name); }
    void SetRenderState(graphics::RenderStateKind, uint32_t) override {}
    void SetTexture(uint32_t, graphics::Image*) override { ++textures; }
    void SetTextureWrap(uint32_t, bool, bool) override {}
    void DrawVertex2D(const graphics::Vertex2D*, uint32_t count, graphics::PrimitiveKind) override {
        ++draws;
        vertices += count;
    }
    void DrawIndexVertex2D(const graphics::Vertex2D*, uint32_t vertexCount, const uint16_t*, uint32_t, graphics::PrimitiveKind) override {
        ++draws;
        vertices += vertexCount;
    }

    int64_t draws = 0;
    int64_t vertices = 0;
    int64_t textures = 0;
};

// The calling thread's CPU time in nanoseconds.
inline double ThreadCpuNs() {
    timespec now{};
    clock_gettime(CLOCK_THREAD_CPUTIME_ID, &now);
    return static_cast<double>(now.tv_sec) * 1e9 + static_cast<double>(now.tv_nsec);
}

// Makes the counting renderer the process's renderer and answers it.
inline CountingGraphics* InstallCountingGraphics() {
    graphics::Graphics::SetFactory([]() -> std::unique_ptr<graphics::Graphics> { return std::make_unique<CountingGraphics>(); });
    graphics::Graphics::Create();
    return static_cast<CountingGraphics*>(graphics::Graphics::Instance());
}

}  // namespace animbench
