/*
 * Fills the effect table from its Lua file, one heap-made record per row. Instance makes the table
 * and has Load run once; the base class's file reader then gives rows to LoadObject, which copies
 * the fields with their defaults and files the record under its name. Play operations look rows up
 * there by name.
 */
#include "engine/anim/vfx/system/vfx_system_data.h"

#include <memory>

#include "engine/core/script/scripthelper.h"

namespace vfx {

namespace SH = script::ScriptHelper;

VFXSystemData& VFXSystemData::Instance() {
    static VFXSystemData& data = *new VFXSystemData();
    // The comma expression makes Load the initialiser of a static, so it runs on the first call
    // only.
    static const bool loaded = (data.Load(), true);
    (void)loaded;
    return data;
}

VFXSystemData::VFXSystemData(std::string fileName) : m_fileName(std::move(fileName)) {}

void VFXSystemData::Load() { LoadFromFile(m_fileName, kTableName, true); }

void VFXSystemData::LoadObject(const script::LuaRef& entry) {
    auto info = std::make_unique<VFXSystemInfo>();
    info->name = SH::GetTableString(entry, "Name", "");
    if (info->name.IsEmpty()) return;
    info->type = SH::GetTableString(entry, "Type", "");
    info->file = SH::GetTableString(entry, "File", "");
    info->sound = SH::GetTableString(entry, "Sound", "");
    info->p2dCount = SH::GetTableInt(entry, "P2DCount", 1);
    info->delay = SH::GetTableFloat(entry, "Delay", 0.0f);
    info->spriteScale = SH::GetTableFloat(entry, "SpriteScale", 1.0f);
    info->textTime = SH::GetTableFloat(entry, "TextTime", 1.0f);
    info->textFloating = SH::GetTableBool(entry, "TextFloating", true);
    info->spriteAdditive = SH::GetTableBool(entry, "SpriteAdditive", false);
    info->target.Parse(SH::GetTableString(entry, "Target", ""));
    info->layer = SH::GetTableString(entry, "Layer", "");
    info->ignoreScale = SH::GetTableBool(entry, "IgnoreScale", false);
    // A refused record is still held by the unique_ptr and is deleted on return; release comes
    // only after the set has taken it.
    if (!m_records.Add(info->name.name, info.get())) return;  // the set logs the duplicate
    info.release();
}

}  // namespace vfx
