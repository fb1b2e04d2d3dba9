// Dx9Graphics: render states, texture stages, samplers, textures, stencil, transforms, the
// viewport and the caches that keep repeated settings away from the device.
#include "engine/core/log/logger.h"
#include "engine/graphics/dx9/dx9_graphics.h"
#include "engine/graphics/dx9/device/dx9_state_tables.h"
#include "engine/graphics/images/image.h"

namespace graphics {

namespace {

// Kinds 0 to 11 are accepted. The number also guards the index into m_renderStateCache, so a new
// kind needs this limit, the cache and the switch in ApplyRenderState to grow together.
constexpr uint32_t kRenderStateKinds = 12;
// The stage cache covers stages 0 and 1 with kinds 0 to 6. A setting outside that range skips the
// cache and goes to ApplyStageState each time.
constexpr uint32_t kCachedStages = 2;
constexpr int32_t kCachedStageKinds = 7;

// Stage 0 as both resets leave it: its texture times the vertex colour, alpha too.
gpu::StageSetup ModulatingStage(gpu::StageSetup setup) {
    // alphaArg2 is left as it was handed in; ResetRenderStates sets it itself, while
    // ResetTextureStages keeps what the device has.
    setup.colourOp = gpu::StageOp::Modulate;
    setup.colourArg1 = gpu::StageArg::Texture;
    setup.colourArg2 = gpu::StageArg::Diffuse;
    setup.alphaOp = gpu::StageOp::Modulate;
    setup.alphaArg1 = gpu::StageArg::Texture;
    return setup;
}

gpu::StageSetup DisabledStage(gpu::StageSetup setup) {
    // The arguments and the texture coordinate index survive, because just the two operations are
    // replaced.
    setup.colourOp = gpu::StageOp::Disable;
    setup.alphaOp = gpu::StageOp::Disable;
    return setup;
}

}  // namespace

// ---------------------------------------------------------------------------------------
// Render states.

void Dx9Graphics::SetRenderState(RenderStateKind kind, uint32_t value) {
    if (!m_device || kind < 0 || static_cast<uint32_t>(kind) >= kRenderStateKinds) return;
    // The cache holds 64-bit signed numbers so that -1 can mean "unknown": the value 0xFFFFFFFF is
    // stored as 4294967295 and cannot be mistaken for it.
    int64_t& cached = m_renderStateCache[static_cast<size_t>(kind)];
    if (cached == static_cast<int64_t>(value)) return;
    cached = value;
    ApplyRenderState(kind, value);
}

void Dx9Graphics::ApplyRenderState(RenderStateKind kind, uint32_t value) {
    // The device takes its render states as one block, so the current block is read, one field is
    // changed and the whole is written back. The fields not named by the kind keep their values.
    gpu::RenderStates states = m_device->GetRenderStates();
    switch (kind) {
        case kRenderStateAlphaBlend: states.blendEnabled = value != 0; break;
        case kRenderStateAlphaTest: states.alphaTestEnabled = value != 0; break;
        // The low eight bits are kept: 0x1FF is stored as 0xFF.
        case kRenderStateAlphaRef: states.alphaReference = static_cast<uint8_t>(value & 0xFF); break;
        case kRenderStateLighting: return;  // the device has no lighting: always off
        case kRenderStateDepthWrite: states.depthWriteEnabled = value != 0; break;
        case kRenderStateDepthTest: states.depthEnabled = value != 0; break;
        case kRenderStateSrcBlend: states.sourceBlend = BlendFactorFor(value); break;
        case kRenderStateDestBlend: states.destBlend = BlendFactorFor(value); break;
        case kRenderStateCulling: states.cull = CullModeFor(value); break;
        case kRenderStateAlphaFunc: {
            // A number without a matching comparison leaves the device as it is, and the batch is
            // not flushed.
            const std::optional<gpu::Compare> function = CompareFor(value);
            if (!function) return;
            states.alphaFunction = *function;
            break;
        }
        // The mask has four bits, one for each colour channel, so 0x1F is stored as 0xF.
        case kRenderStateColourWriteMask: states.colourWriteMask = static_cast<uint8_t>(value & 0xF); break;
        case kRenderStateTextureFactor: states.textureFactor = value; break;
        default: return;
    }
    SetDeviceRenderStates(states);
}

void Dx9Graphics::SetDeviceRenderStates(const gpu::RenderStates& states) {
    // Queued geometry was meant for the old states and must be drawn before they change. There is
    // no comparison here, so each call ends the batch; repeated values should be filtered out
    // earlier, as SetRenderState does.
    FlushBatch();
    m_device->SetRenderStates(states);
}

void Dx9Graphics::SetStencil(StencilFunc func, uint32_t reference, uint32_t writeMask, StencilOp failOp,
                             StencilOp passOp, StencilOp depthFailOp) {
    if (!m_device) return;
    gpu::RenderStates states = m_device->GetRenderStates();
    // The stencil fields are not part of m_renderStateCache, so this goes straight to the device
    // and repeated calls are not filtered.
    states.stencilEnabled = true;
    states.stencilWriteMask = static_cast<uint8_t>(writeMask & 0xFF);
    states.stencilReference = static_cast<uint8_t>(reference & 0xFF);
    states.stencilFunction = StencilCompareFor(func);
    // The comparison uses all eight bits of the reference and of the stored value; callers can
    // limit writing but not reading.
    states.stencilReadMask = 0xFF;
    states.stencilFail = StencilOperationFor(failOp);
    states.stencilDepthFail = StencilOperationFor(depthFailOp);
    states.stencilPass = StencilOperationFor(passOp);
    SetDeviceRenderStates(states);
}

void Dx9Graphics::DisableStencil() {
    if (!m_device) return;
    gpu::RenderStates states = m_device->GetRenderStates();
    states.stencilEnabled = false;
    // The function, reference and operations stay on the device. That does no harm to a later
    // SetStencil, which writes each stencil field again, this mask included.
    states.stencilWriteMask = 0;
    SetDeviceRenderStates(states);
}

// ---------------------------------------------------------------------------------------
// Texture stages and samplers.

void Dx9Graphics::SetTexStage(uint32_t stage, TexStageKind kind, TexStageValue value) {
    if (!m_device) return;
    // The kind is tested for its lower bound too, since it is cast to an unsigned index on the
    // next line.
    if (stage < kCachedStages && kind >= 0 && kind < kCachedStageKinds) {
        int64_t& cached = m_stageCache[stage][static_cast<size_t>(kind)];
        if (cached == static_cast<int64_t>(value)) return;
        cached = value;
    }
    // A kind outside the known range is treated as the colour operation, so the value is then
    // looked up as an operation and not as an argument.
    const TexStageKind effective = kind >= 0 && kind <= kTexStageMipFilter ? kind : kTexStageColourOp;
    if (!ApplyStageState(stage, effective, value)) {
        LOG_WARNING << "Unable to set texture stage because " << gpu::ResultName(gpu::kInvalidCall);
    }
}

// False when the device has no such stage or no counterpart for the value.
bool Dx9Graphics::ApplyStageState(uint32_t stage, TexStageKind kind, TexStageValue value) {
    const uint32_t number = Dx9StageValueNumber(value);
    // The mip filter belongs to the sampler and not to the fixed stage, so it is handled before
    // the stage limit is tested and can be set for a stage beyond gpu::kFixedStages.
    if (kind == kTexStageMipFilter) {
        const std::optional<gpu::Filter> filter = MipFilterFor(number);
        if (!filter) return false;
        gpu::SamplerSetup sampler = m_device->GetSampler(static_cast<int32_t>(stage));
        sampler.mipFilter = *filter;
        SetSamplerState(stage, sampler);
        return true;
    }
    if (stage >= static_cast<uint32_t>(gpu::kFixedStages)) return false;
    gpu::StageSetup setup = m_device->GetStage(static_cast<int32_t>(stage));
    if (kind == kTexStageColourOp || kind == kTexStageAlphaOp) {
        const std::optional<gpu::StageOp> op = StageOpFor(number);
        if (!op) return false;
        (kind == kTexStageColourOp ? setup.colourOp : setup.alphaOp) = *op;
    } else {
        const std::optional<gpu::StageArg> arg = StageArgFor(number);
        if (!arg) return false;
        switch (kind) {
            case kTexStageColourArg1: setup.colourArg1 = *arg; break;
            case kTexStageColourArg2: setup.colourArg2 = *arg; break;
            case kTexStageAlphaArg1: setup.alphaArg1 = *arg; break;
            // The two operations and the mip filter were dealt with above, which leaves the second
            // alpha argument for the default case.
            default: setup.alphaArg2 = *arg; break;
        }
    }
    // The flush waits until the value has been translated, so a rejected value does not break up
    // the batch.
    FlushBatch();
    m_device->SetStage(static_cast<int32_t>(stage), setup);
    return true;
}

void Dx9Graphics::SetSamplerState(uint32_t sampler, const gpu::SamplerSetup& setup) {
    // An unchanged set-up returns before the flush. This comparison with the device replaces a
    // cache, so direct changes to the sampler cannot make it stale.
    if (setup == m_device->GetSampler(static_cast<int32_t>(sampler))) return;
    FlushBatch();
    m_device->SetSampler(static_cast<int32_t>(sampler), setup);
}

void Dx9Graphics::SetTextureWrap(uint32_t sampler, bool wrapU, bool wrapV) {
    // Starting from the device's current set-up keeps the filters while the addressing changes.
    if (!m_device) return;
    gpu::SamplerSetup setup = m_device->GetSampler(static_cast<int32_t>(sampler));
    setup.addressU = wrapU ? gpu::AddressMode::Wrap : gpu::AddressMode::Clamp;
    setup.addressV = wrapV ? gpu::AddressMode::Wrap : gpu::AddressMode::Clamp;
    SetSamplerState(sampler, setup);
}

void Dx9Graphics::SetBilinearFiltering(bool on) {
    if (on == m_bilinearFiltering) return;
    // The base class is told before the device test, so the choice is recorded even while there is
    // no device.
    Graphics::SetBilinearFiltering(on);
    if (!m_device) return;
    gpu::SamplerSetup setup = m_device->GetSampler(0);
    // Sampler 0 alone follows this switch. Off means point sampling from the top level, since the
    // mip filter becomes None as well.
    setup.minFilter = setup.magFilter = on ? gpu::Filter::Linear : gpu::Filter::Point;
    setup.mipFilter = on ? gpu::Filter::Linear : gpu::Filter::None;
    SetSamplerState(0, setup);
}

// ---------------------------------------------------------------------------------------
// Textures.

void Dx9Graphics::SetTexture(uint32_t stage, Image* image) {
    if (!m_device) return;
    // An image binds its own texture (through BindTexture); without one the stage is
    // emptied.
    if (image) {
        image->Bind(stage);
    } else {
        BindTexture(stage, nullptr);
    }
    // The image is remembered for stages that have a slot; a higher stage is still bound, but not
    // recorded.
    if (stage < m_boundImages.size()) m_boundImages[stage] = image;
    // The texel size follows the image on stage 0 whichever stage was just set: binding a mask to
    // stage 1 while stage 0 holds a 256 x 128 image passes 256 and 128. Emptying a stage leaves
    // the last size in place.
    if (image && m_boundImages[0]) {
        SetTexelSize(static_cast<float>(m_boundImages[0]->GetWidth()), static_cast<float>(m_boundImages[0]->GetHeight()));
    }
}

void Dx9Graphics::BindTexture(uint32_t stage, gpu::Texture* texture) {
    // Binding the texture that is already there costs no flush, so successive draws with one
    // texture can share a batch.
    if (!m_device || m_device->GetTexture(static_cast<int32_t>(stage)) == texture) return;
    FlushBatch();
    m_device->SetTexture(static_cast<int32_t>(stage), texture);
}

void Dx9Graphics::SetTexelSize(float width, float height) {
    // The base class goes first because UpdateTexelSizeParameter takes no arguments and reads the
    // stored size when it hands it to the current shader.
    Graphics::SetTexelSize(width, height);
    UpdateTexelSizeParameter();
}

// ---------------------------------------------------------------------------------------
// Transforms and viewport.

void Dx9Graphics::SetTransform(TransformKind kind, const Matrix4& matrix) {
    const std::optional<gpu::TransformSlot> slot = TransformSlotFor(kind);
    if (!m_device || !slot) return;
    FlushBatch();
    gpu::Matrix4 converted;
    for (int row = 0; row < 4; ++row) {
        // The rows are laid out one after another without transposing: matrix.m[3][0] becomes
        // element 12.
        for (int column = 0; column < 4; ++column) converted.m[row * 4 + column] = matrix.m[row][column];
    }
    m_device->SetTransform(*slot, converted);
}

void Dx9Graphics::SetViewport(const Viewport& viewport) {
    if (m_deviceLost || !m_device) return;
    // Queued geometry has to be drawn with the viewport it was queued under.
    FlushBatch();
    const gpu::Viewport converted{static_cast<int32_t>(viewport.x), static_cast<int32_t>(viewport.y),
                                  static_cast<int32_t>(viewport.width), static_cast<int32_t>(viewport.height),
                                  viewport.minZ, viewport.maxZ};
    const gpu::Result result = m_device->SetViewport(converted);
    if (!gpu::Succeeded(result)) {
        LOG_ERROR << "Failed to set viewport " << viewport.width << "x" << viewport.height
                  << " for Camera : " << gpu::ResultName(result);
    }
}

// ---------------------------------------------------------------------------------------
// Resets.

void Dx9Graphics::ResetRenderStates() {
    // The writes below go past SetRenderState and SetTexStage, so the caches would no longer match
    // the device. With -1 in each entry the next setting is passed on whatever its value. This
    // happens before the device test so that it also holds for a device made later.
    m_renderStateCache.fill(-1);
    for (auto& stage : m_stageCache) stage.fill(-1);
    if (!m_device) return;
    FlushBatch();

    gpu::RenderStates states = m_device->GetRenderStates();
    states.blendEnabled = true;
    states.sourceBlend = gpu::BlendFactor::SourceAlpha;
    states.destBlend = gpu::BlendFactor::InvSourceAlpha;
    states.alphaTestEnabled = true;
    // Together with Greater this drops nearly transparent pixels: an alpha of 2 is rejected and 3
    // is drawn.
    states.alphaReference = 2;
    states.alphaFunction = gpu::Compare::Greater;
    states.cull = gpu::CullMode::None;
    states.depthEnabled = false;
    states.depthWriteEnabled = false;
    states.depthFunction = gpu::Compare::Always;
    states.stencilEnabled = false;
    m_device->SetRenderStates(states);

    gpu::StageSetup first = ModulatingStage(m_device->GetStage(0));
    // Unlike ResetTextureStages, this reset also fixes the second alpha argument and the texture
    // coordinate set, so stage 0 does not depend on what was there before.
    first.alphaArg2 = gpu::StageArg::Diffuse;
    first.texCoordIndex = 0;
    m_device->SetStage(0, first);
    gpu::StageSetup second = DisabledStage(m_device->GetStage(1));
    second.texCoordIndex = 0;
    m_device->SetStage(1, second);

    m_device->SetTexture(0, nullptr);
    m_device->SetTexture(1, nullptr);
    // The textures were just taken off the device directly, so the table must be emptied with
    // them; SetTexture would otherwise take a texel size from an image that is no longer bound.
    m_boundImages.fill(nullptr);
    // SetBilinearFiltering returns at once when the flag already has the asked value. Going
    // through false makes the second call a real change, so the linear filters are written to the
    // device in either case.
    SetBilinearFiltering(false);
    SetBilinearFiltering(true);
    m_device->SetVertexLayout(gpu::VertexLayout::Transformed);
}

void Dx9Graphics::ResetTextureStages() {
    if (!m_device) return;
    FlushBatch();
    // Textures, render states and texture coordinate indices are left alone here; this is the
    // smaller of the two resets.
    m_device->SetStage(0, ModulatingStage(m_device->GetStage(0)));
    m_device->SetStage(1, DisabledStage(m_device->GetStage(1)));
}

}  // namespace graphics
