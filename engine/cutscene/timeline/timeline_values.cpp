/*
 * Gives each value type of a track the same pair of calls, so generic track code picks the right
 * Lua form by overload alone. Writers and readers hand their arguments straight to WriteLua and
 * the script helpers; the change of units is a separate step after the read.
 */
#include "engine/cutscene/timeline/timeline_values.h"

#include "engine/core/script/scripthelper.h"
#include "engine/core/script/write_lua.h"
#include "engine/cutscene/timeline/timeline_track.h"

namespace cutscene {

using namespace script::ScriptHelper;

void WriteTimelineValue(script::WriteLua& writer, const std::string& key, float value) {
    writer.WriteFloat(key, value);
}

void WriteTimelineValue(script::WriteLua& writer, const std::string& key, const math::Vec2& value) {
    writer.WriteVec2(key, value);
}

void WriteTimelineValue(script::WriteLua& writer, const std::string& key, const math::Vec4& value) {
    writer.WriteVec4(key, value);
}

void WriteTimelineValue(script::WriteLua& writer, const std::string& key, const std::string& value) {
    writer.WriteString(key, value);
}

float ReadTimelineValue(const script::LuaRef& table, const std::string& key, float defaultValue) {
    return GetTableFloat(table, key, defaultValue);
}

math::Vec2 ReadTimelineValue(const script::LuaRef& table, const std::string& key, const math::Vec2& defaultValue) {
    return GetTableVec2(table, key, defaultValue);
}

math::Vec4 ReadTimelineValue(const script::LuaRef& table, const std::string& key, const math::Vec4& defaultValue) {
    return GetTableVec4(table, key, defaultValue);
}

std::string ReadTimelineValue(const script::LuaRef& table, const std::string& key, const std::string& defaultValue) {
    return GetTableString(table, key, defaultValue);
}

math::Vec2 ScaleLoadedValue(const math::Vec2& value, const TimelineNativeSize& native) {
    // A file authored 1280 wide and loaded on a logical screen 1920 wide gives scale.x = 0.667, so
    // a stored 0.75 becomes 0.5. An unset native size gives 1 and leaves the value alone.
    const math::Vec2 scale = native.LoadScale();
    return math::Vec2(value.x * scale.x, value.y * scale.y);
}

}  // namespace cutscene
