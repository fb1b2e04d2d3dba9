#pragma once
// DX9Shader: the shader package on the device renderer. Each of its three pass slots holds
// a compiled pixel program and its constant table, both owned by the renderer's shader
// library and shared by the package and all its copies.
//
// Begin and End:
// - One pass: Begin puts the pass's program on the device and applies the defaults and the
//   stored values; values set while it is begun go to the program at once. End takes the
//   program off again.
// - Several passes: Begin sends drawing into the first of the renderer's two logical-size
//   targets (both cleared) and tracks the drawn rectangle; values set meanwhile are stored.
//   End runs pass after pass over that rectangle, ping-ponging between the two targets
//   (a pass without a program copies), then draws the result into the target that was
//   current at Begin, without a pixel program. Stage 0's texture, the viewport and the
//   texel size are put back as they were, so the caller's drawing goes on unchanged.
//   Without the logical-size targets the drawing goes straight through, unshaded.
// - A shader begun while another is begun nests one level: its End resumes the other.
//
// Copies made by Clone are registered. When the renderer releases its shaders every copy
// is ended and emptied (it stays safe to use: an empty copy is not valid and draws
// nothing differently); a reload points each copy at the new package of its name.
//
// Known limit: the logical-size targets hold what is drawn at a draw scale of 1 or less;
// at a larger draw scale a multi-pass package loses what falls outside them.
//
// Main thread only.

#include <array>
#include <cstdint>
#include <functional>
#include <memory>
#include <string>

#include "engine/graphics/shaders/shader.h"
#include "platform/gpu/gpu_device.h"

namespace shc {
class ConstantTable;
}

namespace graphics {

class Dx9Graphics;

class DX9Shader : public Shader {
public:
    static constexpr int32_t kMaxPasses = 3;

    // Not owned.
    struct Pass {
        gpu::PixelProgram* program = nullptr;
        const shc::ConstantTable* constants = nullptr;
    };

    // The renderer whose device and targets the package draws with (not owned).
    explicit DX9Shader(Dx9Graphics* graphics);
    // Ends the shader first when it is begun; a copy leaves the copy list.
    ~DX9Shader() override;

    // --- Shader ---
    // Pass 1 has a pixel program.
    bool IsValid() const override;
    bool SetParameter(const std::string& name, int32_t value) override;
    bool SetParameter(const std::string& name, const math::Vec4& value) override;
    bool SetParameter(const std::string& name, const math::Vec2& value) override;
    bool SetParameter(const std::string& name, float value) override;
    void Begin() override;
    void End() override;
    std::unique_ptr<Shader> Clone() const override;

    // --- Building a package ---
    // Fills a slot (0 to 2) and raises the pass count to cover it; other slots are ignored.
    void SetPass(int32_t slot, gpu::PixelProgram* program, const shc::ConstantTable* constants);
    void SetName(const std::string& name) { m_name = name; }

    const std::string& GetName() const { return m_name; }
    int32_t GetPassCount() const { return m_passCount; }
    // Null past the slots.
    const Pass* GetPass(int32_t slot) const;
    int32_t GetCurrentPass() const { return m_currentPass; }
    bool IsActive() const { return m_active; }
    Dx9Graphics* GetGraphics() const { return m_graphics; }

    // The shader currently begun, or null.
    static DX9Shader* GetCurrent();
    // How many copies are registered.
    static size_t CountCopies();

    // Points every copy made from `graphics`'s packages whose name `find` knows at that
    // package's passes (logging "Reloading " + name).
    using PackageLookup = std::function<const DX9Shader*(const std::string& name)>;
    static void ReloadShader(const Dx9Graphics* graphics, const PackageLookup& find);
    // Ends and empties every copy made from `graphics`'s packages: their programs are about
    // to be destroyed.
    static void DetachCopies(const Dx9Graphics* graphics);

    // Every source is compiled for the larger profile (ps_2_0 sources fit it unchanged); the
    // library's shaders start at kEntry.
    static constexpr const char* kProfile = "ps_3_0";
    static constexpr const char* kEntry = "main";

    // Reads a shader source through the file system and compiles it with the entry into a
    // pixel program on the device with its constant table (defaults set). False, both
    // outputs null, with the reason logged.
    static bool CompileShader(gpu::Device& device, const std::string& path, const std::string& entry,
                              std::unique_ptr<gpu::PixelProgram>& program,
                              std::unique_ptr<shc::ConstantTable>& constants);

private:
    template <typename Value>
    bool SetOrStore(const std::string& name, const Value& value);
    bool ShouldStore() const;
    // The current pass when it has a program and a table; null otherwise.
    const Pass* CurrentPass() const;
    // The renderer's device after its pending draws were sent; null without one.
    gpu::Device* Device() const;
    // One pass: the program with its values; several: nothing to put back but no program.
    void Resume();
    void BeginOffscreen(gpu::Device& device);
    void RunPasses();
    void RestoreTarget(gpu::Device& device);
    void Empty();

    Dx9Graphics* m_graphics;
    std::array<Pass, kMaxPasses> m_passes{};
    int32_t m_passCount = 0;
    int32_t m_currentPass = 0;
    std::string m_name;
    bool m_active = false;
    bool m_isCopy = false;
    DX9Shader* m_previous = nullptr;  // begun when this one began; resumed by End

    // Saved by a multi-pass Begin.
    bool m_offscreen = false;
    gpu::Texture* m_savedTarget = nullptr;
    gpu::Viewport m_savedViewport;
};

}  // namespace graphics
