#pragma once
// How the track kinds' values go into and come out of the track table: one overload per
// value type, so TimelineKeyAbstract<T> writes and reads its values without knowing T.
// Vectors are written as the Lua text writer writes them ({ x, y } and { x, y, z, w }).

#include <string>

#include "engine/core/math/vector.h"

namespace script {
class LuaRef;
class WriteLua;
}  // namespace script

namespace cutscene {

struct TimelineNativeSize;

void WriteTimelineValue(script::WriteLua& writer, const std::string& key, float value);
void WriteTimelineValue(script::WriteLua& writer, const std::string& key, const math::Vec2& value);
void WriteTimelineValue(script::WriteLua& writer, const std::string& key, const math::Vec4& value);
void WriteTimelineValue(script::WriteLua& writer, const std::string& key, const std::string& value);

// table[key], or the default when it is missing or of another type.
float ReadTimelineValue(const script::LuaRef& table, const std::string& key, float defaultValue);
math::Vec2 ReadTimelineValue(const script::LuaRef& table, const std::string& key, const math::Vec2& defaultValue);
math::Vec4 ReadTimelineValue(const script::LuaRef& table, const std::string& key, const math::Vec4& defaultValue);
std::string ReadTimelineValue(const script::LuaRef& table, const std::string& key, const std::string& defaultValue);

// A value just read from a file, in the units of the current logical screen: Vec2 values
// scale by the native size, the other types stay as they are.
inline float ScaleLoadedValue(float value, const TimelineNativeSize&) { return value; }
math::Vec2 ScaleLoadedValue(const math::Vec2& value, const TimelineNativeSize& native);
inline const math::Vec4& ScaleLoadedValue(const math::Vec4& value, const TimelineNativeSize&) { return value; }
inline const std::string& ScaleLoadedValue(const std::string& value, const TimelineNativeSize&) { return value; }

}  // namespace cutscene
