// Shader compilation, program linking and user pixel programs.
#include "platform/gpu/gl_program.h"

#include <algorithm>
#include <type_traits>

#include "platform/base/report.h"

namespace gpu {

namespace {

// Rises with every compile; CompilerIdleRelease watches it.
uint64_t g_compiledShaders = 0;

// Shaders and programs have separate GL queries for their logs, so the caller must say which kind
// of object it passes.
std::string InfoLog(GLuint object, bool program) {
    GLint length = 0;
    if (program) {
        glGetProgramiv(object, GL_INFO_LOG_LENGTH, &length);
    } else {
        glGetShaderiv(object, GL_INFO_LOG_LENGTH, &length);
    }
    // The length GL gives counts the terminating null, so 1 also means an empty log.
    if (length <= 1) {
        return "";
    }
    std::string text(static_cast<size_t>(length), '\0');
    if (program) {
        glGetProgramInfoLog(object, length, nullptr, text.data());
    } else {
        glGetShaderInfoLog(object, length, nullptr, text.data());
    }
    // Drops the terminator and whatever follows it, which would otherwise stay inside the string
    // and end up in reports.
    text.resize(text.find('\0') == std::string::npos ? text.size() : text.find('\0'));
    return text;
}

// Booleans count as Int because GL accepts integer uploads for them. A type without a case, such
// as a 3x3 matrix, becomes Other, which has no components and is not sent.
PixelProgram::ConstantType TypeOf(GLenum type) {
    using T = PixelProgram::ConstantType;
    switch (type) {
        case GL_FLOAT:
            return T::Float;
        case GL_FLOAT_VEC2:
            return T::Vec2;
        case GL_FLOAT_VEC3:
            return T::Vec3;
        case GL_FLOAT_VEC4:
            return T::Vec4;
        case GL_INT:
        case GL_BOOL:
            return T::Int;
        case GL_SAMPLER_2D:
        case GL_SAMPLER_CUBE:
            return T::Sampler;
        case GL_FLOAT_MAT4:
            return T::Matrix4;
        default:
            return T::Other;
    }
}

// Numbers per array element. Create sizes the storage with it and Store computes its offsets from
// it, so both must agree with the glUniform call chosen in ApplyConstants.
int32_t ComponentsOf(PixelProgram::ConstantType type) {
    using T = PixelProgram::ConstantType;
    switch (type) {
        case T::Float:
        case T::Int:
        case T::Sampler:
            return 1;
        case T::Vec2:
            return 2;
        case T::Vec3:
            return 3;
        case T::Vec4:
            return 4;
        case T::Matrix4:
            return 16;
        case T::Other:
            break;
    }
    return 0;
}

// Decides which of a Value's two vectors holds the data: ints for these types, floats for the
// others.
bool IsIntType(PixelProgram::ConstantType type) {
    return type == PixelProgram::ConstantType::Int || type == PixelProgram::ConstantType::Sampler;
}

}  // namespace

uint64_t CompiledShaderCount() { return g_compiledShaders; }

// Call once per presented frame; true is returned just for the frame that releases the compiler. A
// call that sees new compiles restarts the count, so the release comes on the kQuietFrames-th call
// in a row without any.
bool CompilerIdleRelease::FramePresented() {
    const uint64_t compiled = CompiledShaderCount();
    if (compiled != m_compilesSeen) {
        m_compilesSeen = compiled;
        m_quietFrames = 0;
        m_loaded = true;
        return false;
    }
    // While nothing is loaded the test stops before the increment, so the counter rests until the
    // next compile.
    if (!m_loaded || ++m_quietFrames < kQuietFrames) return false;
    glReleaseShaderCompiler();
    m_loaded = false;
    return true;
}

// Returns 0 on failure, with the messages in log if one is given; otherwise the caller owns the
// shader. Failed compiles are counted too, since they also put the compiler to work.
GLuint CompileShader(GLenum type, const std::string& source, std::string* log) {
    ++g_compiledShaders;
    GLuint shader = glCreateShader(type);
    const char* text = source.c_str();
    glShaderSource(shader, 1, &text, nullptr);
    glCompileShader(shader);
    GLint ok = GL_FALSE;
    glGetShaderiv(shader, GL_COMPILE_STATUS, &ok);
    if (ok != GL_TRUE) {
        if (log) {
            *log = InfoLog(shader, false);
        }
        glDeleteShader(shader);
        return 0;
    }
    return shader;
}

// Returns 0 on failure. The shaders stay the caller's in either case, so one vertex shader can
// serve many programs.
GLuint LinkProgram(GLuint vertexShader, GLuint fragmentShader, std::string* log) {
    GLuint program = glCreateProgram();
    glAttachShader(program, vertexShader);
    glAttachShader(program, fragmentShader);
    glLinkProgram(program);
    GLint ok = GL_FALSE;
    glGetProgramiv(program, GL_LINK_STATUS, &ok);
    // The linked code does not need its shaders attached. Left attached, a shader deleted later
    // would stay in memory until the program went too.
    glDetachShader(program, vertexShader);
    glDetachShader(program, fragmentShader);
    if (ok != GL_TRUE) {
        if (log) {
            *log = InfoLog(program, true);
        }
        glDeleteProgram(program);
        return 0;
    }
    return program;
}

// Needs a successfully linked id. A uniform the linker dropped gets location -1, which GL's
// uniform calls ignore.
void LinkedProgram::FindUniforms() {
    screenToClip = glGetUniformLocation(id, "u_screenToClip");
    worldViewProj = glGetUniformLocation(id, "u_worldViewProj");
    pixelShift = glGetUniformLocation(id, "u_pixelShift");
    flipY = glGetUniformLocation(id, "u_flipY");
    textureFactor = glGetUniformLocation(id, "u_textureFactor");
    alphaReference = glGetUniformLocation(id, "u_alphaReference");
    GLint previous = 0;
    glGetIntegerv(GL_CURRENT_PROGRAM, &previous);
    // glUniform1i writes to the program in use, so this one has to be current while its samplers
    // are tied to texture units 0 and 1.
    glUseProgram(id);
    const GLint stage0 = glGetUniformLocation(id, "u_stage0");
    const GLint stage1 = glGetUniformLocation(id, "u_stage1");
    if (stage0 >= 0) {
        glUniform1i(stage0, 0);
    }
    if (stage1 >= 0) {
        glUniform1i(stage1, 1);
    }
    // A program deleted while it was in use lived on only until now: GL has freed its name,
    // and nothing is in use then (the device forgot it when it was deleted).
    const GLuint restore = static_cast<GLuint>(previous);
    glUseProgram(restore != 0 && glIsProgram(restore) ? restore : 0);
}

// ---------------------------------------------------------------------------------------

GLPixelProgram::GLPixelProgram(GLDevice& device, GLuint fragment, const std::array<GLuint, 2>& vertexShaders)
    : DeviceResource(device), m_fragment(fragment), m_vertexShaders(vertexShaders) {}

GLPixelProgram::~GLPixelProgram() { Retire(); }

// Returns null if compiling or the trial link fails; the messages are reported and also copied to
// log if given. Once the object exists it owns the fragment shader, which ReleaseGL deletes.
std::unique_ptr<GLPixelProgram> GLPixelProgram::Create(GLDevice& device, const std::string& glsl,
                                                       const std::array<GLuint, 2>& vertexShaders, std::string* log) {
    std::string messages;
    GLuint fragment = CompileShader(GL_FRAGMENT_SHADER, glsl, &messages);
    if (fragment == 0) {
        base::Report(base::Level::Error) << "Unable to compile a pixel program: " << messages;
        if (log) {
            *log = messages;
        }
        return nullptr;
    }
    std::unique_ptr<GLPixelProgram> program(new GLPixelProgram(device, fragment, vertexShaders));
    // Linking with the pre-transformed vertex program proves the interface and lists the
    // constants; the world link waits for its first draw.
    if (!program->LinkFor(VertexProgram::Transformed, &messages)) {
        base::Report(base::Level::Error) << "Unable to link a pixel program: " << messages;
        if (log) {
            *log = messages;
        }
        return nullptr;
    }
    // Link 0 is the one just made: m_links is indexed by the VertexProgram value, and this line
    // relies on Transformed being 0.
    const GLuint id = program->m_links[0].program.id;
    GLint count = 0;
    glGetProgramiv(id, GL_ACTIVE_UNIFORMS, &count);
    for (GLint i = 0; i < count; ++i) {
        char name[256];
        GLsizei length = 0;
        GLint size = 0;
        GLenum type = 0;
        glGetActiveUniform(id, static_cast<GLuint>(i), sizeof(name), &length, &size, &type, name);
        std::string text(name, static_cast<size_t>(length));
        // GL lists an array under its first element, so "tint[0]" is cut to "tint", the name
        // callers pass to SetFloats or SetInts.
        if (text.size() > 3 && text.compare(text.size() - 3, 3, "[0]") == 0) {
            text.resize(text.size() - 3);
        }
        // The vertex program's own uniforms are the device's business.
        if (text == "u_screenToClip" || text == "u_worldViewProj" || text == "u_pixelShift" || text == "u_flipY") {
            continue;
        }
        Constant constant{text, TypeOf(type), size};
        program->m_constants.push_back(constant);
        Value value;
        // A vec3 array of 4 elements gets 3 * 4 = 12 floats, all zero until set.
        const size_t components = static_cast<size_t>(ComponentsOf(constant.type)) * static_cast<size_t>(size);
        if (IsIntType(constant.type)) {
            value.ints.assign(components, 0);
        } else {
            value.floats.assign(components, 0.0f);
        }
        // m_values and m_constants grow together, so one index serves both; skipping a uniform
        // must skip both.
        program->m_values.push_back(std::move(value));
    }
    // A linked program holds the driver's compiled code (about a megabyte in software GL);
    // programs are made at start whether or not anything draws with them, so the listing
    // link goes again and each vertex program is linked at its first draw.
    program->Unlink(VertexProgram::Transformed);
    return program;
}

// Links if there is no program yet, then looks up the constants' locations. During Create's
// listing link m_constants is still empty, so the locations are collected by the later link for
// drawing.
bool GLPixelProgram::LinkFor(VertexProgram vertex, std::string* log) {
    Link& link = m_links[static_cast<size_t>(vertex)];
    if (link.program.id == 0) {
        // Since this may run at a first draw, long after Create, the vertex shaders must still
        // exist then.
        link.program.id = LinkProgram(m_vertexShaders[static_cast<size_t>(vertex)], m_fragment, log);
        if (link.program.id == 0) {
            // Remembers the failure, so GetLinked does not link and report again at every draw.
            link.tried = true;
            return false;
        }
        link.program.FindUniforms();
    }
    link.tried = true;
    link.locations.clear();
    for (const Constant& constant : m_constants) {
        link.locations.push_back(glGetUniformLocation(link.program.id, constant.name.c_str()));
    }
    // Stamps of a fresh program start at 0, so values stored before this link are still sent to
    // it.
    link.applied.assign(m_constants.size(), 0);
    return true;
}

// The whole Link is reset, not just the id: tried must be cleared too, or GetLinked would not link
// again, and the old locations mean nothing to a new program.
void GLPixelProgram::Unlink(VertexProgram vertex) {
    Link& link = m_links[static_cast<size_t>(vertex)];
    if (link.program.id != 0) {
        glDeleteProgram(link.program.id);
    }
    link = Link();
}

// Links on first use. Null means the program is detached, its fragment shader is released or the
// link failed. The result points into m_links and stays owned by this object.
LinkedProgram* GLPixelProgram::GetLinked(VertexProgram vertex) {
    if (!IsAttached() || m_fragment == 0) {
        return nullptr;
    }
    Link& link = m_links[static_cast<size_t>(vertex)];
    if (!link.tried) {
        std::string messages;
        if (!LinkFor(vertex, &messages)) {
            base::Report(base::Level::Error) << "Unable to link a pixel program: " << messages;
        }
    }
    return link.program.id != 0 ? &link.program : nullptr;
}

// The link's program must be in use, as the glUniform calls write to the current one. GL keeps
// uniform values per program, so each link has its own stamps: a constant stamped 5 is sent once
// to each link that still holds 3, then skipped until it is stored again.
void GLPixelProgram::ApplyConstants(VertexProgram vertex) {
    Link& link = m_links[static_cast<size_t>(vertex)];
    for (size_t i = 0; i < m_constants.size() && i < link.locations.size(); ++i) {
        const Value& value = m_values[i];
        // Location -1 means this link has no such uniform. After Unlink the location list is empty
        // and the loop does not run at all.
        if (link.applied[i] == value.stamp || link.locations[i] < 0) {
            continue;
        }
        link.applied[i] = value.stamp;
        const GLint location = link.locations[i];
        const GLsizei count = m_constants[i].count;
        switch (m_constants[i].type) {
            case ConstantType::Float:
                glUniform1fv(location, count, value.floats.data());
                break;
            case ConstantType::Vec2:
                glUniform2fv(location, count, value.floats.data());
                break;
            case ConstantType::Vec3:
                glUniform3fv(location, count, value.floats.data());
                break;
            case ConstantType::Vec4:
                glUniform4fv(location, count, value.floats.data());
                break;
            case ConstantType::Matrix4:
                // GL_FALSE means no transposing: the sixteen floats are taken column by column.
                glUniformMatrix4fv(location, count, GL_FALSE, value.floats.data());
                break;
            case ConstantType::Int:
            case ConstantType::Sampler:
                glUniform1iv(location, count, value.ints.data());
                break;
            case ConstantType::Other:
                break;
        }
    }
}

// A linear search for the exact name, without "[0]"; -1 if the program has no such active
// constant.
int32_t GLPixelProgram::FindConstant(const std::string& name) const {
    for (size_t i = 0; i < m_constants.size(); ++i) {
        if (m_constants[i].name == name) {
            return static_cast<int32_t>(i);
        }
    }
    return -1;
}

// Changes just the copy in memory and makes no GL call, so constants can be set whichever program
// is in use; ApplyConstants sends them later. Returns false, storing nothing, for an unknown name,
// a bad range or the wrong number type.
template <typename T>
bool GLPixelProgram::Store(const std::string& name, const T* values, int32_t elements, int32_t firstElement) {
    const int32_t index = FindConstant(name);
    if (index < 0 || !values || elements <= 0 || firstElement < 0) {
        return false;
    }
    const Constant& constant = m_constants[static_cast<size_t>(index)];
    Value& value = m_values[static_cast<size_t>(index)];
    constexpr bool wantsInts = std::is_same_v<T, int32_t>;
    // Subtracting avoids overflow in firstElement + elements. With count 4 and elements 2,
    // firstElement 2 passes and 3 is refused; with elements 5 the right side is -1, so every start
    // is refused.
    if (IsIntType(constant.type) != wantsInts || firstElement > constant.count - elements) {
        return false;
    }
    // The two vectors have different types, so the choice must be made at compile time; an
    // ordinary if would not compile.
    std::vector<T>& stored = [&]() -> std::vector<T>& {
        if constexpr (wantsInts) {
            return value.ints;
        } else {
            return value.floats;
        }
    }();
    const size_t components = static_cast<size_t>(ComponentsOf(constant.type));
    // For a Vec4 array, 2 elements from firstElement 1 copy 8 floats to offset 4. The caller's
    // array must hold them all, as its length is not known here.
    std::copy(values, values + components * static_cast<size_t>(elements),
              stored.begin() + static_cast<std::ptrdiff_t>(components * static_cast<size_t>(firstElement)));
    // The counter is shared by all constants, and equal values get a new stamp too, so both links
    // send them again.
    value.stamp = ++m_stamp;
    return true;
}

// Counts are in array elements, not floats: one Matrix4 element reads 16 values.
bool GLPixelProgram::SetFloats(const std::string& name, const float* values, int32_t elements, int32_t firstElement) {
    return Store(name, values, elements, firstElement);
}

// Serves integers, booleans and samplers; for a sampler the value is the texture unit.
bool GLPixelProgram::SetInts(const std::string& name, const int32_t* values, int32_t elements, int32_t firstElement) {
    return Store(name, values, elements, firstElement);
}

// Can run twice, since released names are reset to 0. The vertex shaders are left alone because
// they were handed in and other programs may use them. Afterwards GetLinked returns null, while
// the constants' values remain in memory.
void GLPixelProgram::ReleaseGL() {
    Unlink(VertexProgram::Transformed);
    Unlink(VertexProgram::World);
    if (m_fragment != 0) {
        glDeleteShader(m_fragment);
        m_fragment = 0;
    }
}

}  // namespace gpu
