/*
 * Turns one keyframe into a Lua table and back. Load fills the fields from a table, with a
 * fallback for each value that is missing, and Save writes the same keys through the writer. Both
 * build the easing key names with one helper, so the names read and the names written cannot drift
 * apart.
 */
#include "engine/cutscene/video/vid_keyframe.h"

#include <cstdio>

#include "engine/core/math/easing.h"
#include "engine/core/script/scripthelper.h"
#include "engine/core/script/write_lua.h"

namespace cutscene {

namespace {

// "Easing1" to "Easing4", by slot.
std::string EasingKey(int slot) {
    char name[16];
    // Slots count from 0 but the names from 1: slot 0 gives "Easing1", slot 3 gives "Easing4".
    std::snprintf(name, sizeof(name), "Easing%d", slot + 1);
    return name;
}

}  // namespace

void VidKeyframe::Load(const script::LuaRef& table) {
    using namespace script::ScriptHelper;
    frame = GetTableInt(table, "Frame", 0);
    position = GetTableVec2(table, "Pos", math::Vec2(0.0f, 0.0f));
    const script::LuaRef scaleValue = GetSubTable(table, "Scale");
    // A single number scales both axes, so Scale = 2 becomes (2, 2); anything else is read as a
    // pair.
    if (scaleValue.IsNumber()) {
        const float uniform = ToFloat(scaleValue, 1.0f);
        scale = math::Vec2(uniform, uniform);
    } else {
        scale = ToVec2(scaleValue, math::Vec2(1.0f, 1.0f));
    }
    rotation = GetTableFloat(table, "Rotation", 0.0f);
    isVisible = GetTableBool(table, "IsVisible", true);
    isAdditive = GetTableBool(table, "IsAdditive", false);
    isFlipped = GetTableBool(table, "IsFlipped", false);
    color = GetTableVec4(table, "Color", math::Vec4(1.0f, 1.0f, 1.0f, 1.0f));
    triggerEvent = GetTableString(table, "TriggerEvent", "");
    triggerSound = GetTableString(table, "TriggerSound", "");
    image = GetTableString(table, "Image", "");
    sort = GetTableInt(table, "Sort", 0);
    for (int slot = 0; slot < kEasingCount; ++slot) {
        const std::string key = EasingKey(slot);
        KeyEasing& easing = easings[static_cast<size_t>(slot)];
        easing.code = static_cast<int32_t>(math::EasingFromString(GetTableString(table, key, "")));
        easing.param1 = GetTableFloat(table, key + "_Param1", 0.0f);
        easing.param2 = GetTableFloat(table, key + "_Param2", 0.0f);
    }
}

void VidKeyframe::Save(script::WriteLua& writer) const {
    writer.BeginTable(nullptr);
    writer.WriteInt("Frame", frame);
    writer.WriteVec2("Pos", position);
    // Written as a pair even when it was read as one number: Scale = 2 comes back as { 2, 2 }.
    writer.WriteVec2("Scale", scale);
    writer.WriteFloat("Rotation", rotation);
    writer.WriteVec4("Color", color);
    writer.WriteInt("IsVisible", isVisible ? 1 : 0);
    writer.WriteInt("IsAdditive", isAdditive ? 1 : 0);
    writer.WriteInt("IsFlipped", isFlipped ? 1 : 0);
    writer.WriteString("TriggerEvent", triggerEvent);
    writer.WriteString("TriggerSound", triggerSound);
    writer.WriteString("Image", image);
    writer.WriteInt("Sort", sort);
    for (int slot = 0; slot < kEasingCount; ++slot) {
        const KeyEasing& easing = easings[static_cast<size_t>(slot)];
        // A linear easing leaves out all three of its keys, its parameters included, so on the
        // next Load both parameters are 0.
        if (easing.code == 0) continue;
        const std::string key = EasingKey(slot);
        writer.WriteString(key, math::EasingToString(static_cast<uint32_t>(easing.code), "[", "]"));
        writer.WriteFloat(key + "_Param1", easing.param1);
        writer.WriteFloat(key + "_Param2", easing.param2);
    }
    writer.EndTable(true);
}

}  // namespace cutscene
