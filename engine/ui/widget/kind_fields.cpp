// The readers and writers of a kind's field table, one per value type.

#include "engine/ui/widget/kind_fields.h"

#include <strings.h>

#include "engine/core/math/colour.h"
#include "engine/core/script/scripthelper.h"

namespace ui::kindfields {

using namespace script::ScriptHelper;

bool ReadBool(const script::LuaRef& table, const char* key, const bool* fallback, bool current) {
    return GetTableBool(table, key, fallback ? *fallback : current);
}

int32_t ReadInt(const script::LuaRef& table, const char* key, const int32_t* fallback, int32_t current) {
    return GetTableInt(table, key, fallback ? *fallback : current);
}

float ReadFloat(const script::LuaRef& table, const char* key, const float* fallback, float current) {
    return GetTableFloat(table, key, fallback ? *fallback : current);
}

// The fallback is a pointer to the field's stored const char*, so null means no default; the inner
// pointer must not be null, as it builds a std::string.
std::string ReadString(const script::LuaRef& table, const char* key, const char* const* fallback,
                       const std::string& current) {
    return GetTableString(table, key, fallback ? std::string(*fallback) : current);
}

math::Vec2 ReadVec2(const script::LuaRef& table, const char* key, const math::Vec2* fallback,
                    const math::Vec2& current) {
    return GetTableVec2(table, key, fallback ? *fallback : current);
}

math::Vec4 ReadVec4(const script::LuaRef& table, const char* key, const math::Vec4* fallback,
                    const math::Vec4& current) {
    return GetTableVec4(table, key, fallback ? *fallback : current);
}

// Takes no current value, unlike the other readers: without a fallback a missing key resets the
// colour to white.
uint32_t ReadColour(const script::LuaRef& table, const char* key, const math::Vec4* fallback) {
    const math::Vec4 c = GetTableVec4(table, key, fallback ? *fallback : math::Vec4{1.0f, 1.0f, 1.0f, 1.0f});
    return ColorFromFloats(c.x, c.y, c.z, c.w);
}

int32_t ReadKeyword(const script::LuaRef& table, const char* key, const char* const* names, int32_t count,
                    int32_t fallback) {
    // A missing key reads as the fallback's own name, which the loop then matches back to its
    // index. The first match wins when names differ only in case.
    const std::string value = GetTableString(table, key, KeywordName(names, count, fallback));
    for (int32_t i = 0; i < count; ++i)
        if (strcasecmp(names[i], value.c_str()) == 0) return i;
    return fallback;
}

// Needs count of at least 1, since std::clamp requires its bounds in order. With three names,
// index 7 gives the last and -1 the first.
const char* KeywordName(const char* const* names, int32_t count, int32_t index) {
    return names[std::clamp(index, 0, count - 1)];
}

// Unpacks the colour into the four-float form ReadColour takes back.
void WriteColour(script::WriteLua& writer, const char* key, uint32_t colour) {
    writer.WriteVec4(key, ColorToVec4(colour));
}

}  // namespace ui::kindfields
