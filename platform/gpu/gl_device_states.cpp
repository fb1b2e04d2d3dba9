// Render states, texture stages, samplers, textures, transforms and the viewport.
#include "platform/gpu/gl_device.h"

#include <algorithm>
#include <iterator>

#include "platform/gpu/gl_texture.h"

namespace gpu {

namespace {

GLenum CompareGL(Compare function) {
    switch (function) {
        case Compare::Never:
            return GL_NEVER;
        case Compare::Less:
            return GL_LESS;
        case Compare::Equal:
            return GL_EQUAL;
        case Compare::LessEqual:
            return GL_LEQUAL;
        case Compare::Greater:
            return GL_GREATER;
        case Compare::NotEqual:
            return GL_NOTEQUAL;
        case Compare::GreaterEqual:
            return GL_GEQUAL;
        // Shares the return below with values outside the enumeration.
        case Compare::Always:
            break;
    }
    return GL_ALWAYS;
}

GLenum BlendGL(BlendFactor factor) {
    switch (factor) {
        case BlendFactor::Zero:
            return GL_ZERO;
        case BlendFactor::One:
            return GL_ONE;
        case BlendFactor::SourceColour:
            return GL_SRC_COLOR;
        case BlendFactor::InvSourceColour:
            return GL_ONE_MINUS_SRC_COLOR;
        case BlendFactor::SourceAlpha:
            return GL_SRC_ALPHA;
        case BlendFactor::InvSourceAlpha:
            return GL_ONE_MINUS_SRC_ALPHA;
        case BlendFactor::DestColour:
            return GL_DST_COLOR;
        case BlendFactor::InvDestColour:
            return GL_ONE_MINUS_DST_COLOR;
        case BlendFactor::DestAlpha:
            return GL_DST_ALPHA;
        case BlendFactor::InvDestAlpha:
            return GL_ONE_MINUS_DST_ALPHA;
    }
    return GL_ONE;
}

GLenum StencilOpGL(StencilOperation operation) {
    switch (operation) {
        case StencilOperation::Keep:
            return GL_KEEP;
        case StencilOperation::Zero:
            return GL_ZERO;
        case StencilOperation::Replace:
            return GL_REPLACE;
        // GL_INCR and GL_DECR stop at the ends of the stencil range; the wrapping forms are
        // separate GL operations.
        case StencilOperation::IncrementSaturate:
            return GL_INCR;
        case StencilOperation::DecrementSaturate:
            return GL_DECR;
    }
    return GL_KEEP;
}

// GL folds the filter within a level and the choice between levels into one value: Linear with a
// Point mip filter gives GL_LINEAR_MIPMAP_NEAREST. A mip filter of None gives a plain filter,
// which samples the base level alone.
GLint MinFilterGL(Filter min, Filter mip) {
    const bool linear = min == Filter::Linear;
    switch (mip) {
        case Filter::Point:
            return linear ? GL_LINEAR_MIPMAP_NEAREST : GL_NEAREST_MIPMAP_NEAREST;
        case Filter::Linear:
            return linear ? GL_LINEAR_MIPMAP_LINEAR : GL_NEAREST_MIPMAP_LINEAR;
        case Filter::None:
            break;
    }
    return linear ? GL_LINEAR : GL_NEAREST;
}

// Any mode other than Clamp repeats.
GLint AddressGL(AddressMode mode) { return mode == AddressMode::Clamp ? GL_CLAMP_TO_EDGE : GL_REPEAT; }

void Toggle(GLenum capability, bool on) {
    if (on) {
        glEnable(capability);
    } else {
        glDisable(capability);
    }
}

// Row-vector product: (a * b)[r][c] = sum over k of a[r][k] * b[k][c].
Matrix4 Multiply(const Matrix4& a, const Matrix4& b) {
    // The result is built in a separate matrix, so it does not disturb the inputs while they are
    // still being read.
    Matrix4 out;
    for (int r = 0; r < 4; ++r) {
        for (int c = 0; c < 4; ++c) {
            float sum = 0.0f;
            for (int k = 0; k < 4; ++k) {
                // Element (row, column) sits at row * 4 + column, so the translation of a
                // row-vector matrix is in m[12] to m[14].
                sum += a.m[r * 4 + k] * b.m[k * 4 + c];
            }
            out.m[r * 4 + c] = sum;
        }
    }
    return out;
}

}  // namespace

void GLDevice::SetRenderStates(const RenderStates& states) { ApplyRenderStates(states, false); }

// Sends GL the groups of states that differ from m_states, or all of them when forced, which is
// for when GL may not hold what m_states says. The alpha test's switch and function need no call
// here: SelectProgram puts them into the program key.
void GLDevice::ApplyRenderStates(const RenderStates& n, bool force) {
    // This refers to m_states itself, so the comparisons must be finished before m_states is
    // overwritten further down.
    const RenderStates& o = m_states;
    if (force || n.blendEnabled != o.blendEnabled) {
        Toggle(GL_BLEND, n.blendEnabled);
    }
    // GL takes both factors in one call, so a change of either resends the pair. The same factors
    // apply to colour and alpha.
    if (force || n.sourceBlend != o.sourceBlend || n.destBlend != o.destBlend) {
        glBlendFunc(BlendGL(n.sourceBlend), BlendGL(n.destBlend));
    }
    if (force || n.cull != o.cull) {
        Toggle(GL_CULL_FACE, n.cull != CullMode::None);
        // GL is told to drop back faces whatever the mode; ApplyFrontFace selects the culled side
        // by choosing which winding counts as front.
        glCullFace(GL_BACK);
    }
    if (force || n.depthEnabled != o.depthEnabled) {
        Toggle(GL_DEPTH_TEST, n.depthEnabled);
    }
    if (force || n.depthFunction != o.depthFunction) {
        glDepthFunc(CompareGL(n.depthFunction));
    }
    if (force || n.stencilEnabled != o.stencilEnabled) {
        Toggle(GL_STENCIL_TEST, n.stencilEnabled);
    }
    // Function, reference and read mask share one GL call, so a change in any of them sends all
    // three.
    if (force || n.stencilFunction != o.stencilFunction || n.stencilReference != o.stencilReference ||
        n.stencilReadMask != o.stencilReadMask) {
        glStencilFunc(CompareGL(n.stencilFunction), n.stencilReference, n.stencilReadMask);
    }
    if (force || n.stencilFail != o.stencilFail || n.stencilDepthFail != o.stencilDepthFail ||
        n.stencilPass != o.stencilPass) {
        glStencilOp(StencilOpGL(n.stencilFail), StencilOpGL(n.stencilDepthFail), StencilOpGL(n.stencilPass));
    }
    // These two answers are taken now because ApplyWriteMasks and ApplyFrontFace read m_states,
    // and so must run after the assignment that would make the comparisons come out equal.
    const bool cullChanged = n.cull != o.cull;
    const bool masksChanged = n.colourWriteMask != o.colourWriteMask || n.depthWriteEnabled != o.depthWriteEnabled ||
                              n.stencilWriteMask != o.stencilWriteMask;
    // The texture factor and alpha reference are uniforms, not GL states. Raising the stamp makes
    // UpdateUniforms send the value to each program when it next draws.
    if (force || n.textureFactor != o.textureFactor) {
        ++m_factorStamp;
    }
    if (force || n.alphaReference != o.alphaReference) {
        ++m_alphaStamp;
    }
    m_states = n;
    if (force || masksChanged) {
        ApplyWriteMasks();
    }
    if (force || cullChanged) {
        ApplyFrontFace();
    }
}

// Depends on the target as well as the states, so it has to run again when drawing moves between
// the window and another target. Present also calls it, to put back the colour mask it opened for
// clearing the bands. Clears obey these masks too.
void GLDevice::ApplyWriteMasks() {
    const uint8_t mask = m_states.colourWriteMask;
    // The window's alpha stays 1, as a back buffer without alpha reads.
    glColorMask((mask & kWriteRed) != 0, (mask & kWriteGreen) != 0, (mask & kWriteBlue) != 0,
                (mask & kWriteAlpha) != 0 && !DrawsToWindow());
    // GL writes depth just while the depth test is enabled, so this mask has no effect on draws
    // when depthEnabled is off.
    glDepthMask(m_states.depthWriteEnabled ? GL_TRUE : GL_FALSE);
    glStencilMask(m_states.stencilWriteMask);
}

// A stage out of range yields stage 0's setup, since a reference has to name something.
const StageSetup& GLDevice::GetStage(int32_t stage) const {
    return m_stages[static_cast<size_t>(stage >= 0 && stage < kFixedStages ? stage : 0)];
}

// Makes no GL call: the setup takes effect when SelectProgram next builds its key from m_stages. A
// stage out of range is ignored.
void GLDevice::SetStage(int32_t stage, const StageSetup& setup) {
    if (stage >= 0 && stage < kFixedStages) {
        m_stages[static_cast<size_t>(stage)] = setup;
    }
}

const SamplerSetup& GLDevice::GetSampler(int32_t stage) const {
    return m_samplers[static_cast<size_t>(stage >= 0 && stage < kMaxStages ? stage : 0)];
}

// An unchanged setup or a stage out of range returns without touching GL.
void GLDevice::SetSampler(int32_t stage, const SamplerSetup& setup) {
    if (stage >= 0 && stage < kMaxStages && !(setup == m_samplers[static_cast<size_t>(stage)])) {
        ApplySampler(stage, setup, false);
    }
}

// The stage must be in range, as the callers' check is not repeated here. A sampler object bound
// to a texture unit overrides the filter and wrap settings of the texture itself, so these belong
// to the stage and stay when its texture is replaced.
void GLDevice::ApplySampler(int32_t stage, const SamplerSetup& n, bool force) {
    const GLuint sampler = m_samplerObjects[static_cast<size_t>(stage)];
    const SamplerSetup& o = m_samplers[static_cast<size_t>(stage)];
    if (force || n.minFilter != o.minFilter || n.mipFilter != o.mipFilter) {
        glSamplerParameteri(sampler, GL_TEXTURE_MIN_FILTER, MinFilterGL(n.minFilter, n.mipFilter));
    }
    if (force || n.magFilter != o.magFilter) {
        glSamplerParameteri(sampler, GL_TEXTURE_MAG_FILTER, n.magFilter == Filter::Linear ? GL_LINEAR : GL_NEAREST);
    }
    if (force || n.addressU != o.addressU) {
        glSamplerParameteri(sampler, GL_TEXTURE_WRAP_S, AddressGL(n.addressU));
    }
    if (force || n.addressV != o.addressV) {
        glSamplerParameteri(sampler, GL_TEXTURE_WRAP_T, AddressGL(n.addressV));
    }
    // Stored last, because `o` refers to this same entry and the comparisons above need the old
    // values.
    m_samplers[static_cast<size_t>(stage)] = n;
}

// Null unbinds the stage. A texture of another type or another device is refused and leaves the
// earlier binding in place. The device keeps a plain pointer and does not take ownership.
Result GLDevice::SetTexture(int32_t stage, Texture* texture) {
    if (stage < 0 || stage >= kMaxStages) {
        return kInvalidCall;
    }
    GLTexture* gl = nullptr;
    if (texture) {
        gl = dynamic_cast<GLTexture*>(texture);
        if (!gl || !gl->BelongsTo(this)) {
            return kInvalidCall;
        }
    }
    m_textures[static_cast<size_t>(stage)] = gl;
    // Must follow the store above, since it reads the texture from m_textures.
    BindStageTexture(stage);
    return kOk;
}

Texture* GLDevice::GetTexture(int32_t stage) const {
    return stage >= 0 && stage < kMaxStages ? m_textures[static_cast<size_t>(stage)] : nullptr;
}

void GLDevice::BindStageTexture(int32_t stage) {
    const GLTexture* texture = m_textures[static_cast<size_t>(stage)];
    // The stage's unit is left active afterwards, so a later glBindTexture acts on it unless
    // another unit is selected first.
    glActiveTexture(GL_TEXTURE0 + static_cast<GLenum>(stage));
    glBindTexture(GL_TEXTURE_2D, texture ? texture->GetName() : 0);
}

const Matrix4& GLDevice::GetTransform(TransformSlot slot) const { return m_transforms[static_cast<size_t>(slot)]; }

// Recombines all three matrices whichever slot changed. Vectors are rows, so the world matrix
// stands first and the projection last. The stamp rises even when the matrix is the same as
// before.
void GLDevice::SetTransform(TransformSlot slot, const Matrix4& matrix) {
    m_transforms[static_cast<size_t>(slot)] = matrix;
    const Matrix4 combined = Multiply(Multiply(m_transforms[static_cast<size_t>(TransformSlot::World)],
                                               m_transforms[static_cast<size_t>(TransformSlot::View)]),
                                      m_transforms[static_cast<size_t>(TransformSlot::Projection)]);
    std::copy(std::begin(combined.m), std::end(combined.m), m_worldViewProj.begin());
    ++m_transformStamp;
}

// Null, or a program of another type or device, returns drawing to the fixed-function programs
// that SelectProgram builds.
void GLDevice::SetPixelProgram(PixelProgram* program) {
    GLPixelProgram* gl = program ? dynamic_cast<GLPixelProgram*>(program) : nullptr;
    m_pixelProgram = gl && gl->BelongsTo(this) ? gl : nullptr;
}

void GLDevice::ApplyFrontFace() {
    // Targets hold their top row at GL's bottom, which mirrors every triangle: what looks
    // clockwise on screen winds counter-clockwise for GL. The window is not mirrored.
    const bool clockwiseFront = (m_states.cull == CullMode::Clockwise) != DrawsToWindow();
    glFrontFace(clockwiseFront ? GL_CW : GL_CCW);
}

void GLDevice::ApplyViewport() {
    // GL counts viewport rows from the bottom edge, while m_viewport counts from the top. In a
    // window 600 high, a viewport at y = 100 and 200 high starts at GL row 300.
    const int32_t y = DrawsToWindow() ? m_params.backBufferHeight - m_viewport.y - m_viewport.height : m_viewport.y;
    glViewport(m_viewport.x, y, m_viewport.width, m_viewport.height);
    glDepthRange(m_viewport.minZ, m_viewport.maxZ);
    // Makes each program fetch the viewport-based uniforms and the y flip again at its next draw.
    ++m_viewStamp;
}

}  // namespace gpu
