// Generation of the fixed-function programs.
#include "platform/gpu/ff_shader.h"

namespace gpu {

namespace {

// Key layout: 16 bits per stage, then 4 bits of alpha comparison (0 = no test).
//   bits 0-2 colour op, 3-4 colour arg 1, 5-6 colour arg 2, 7-9 alpha op,
//   10-11 alpha arg 1, 12-13 alpha arg 2, 14 coordinate set, 15 texture bound.
constexpr int kStageBits = 16;
constexpr int kAlphaShift = kStageBits * kFixedStages;

struct StageKey {
    StageOp colourOp;
    StageArg colourArg1, colourArg2;
    StageOp alphaOp;
    StageArg alphaArg1, alphaArg2;
    int32_t coordinateSet;
    bool hasTexture;
};

uint64_t PackStage(const StageKey& s) {
    return static_cast<uint64_t>(s.colourOp) | static_cast<uint64_t>(s.colourArg1) << 3 |
           static_cast<uint64_t>(s.colourArg2) << 5 | static_cast<uint64_t>(s.alphaOp) << 7 |
           static_cast<uint64_t>(s.alphaArg1) << 10 | static_cast<uint64_t>(s.alphaArg2) << 12 |
           static_cast<uint64_t>(s.coordinateSet & 1) << 14 | static_cast<uint64_t>(s.hasTexture ? 1 : 0) << 15;
}

StageKey UnpackStage(uint64_t bits) {
    StageKey s;
    s.colourOp = static_cast<StageOp>(bits & 7);
    s.colourArg1 = static_cast<StageArg>(bits >> 3 & 3);
    s.colourArg2 = static_cast<StageArg>(bits >> 5 & 3);
    s.alphaOp = static_cast<StageOp>(bits >> 7 & 7);
    s.alphaArg1 = static_cast<StageArg>(bits >> 10 & 3);
    s.alphaArg2 = static_cast<StageArg>(bits >> 12 & 3);
    s.coordinateSet = static_cast<int32_t>(bits >> 14 & 1);
    s.hasTexture = (bits >> 15 & 1) != 0;
    return s;
}

bool ReadsTexture(const StageKey& s) {
    const bool colour = s.colourOp != StageOp::SelectArg2 && s.colourArg1 == StageArg::Texture;
    const bool colour2 = s.colourOp != StageOp::SelectArg1 && s.colourArg2 == StageArg::Texture;
    const bool alphaUsed = s.colourOp != StageOp::DotProduct3;
    const bool alpha = alphaUsed && s.alphaOp != StageOp::SelectArg2 && s.alphaArg1 == StageArg::Texture;
    const bool alpha2 = alphaUsed && s.alphaOp != StageOp::SelectArg1 && s.alphaArg2 == StageArg::Texture;
    return colour || colour2 || alpha || alpha2;
}

std::string ArgValue(StageArg arg, bool hasTexture) {
    switch (arg) {
        case StageArg::Diffuse:
            return "v_diffuse";
        case StageArg::Current:
            return "previous";
        case StageArg::Texture:
            return hasTexture ? "texel" : "vec4(0.0, 0.0, 0.0, 1.0)";
        case StageArg::TextureFactor:
            return "u_textureFactor";
    }
    return "previous";
}

// The operation on two values of the given swizzle (".rgb" or ".a").
std::string OpExpression(StageOp op, const std::string& a1, const std::string& a2, const std::string& part) {
    switch (op) {
        case StageOp::SelectArg1:
            return a1 + part;
        case StageOp::SelectArg2:
            return a2 + part;
        case StageOp::Modulate:
            return a1 + part + " * " + a2 + part;
        case StageOp::Add:
            return a1 + part + " + " + a2 + part;
        case StageOp::BlendCurrentAlpha:
            return "mix(" + a2 + part + ", " + a1 + part + ", previous.a)";
        case StageOp::DotProduct3: {
            const std::string dot = "clamp(4.0 * dot(" + a1 + ".rgb - 0.5, " + a2 + ".rgb - 0.5), 0.0, 1.0)";
            return part == ".a" ? dot : "vec3(" + dot + ")";
        }
        case StageOp::Disable:
            break;
    }
    return "previous" + part;
}

std::string StageSource(int stage, const StageKey& s) {
    const std::string n = std::to_string(stage);
    std::string src = "    // stage " + n + "\n    previous = current;\n";
    if (s.hasTexture && ReadsTexture(s)) {
        src += "    texel = texture(u_stage" + n + ", v_tex" + std::to_string(s.coordinateSet) + ");\n";
    }
    const std::string c1 = ArgValue(s.colourArg1, s.hasTexture);
    const std::string c2 = ArgValue(s.colourArg2, s.hasTexture);
    if (s.colourOp == StageOp::DotProduct3) {
        src += "    current = vec4(" + OpExpression(s.colourOp, c1, c2, ".a") + ");\n";
        return src;
    }
    const std::string a1 = ArgValue(s.alphaArg1, s.hasTexture);
    const std::string a2 = ArgValue(s.alphaArg2, s.hasTexture);
    src += "    current = clamp(vec4(" + OpExpression(s.colourOp, c1, c2, ".rgb") + ", " +
           OpExpression(s.alphaOp, a1, a2, ".a") + "), 0.0, 1.0);\n";
    return src;
}

const char* CompareOperator(Compare function) {
    switch (function) {
        case Compare::Less:
            return "<";
        case Compare::Equal:
            return "==";
        case Compare::LessEqual:
            return "<=";
        case Compare::Greater:
            return ">";
        case Compare::NotEqual:
            return "!=";
        case Compare::GreaterEqual:
            return ">=";
        case Compare::Never:
        case Compare::Always:
            break;
    }
    return nullptr;
}

std::string AlphaTestSource(Compare function) {
    if (function == Compare::Never) {
        return "    discard;\n";
    }
    if (!CompareOperator(function)) {
        return "";
    }
    // The comparison is made on the 8-bit value, as the reference is one.
    return std::string("    if (!(int(current.a * 255.0 + 0.5) ") + CompareOperator(function) +
           " u_alphaReference)) {\n        discard;\n    }\n";
}

}  // namespace

VertexProgram VertexProgramFor(VertexLayout layout) {
    return layout == VertexLayout::World ? VertexProgram::World : VertexProgram::Transformed;
}

uint64_t MakeFixedFunctionKey(const StageSetup stages[kFixedStages], const bool stageHasTexture[kFixedStages],
                              bool alphaTestEnabled, Compare alphaFunction) {
    uint64_t key = 0;
    for (int i = 0; i < kFixedStages; ++i) {
        const StageSetup& setup = stages[i];
        // A disabled stage, or one that would take its colour from a missing texture,
        // ends the chain.
        if (setup.colourOp == StageOp::Disable ||
            (!stageHasTexture[i] && setup.colourArg1 == StageArg::Texture && setup.colourOp != StageOp::SelectArg2)) {
            break;
        }
        StageKey s{setup.colourOp,  setup.colourArg1, setup.colourArg2,    setup.alphaOp,
                   setup.alphaArg1, setup.alphaArg2,  setup.texCoordIndex, stageHasTexture[i]};
        if (s.alphaOp == StageOp::Disable) {
            // Alpha passes through a stage whose alpha operation is off.
            s.alphaOp = StageOp::SelectArg1;
            s.alphaArg1 = StageArg::Current;
            s.alphaArg2 = StageArg::Current;
        }
        if (s.colourOp == StageOp::DotProduct3) {
            s.alphaOp = StageOp::SelectArg1;
            s.alphaArg1 = s.alphaArg2 = StageArg::Current;
        }
        if (!s.hasTexture || !ReadsTexture(s)) {
            s.hasTexture = false;
            s.coordinateSet = 0;
        }
        // A stage counts as enabled through a non-zero colour op; an enabled stage always
        // has one, so an all-zero field means "chain ended".
        key |= PackStage(s) << (kStageBits * i);
    }
    const auto function = static_cast<uint64_t>(alphaFunction);
    if (alphaTestEnabled && function >= static_cast<uint64_t>(Compare::Never) &&
        function < static_cast<uint64_t>(Compare::Always)) {
        key |= function << kAlphaShift;
    }
    return key;
}

std::string VertexProgramSource(VertexProgram program) {
    std::string src =
        "#version 330 core\n"
        "layout(location = 0) in vec4 a_position;\n"
        "layout(location = 1) in vec4 a_diffuse;\n"
        "layout(location = 2) in vec2 a_tex0;\n"
        "layout(location = 3) in vec2 a_tex1;\n"
        "out vec4 v_diffuse;\n"
        "out vec2 v_tex0;\n"
        "out vec2 v_tex1;\n";
    if (program == VertexProgram::Transformed) {
        // Pixels of the target, centres on integers, to clip space of the viewport; the
        // reciprocal of rhw becomes w so that texture coordinates stay perspective-correct.
        // Targets keep their top row at GL's bottom; the window (u_flipY -1) at its top.
        src +=
            "uniform vec4 u_screenToClip;\n"
            "uniform float u_flipY;\n"
            "void main() {\n"
            "    float w = a_position.w > 0.0 ? 1.0 / a_position.w : 1.0;\n"
            "    vec2 ndc = (a_position.xy + u_screenToClip.xy) * u_screenToClip.zw - 1.0;\n"
            "    gl_Position = vec4(ndc.x * w, ndc.y * w * u_flipY, (a_position.z * 2.0 - 1.0) * w, w);\n";
    } else {
        // Row-vector matrices arrive transposed, which is what a column-vector product
        // needs. A target's rows run top-down in GL memory, so y is mirrored (not in the
        // window: u_flipY -1); depth goes from 0..1 to GL's -1..1; and the image moves half
        // a pixel right and down so that pixel centres fall on integer coordinates.
        src +=
            "uniform mat4 u_worldViewProj;\n"
            "uniform vec2 u_pixelShift;\n"
            "uniform float u_flipY;\n"
            "void main() {\n"
            "    vec4 clip = u_worldViewProj * vec4(a_position.xyz, 1.0);\n"
            "    float y = -clip.y + clip.w * u_pixelShift.y;\n"
            "    gl_Position = vec4(clip.x + clip.w * u_pixelShift.x, y * u_flipY, 2.0 * clip.z - clip.w, clip.w);\n";
    }
    src +=
        "    v_diffuse = a_diffuse;\n"
        "    v_tex0 = a_tex0;\n"
        "    v_tex1 = a_tex1;\n"
        "}\n";
    return src;
}

std::string FixedFunctionSource(uint64_t key) {
    std::string src =
        "#version 330 core\n"
        "in vec4 v_diffuse;\n"
        "in vec2 v_tex0;\n"
        "in vec2 v_tex1;\n"
        "uniform sampler2D u_stage0;\n"
        "uniform sampler2D u_stage1;\n"
        "uniform vec4 u_textureFactor;\n"
        "uniform int u_alphaReference;\n"
        "layout(location = 0) out vec4 o_colour;\n"
        "void main() {\n"
        "    vec4 current = v_diffuse;\n"
        "    vec4 previous = current;\n"
        "    vec4 texel = vec4(0.0, 0.0, 0.0, 1.0);\n";
    for (int i = 0; i < kFixedStages; ++i) {
        const uint64_t bits = key >> (kStageBits * i) & 0xFFFF;
        const StageKey stage = UnpackStage(bits);
        if (stage.colourOp == StageOp::Disable) {
            break;
        }
        src += StageSource(i, stage);
    }
    const uint64_t alphaFunction = key >> kAlphaShift & 0xF;
    if (alphaFunction != 0) {
        src += AlphaTestSource(static_cast<Compare>(alphaFunction));
    }
    src += "    o_colour = current;\n}\n";
    return src;
}

}  // namespace gpu
