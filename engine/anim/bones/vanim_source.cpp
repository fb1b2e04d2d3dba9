// Reading a ".va1" Lua source (global table "VA1Objects") into an animation.
#include <algorithm>
#include <cmath>
#include <limits>

#include "engine/anim/bones/vanim_file.h"
#include "engine/core/files/file_system.h"
#include "engine/core/log/logger.h"
#include "engine/core/script/scripthelper.h"

namespace bones {

namespace {

namespace SH = script::ScriptHelper;

// The stored 16-bit step of a value: truncated toward zero, held inside the int16 range.
int16_t ToStep(float value, float unit) {
    const double steps = std::trunc(static_cast<double>(value) / static_cast<double>(unit));
    return static_cast<int16_t>(std::clamp(steps, static_cast<double>(std::numeric_limits<int16_t>::min()),
                                           static_cast<double>(std::numeric_limits<int16_t>::max())));
}

VAnimVertex ReadVertex(const script::LuaRef& table) {
    const math::Vec2 position = SH::GetTableVec2(table, "Pos", math::Vec2(0.0f, 0.0f));
    const math::Vec2 uv = SH::GetTableVec2(table, "UV", math::Vec2(0.0f, 0.0f));
    VAnimVertex vertex;
    vertex.x = ToStep(position.x, kVAnimPositionUnit);
    vertex.y = ToStep(position.y, kVAnimPositionUnit);
    vertex.u = ToStep(std::clamp(uv.x, -4.0f, 4.0f), kVAnimUVUnit);
    vertex.v = ToStep(std::clamp(uv.y, -4.0f, 4.0f), kVAnimUVUnit);
    return vertex;
}

// False when the frame's vertex array does not hold exactly the vertex count.
bool ReadSourceFrame(const script::LuaRef& table, int32_t vertexCount, VAnimFrame& frame) {
    frame.visible = SH::GetTableBool(table, "Visible", true);
    frame.texture = SH::GetTableString(table, "Tex", "");
    frame.sort = SH::GetTableFloat(table, "Sort", 0.0f);
    const script::LuaRef vertices = SH::GetSubTable(table, "Vertices");
    if (SH::GetLength(vertices) != vertexCount) return false;
    frame.vertices.resize(static_cast<size_t>(vertexCount));
    for (int32_t i = 0; i < vertexCount; ++i) frame.vertices[i] = ReadVertex(SH::GetTableElement(vertices, i + 1));
    return true;
}

// The indices and frames of an object, taken only when the source gives complete geometry:
// positive counts, exactly IndexC indices each naming one of the VertC vertices, and
// exactly VertC vertices in every frame. Otherwise the object keeps no geometry at all, so
// that nothing partial reaches a pack.
bool ReadGeometry(const script::LuaRef& table, VAnimObject& object) {
    const script::LuaRef indices = SH::GetSubTable(table, "Indices");
    const script::LuaRef frames = SH::GetSubTable(table, "Frames");
    const int32_t frameCount = SH::GetLength(frames);
    if (object.indexCount <= 0 || object.vertexCount <= 0 || frameCount <= 0) return false;
    if (SH::GetLength(indices) != object.indexCount) return false;
    object.indices.resize(static_cast<size_t>(object.indexCount));
    for (int32_t i = 0; i < object.indexCount; ++i) {
        const int32_t index = SH::ToInt(SH::GetTableElement(indices, i + 1), 1) - 1;
        if (index < 0 || index >= object.vertexCount) return false;
        object.indices[i] = static_cast<uint16_t>(index);
    }
    object.frames.resize(static_cast<size_t>(frameCount));
    for (int32_t i = 0; i < frameCount; ++i) {
        if (!ReadSourceFrame(SH::GetTableElement(frames, i + 1), object.vertexCount, object.frames[i])) return false;
    }
    return true;
}

void ReadSourceObject(const script::LuaRef& table, const std::string& path, VAnimObject& object) {
    object.name = SH::GetTableString(table, "Name", "");
    object.type = SH::GetTableString(table, "Type", "");
    object.properties.Parse(SH::GetTableString(table, "Prop", ""));
    object.indexCount = SH::GetTableInt(table, "IndexC", 0);
    object.vertexCount = SH::GetTableInt(table, "VertC", 0);
    if (ReadGeometry(table, object)) return;
    LOG_BADDATA << "Vertex animation object " << object.name.name << " of " << path
                << " has no complete geometry; it is kept without any";
    object.indexCount = 0;
    object.vertexCount = 0;
    object.indices.clear();
    object.frames.clear();
}

}  // namespace

bool VAnimFile::AddLua(const std::string& path) {
    script::StatePtr state(SH::CreateState(false));
    if (!state || !SH::DoFile(state.get(), path)) {
        LOG_ERROR << "Unable to load vertex animatino data " << path << "!";
        return false;
    }
    const script::LuaRef objects = SH::GetGlobalTable(state.get(), "VA1Objects");
    const int32_t count = SH::GetLength(objects);
    if (count <= 0) return true;

    auto data = std::make_unique<VAnimData>();
    data->name = util::GetFileBaseName(path);
    data->objects.resize(static_cast<size_t>(count));
    for (int32_t i = 0; i < count; ++i) ReadSourceObject(SH::GetTableElement(objects, i + 1), path, data->objects[i]);
    data->Finish();
    m_awaiting.push_back(std::move(data));
    return true;
}

}  // namespace bones
