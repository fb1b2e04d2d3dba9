#pragma once
// Compiled and linked GL programs: the fixed-function ones and user pixel programs, each
// linked with one of the two vertex programs.

#include <array>
#include <string>
#include <vector>

#include "platform/gpu/ff_shader.h"
#include "platform/gpu/gl_api.h"
#include "platform/gpu/gl_resource.h"

namespace gpu {

// 0 with the compiler's or linker's messages in `log` on failure.
GLuint CompileShader(GLenum type, const std::string& source, std::string* log);
GLuint LinkProgram(GLuint vertexShader, GLuint fragmentShader, std::string* log);

// Gives the GLSL compiler's own tables back once programs have stopped being compiled.
// Software GL keeps its built-in function library (about 7 MB of heap) loaded from the
// first compile on; programs are compiled in bursts (the device's start, the first draws of
// a new state combination, a shader package), so after a number of presented frames
// without a compile the library is released. The next compile loads it again (about 20 ms
// once); shaders compiled before still link. One per device; GL thread only.
class CompilerIdleRelease {
public:
    // Frames presented without a compile before the compiler is released.
    static constexpr int32_t kQuietFrames = 120;

    // Once per presented frame; true when this call released the compiler.
    bool FramePresented();

private:
    uint64_t m_compilesSeen = 0;
    int32_t m_quietFrames = 0;
    bool m_loaded = false;
};

// Shaders compiled by CompileShader in this process, successful or not.
uint64_t CompiledShaderCount();

// A program with the locations of the uniforms the device feeds, and the stamps of the
// values it last received (0: never).
struct LinkedProgram {
    GLuint id = 0;
    GLint screenToClip = -1;
    GLint worldViewProj = -1;
    GLint pixelShift = -1;
    GLint flipY = -1;
    GLint textureFactor = -1;
    GLint alphaReference = -1;
    uint32_t viewStamp = 0;
    uint32_t transformStamp = 0;
    uint32_t factorStamp = 0;
    uint32_t alphaStamp = 0;

    // Looks the uniforms up and points the stage samplers at units 0 and 1.
    void FindUniforms();
};

class GLPixelProgram final : public PixelProgram, public DeviceResource {
public:
    static std::unique_ptr<GLPixelProgram> Create(GLDevice& device, const std::string& glsl,
                                                  const std::array<GLuint, 2>& vertexShaders, std::string* log);
    ~GLPixelProgram() override;

    const std::vector<Constant>& GetConstants() const override { return m_constants; }
    bool SetFloats(const std::string& name, const float* values, int32_t elements, int32_t firstElement) override;
    bool SetInts(const std::string& name, const int32_t* values, int32_t elements, int32_t firstElement) override;

    // The program linked with the vertex program (linked on first use, so a program
    // nothing draws with holds no linked GL program); null when that link fails or the
    // device is gone.
    LinkedProgram* GetLinked(VertexProgram vertex);
    // True while a GL program linked with the vertex program exists.
    bool IsLinked(VertexProgram vertex) const { return m_links[static_cast<size_t>(vertex)].program.id != 0; }
    // Sends the constants that changed since this linked program last received them.
    void ApplyConstants(VertexProgram vertex);

protected:
    void ReleaseGL() override;

private:
    struct Value {
        std::vector<float> floats;
        std::vector<int32_t> ints;
        uint32_t stamp = 0;
    };
    struct Link {
        LinkedProgram program;
        std::vector<GLint> locations;   // per constant
        std::vector<uint32_t> applied;  // stamp per constant
        bool tried = false;
    };

    GLPixelProgram(GLDevice& device, GLuint fragment, const std::array<GLuint, 2>& vertexShaders);
    bool LinkFor(VertexProgram vertex, std::string* log);
    // Deletes the program linked with the vertex program; the next GetLinked links again.
    void Unlink(VertexProgram vertex);
    int32_t FindConstant(const std::string& name) const;
    // Copies `elements` elements into the stored value of a constant of a matching kind.
    template <typename T>
    bool Store(const std::string& name, const T* values, int32_t elements, int32_t firstElement);

    GLuint m_fragment;
    std::array<GLuint, 2> m_vertexShaders;
    std::array<Link, 2> m_links;
    std::vector<Constant> m_constants;
    std::vector<Value> m_values;
    uint32_t m_stamp = 0;
};

}  // namespace gpu
