// DX9Shader: parameters, Begin and End, copies.
#include "engine/graphics/dx9/shaders/dx9_shader.h"

#include <algorithm>
#include <vector>

#include "engine/core/log/logger.h"
#include "engine/graphics/dx9/dx9_graphics.h"
#include "engine/graphics/window/screen_values.h"
#include "platform/shader/shader_compiler.h"

namespace graphics {

namespace {

// The shader begun last. The one it interrupted hangs on its m_previous, and End goes back to that
// one.
DX9Shader* g_current = nullptr;

// Holds plain pointers without ownership: Clone adds a copy and the destructor takes it out again,
// so an entry lasts no longer than its object.
std::vector<DX9Shader*>& Copies() {
    static std::vector<DX9Shader*> copies;
    return copies;
}

// Nothing drawn since StartDirtyRect leaves its minimum here.
constexpr float kNothingDrawn = 9999.0f;
// The drawn rectangle grows by this many pixels on every side before the passes run, for
// effects that reach beyond what was drawn.
constexpr float kPassMargin = 10.0f;

// SetOrStore picks one of these overloads by the type of the value.
bool ApplyValue(const shc::ConstantTable& table, gpu::PixelProgram& program, const std::string& name,
                int32_t value) {
    return table.SetInt(program, name, value);
}
bool ApplyValue(const shc::ConstantTable& table, gpu::PixelProgram& program, const std::string& name,
                float value) {
    return table.SetFloat(program, name, value);
}
bool ApplyValue(const shc::ConstantTable& table, gpu::PixelProgram& program, const std::string& name,
                const math::Vec2& value) {
    // The table takes four floats, so a Vec2 is padded with zeros; this is also why its error text
    // speaks of float4.
    const float vector[4] = {value.x, value.y, 0.0f, 0.0f};
    return table.SetVector(program, name, vector);
}
bool ApplyValue(const shc::ConstantTable& table, gpu::PixelProgram& program, const std::string& name,
                const math::Vec4& value) {
    const float vector[4] = {value.x, value.y, value.z, value.w};
    return table.SetVector(program, name, vector);
}

const char* WrongTypeText(int32_t) { return ". Probably wrong type (tried int)"; }
const char* WrongTypeText(float) { return ". Probably wrong type (tried float1)"; }
const char* WrongTypeText(const math::Vec2&) { return ". Probably wrong type (tried float4)"; }
const char* WrongTypeText(const math::Vec4&) { return ". Probably wrong type (tried float4)"; }

// A white quad over the drawn rectangle, grown by the margin and kept within the targets
// (width x height device pixels). Its texture coordinates read every target pixel at its
// centre. Positions are divided by the draw scale, which the renderer applies again.
void BuildPassQuad(const math::Vec2& min, const math::Vec2& max, int32_t width, int32_t height, float scale,
                   Vertex2D* quad) {
    // The limits sit half a pixel outside the first and last pixel centres, so a full-size quad
    // runs from u = 0 to u = 1. A drawn left edge of 100 grows to 90, which in a target 800 wide
    // reads u = 90.5 / 800 and at a draw scale of 2 is stored as x = 45.
    const float left = std::max(min.x - kPassMargin, -0.5f);
    const float top = std::max(min.y - kPassMargin, -0.5f);
    const float right = std::min(max.x + kPassMargin, static_cast<float>(width) - 0.5f);
    const float bottom = std::min(max.y + kPassMargin, static_cast<float>(height) - 0.5f);
    // Two triangles: top left, top right, bottom right, then top left, bottom right, bottom left.
    const float xs[6] = {left, right, right, left, right, left};
    const float ys[6] = {top, top, bottom, top, bottom, bottom};
    for (int i = 0; i < 6; ++i) {
        Vertex2D& v = quad[i];
        v.x = xs[i] / scale;
        v.y = ys[i] / scale;
        v.z = 0.0f;
        v.rhw = 1.0f;
        v.colour = 0xFFFFFFFF;
        v.u = (xs[i] + 0.5f) / static_cast<float>(width);
        v.v = (ys[i] + 0.5f) / static_cast<float>(height);
    }
}

}  // namespace

DX9Shader::DX9Shader(Dx9Graphics* graphics) : m_graphics(graphics) {}

DX9Shader::~DX9Shader() {
    // Ending first puts the render target and the program back while the passes are still known.
    // The checks after it keep g_current and its m_previous from pointing at a destroyed shader.
    if (m_active) End();
    if (g_current == this) g_current = nullptr;
    if (g_current && g_current->m_previous == this) g_current->m_previous = nullptr;
    if (m_isCopy) std::erase(Copies(), this);
}

DX9Shader* DX9Shader::GetCurrent() { return g_current; }

size_t DX9Shader::CountCopies() { return Copies().size(); }

bool DX9Shader::IsValid() const { return m_passes[0].program != nullptr; }

void DX9Shader::SetPass(int32_t slot, gpu::PixelProgram* program, const shc::ConstantTable* constants) {
    if (slot < 0 || slot >= kMaxPasses) return;
    // The count only grows here. Filling slot 2 of an empty package gives 3 passes, with slots 0
    // and 1 still without a program.
    m_passCount = std::max(m_passCount, slot + 1);
    m_passes[static_cast<size_t>(slot)] = Pass{program, constants};
}

const DX9Shader::Pass* DX9Shader::GetPass(int32_t slot) const {
    return slot >= 0 && slot < kMaxPasses ? &m_passes[static_cast<size_t>(slot)] : nullptr;
}

// ---------------------------------------------------------------------------------------
// Parameters.

bool DX9Shader::SetParameter(const std::string& name, int32_t value) { return SetOrStore(name, value); }
bool DX9Shader::SetParameter(const std::string& name, const math::Vec4& value) { return SetOrStore(name, value); }
bool DX9Shader::SetParameter(const std::string& name, const math::Vec2& value) { return SetOrStore(name, value); }
bool DX9Shader::SetParameter(const std::string& name, float value) { return SetOrStore(name, value); }

// A single pass takes values at once while begun; several passes take them pass by pass
// in End, from the active list.
bool DX9Shader::ShouldStore() const {
    // In the remaining states a value goes straight to the current pass. An empty shader has no
    // such pass, so SetParameter returns false there.
    return (!m_active && m_passCount == 1) || (m_active && m_passCount > 1);
}

template <typename Value>
bool DX9Shader::SetOrStore(const std::string& name, const Value& value) {
    if (ShouldStore()) {
        // The name is not checked at this point, so storing reports success even for a parameter
        // that no pass has.
        StoreParameter(name, value);
        return true;
    }
    const Pass* pass = CurrentPass();
    // An unknown name fails quietly; the error below is logged only when the name exists but the
    // value could not be set.
    if (!pass || !pass->constants->Find(name)) return false;
    Device();  // draws still waiting must see the old value
    if (ApplyValue(*pass->constants, *pass->program, name, value)) return true;
    LOG_ERROR << "Failed to set pixel shader parameter " << name << WrongTypeText(value);
    return false;
}

const DX9Shader::Pass* DX9Shader::CurrentPass() const {
    const Pass* pass = GetPass(m_currentPass);
    return pass && pass->program && pass->constants ? pass : nullptr;
}

gpu::Device* DX9Shader::Device() const { return m_graphics ? m_graphics->GetDevice() : nullptr; }

// ---------------------------------------------------------------------------------------
// Begin and End.

void DX9Shader::Begin() {
    // A second Begin without an End changes nothing, which keeps m_previous from pointing at the
    // shader itself.
    if (!IsValid() || m_active) return;
    gpu::Device* device = Device();
    if (!device) return;
    m_currentPass = 0;
    m_active = true;
    // Must be read before Resume or BeginOffscreen's caller makes this shader the current one.
    m_previous = g_current;
    if (m_passCount == 1) {
        Resume();
        return;
    }
    g_current = this;
    BeginOffscreen(*device);
}

void DX9Shader::Resume() {
    g_current = this;
    gpu::Device* device = Device();
    if (!device) return;
    // Several passes only collect drawing at this stage; their programs run in End.
    if (m_passCount > 1) {
        device->SetPixelProgram(nullptr);
        return;
    }
    device->SetPixelProgram(m_passes[0].program);
    // Defaults go in before the stored values, so a stored value wins over a default of the same
    // name.
    ApplyDefaults();
    ApplyParameters(false);
    m_graphics->UpdateTexelSizeParameter();
}

void DX9Shader::BeginOffscreen(gpu::Device& device) {
    // Stays false on the early returns below, and End then skips the passes and the restoring of
    // the target.
    m_offscreen = false;
    gpu::Texture* first = m_graphics->GetLogicalTarget(0);
    gpu::Texture* second = m_graphics->GetLogicalTarget(1);
    if (!first || !second) return;
    // Already drawing into them for another package: clearing would lose its picture.
    if (device.GetRenderTarget() == first || device.GetRenderTarget() == second) return;
    m_savedTarget = device.GetRenderTarget();
    m_savedViewport = device.GetViewport();
    // The second target is cleared first so that the first one is left bound for the drawing that
    // follows.
    device.SetRenderTarget(second);
    device.Clear(gpu::kClearTarget, 0, 1.0f, 0);
    device.SetRenderTarget(first);
    device.Clear(gpu::kClearTarget, 0, 1.0f, 0);
    m_graphics->StartDirtyRect();
    m_offscreen = true;
}

void DX9Shader::End() {
    // An End without a matching Begin still drops the stored values.
    if (!IsValid() || !m_active) {
        m_parameters.clear();
        m_active = false;
        if (g_current == this) g_current = nullptr;
        return;
    }
    // Must be false before RunPasses: while a shader with several passes is active, ShouldStore
    // sends values to the list instead of the program of the pass being run.
    m_active = false;
    if (m_offscreen) {
        m_offscreen = false;
        const float texelWidth = m_graphics->GetTexelWidth();
        const float texelHeight = m_graphics->GetTexelHeight();
        gpu::Device* device = Device();
        // Fetched before the passes, which bind their own textures to stage 0. Device() also sends
        // the waiting draws, so they land in the offscreen target.
        gpu::Texture* stageTexture = device ? device->GetTexture(0) : nullptr;
        RunPasses();
        // Cleared before the texture and texel size are put back, so GetCurrent no longer names
        // this shader during those calls.
        if (g_current == this) g_current = nullptr;
        m_graphics->BindTexture(0, stageTexture);
        m_graphics->SetTexelSize(texelWidth, texelHeight);
    }
    if (g_current == this) g_current = nullptr;
    DX9Shader* previous = m_previous;
    m_previous = nullptr;
    // The interrupted shader may have been ended in the meantime, and then it must not be resumed.
    if (previous && previous->m_active) {
        previous->Resume();
        return;
    }
    if (gpu::Device* device = Device()) device->SetPixelProgram(nullptr);
}

void DX9Shader::RunPasses() {
    math::Vec2 min;
    math::Vec2 max;
    m_graphics->GetDirtyRect(min, max);
    gpu::Texture* targets[2] = {m_graphics->GetLogicalTarget(0), m_graphics->GetLogicalTarget(1)};
    gpu::Device* device = Device();
    if (!device) return;
    // With nothing drawn there is nothing to filter, but the caller's target still has to come
    // back.
    if (!targets[0] || !targets[1] || min.x >= kNothingDrawn || min.y >= kNothingDrawn) {
        RestoreTarget(*device);
        return;
    }
    const gpu::TextureDesc& desc = targets[0]->GetDesc();
    float scale = m_graphics->GetDrawScale();
    if (IsDrawingIntoCache() && scale > 1.0f) scale = 1.0f;
    Vertex2D quad[6];
    BuildPassQuad(min, max, desc.width, desc.height, scale, quad);
    m_graphics->SetTexelSize(static_cast<float>(desc.width), static_cast<float>(desc.height));

    // Each pass reads targets[written] and draws into the other one, then the roles swap. After 2
    // passes the result is in target 0, after 1 or 3 in target 1.
    int32_t written = 0;  // the target that holds the latest picture
    for (int32_t p = 0; p < m_passCount; ++p) {
        // SetParameter finds its program through m_currentPass, so this must be set before the
        // defaults and stored values are applied.
        m_currentPass = p;
        // Sends the previous pass's quad while its target, texture and program are still set.
        device = Device();
        device->SetRenderTarget(targets[1 - written]);
        device->Clear(gpu::kClearTarget, 0, 1.0f, 0);
        m_graphics->BindTexture(0, targets[written]);
        device->SetPixelProgram(m_passes[static_cast<size_t>(p)].program);
        ApplyDefaults();
        ApplyParameters(false);
        m_graphics->UpdateTexelSizeParameter();
        m_graphics->DrawVertex2D(quad, 6, kPrimitiveTriangleList);
        written = 1 - written;
    }
    // Points past the last pass, so a value set during the final draw does not reach a pass
    // program.
    m_currentPass = m_passCount;
    // Sends the last pass's quad before the target changes under it.
    device = Device();
    RestoreTarget(*device);
    m_graphics->BindTexture(0, targets[written]);
    device->SetPixelProgram(nullptr);
    m_graphics->DrawVertex2D(quad, 6, kPrimitiveTriangleList);
    // Sends the final quad now, before End changes stage 0 and the pixel program.
    Device();
}

void DX9Shader::RestoreTarget(gpu::Device& device) {
    device.SetRenderTarget(m_savedTarget);
    // The viewport goes after the target, because in Direct3D 9 setting a render target resets the
    // viewport to the whole of it.
    device.SetViewport(m_savedViewport);
    m_savedTarget = nullptr;
}

// ---------------------------------------------------------------------------------------
// Copies.

std::unique_ptr<Shader> DX9Shader::Clone() const {
    // The copy shares the programs and tables by pointer and takes over the defaults, but not the
    // values stored in m_parameters. It starts out not begun, whatever the state of its source.
    auto copy = std::make_unique<DX9Shader>(m_graphics);
    copy->m_passCount = m_passCount;
    copy->CopyParameters(m_defaults, true);
    copy->m_passes = m_passes;
    copy->m_name = m_name;
    copy->m_isCopy = true;
    Copies().push_back(copy.get());
    return copy;
}

void DX9Shader::Empty() {
    // The name and the place in the copy list remain, which is how ReloadShader can find and
    // refill an emptied copy.
    m_passes = {};
    m_passCount = 0;
    m_currentPass = 0;
}

void DX9Shader::DetachCopies(const Dx9Graphics* graphics) {
    for (DX9Shader* copy : Copies()) {
        if (copy->m_graphics != graphics) continue;
        // End has to run before Empty: without a program in slot 0 it would take its early exit
        // and leave the target and the interrupted shader unrestored.
        if (copy->m_active) copy->End();
        copy->Empty();
    }
}

void DX9Shader::ReloadShader(const Dx9Graphics* graphics, const PackageLookup& find) {
    for (DX9Shader* copy : Copies()) {
        if (copy->m_graphics != graphics) continue;
        const DX9Shader* package = find(copy->m_name);
        // A copy whose name is not found keeps the passes it has.
        if (!package) continue;
        LOG_COMMENT << "Reloading " << copy->m_name;
        copy->m_passes = package->m_passes;
        copy->m_passCount = package->m_passCount;
    }
}

}  // namespace graphics
