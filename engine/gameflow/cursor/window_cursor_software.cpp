// The software forms of the cursors: "cursors/sprites.lua" and "cursors/cursors.lua".

#include "engine/core/files/file_system.h"
#include "engine/core/log/logger.h"
#include "engine/core/math/screen_metrics.h"
#include "engine/core/script/scripthelper.h"
#include "engine/core/script/state_holder.h"
#include "engine/gameflow/cursor/window_cursor.h"
#include "engine/graphics/images/image.h"
#include "engine/ui/sprite/sprite_set.h"

namespace gameflow {

namespace {

namespace SH = script::ScriptHelper;

constexpr const char* kSpriteSetFile = "cursors/sprites.lua";
constexpr const char* kCursorsFile = "cursors/cursors.lua";

// Only part of the picture is used when the clip is positive and smaller than the side.
float ClippedUV(int32_t clip, uint32_t side) {
    // The far texture coordinate along one side: a clip of 24 on a side of 32 gives 0.75, while a
    // clip of 0, below 0, or of 32 and more gives 1.0, the whole side.
    if (clip <= 0 || side == 0 || static_cast<uint32_t>(clip) >= side) return 1.0f;
    return static_cast<float>(clip) / static_cast<float>(side);
}

}  // namespace

void WindowCursor::LoadSoftwareCursors() {
    if (util::FileExists(kSpriteSetFile)) ui::SpriteSet::GetInstance().AddSet(kSpriteSetFile, true);
    ReadSoftwareEntries();
}

void WindowCursor::ReadSoftwareEntries() {
    if (!util::FileExists(kCursorsFile)) return;
    script::StateHolder holder;
    if (!holder.Load(kCursorsFile)) return;
    const script::LuaRef entries = holder.GetTable("Cursors");
    const math::ScreenMetrics& screen = math::GetScreenMetrics();
    // Lua lists count from 1, and the first index without a table ends the loop, so a gap hides
    // the entries after it.
    for (int32_t i = 1; entries.IsTable(); ++i) {
        const script::LuaRef entry = SH::GetTableElement(entries, i);
        if (!entry.IsTable()) break;
        const std::string name = SH::GetTableString(entry, "Name", "");
        if (name.empty()) continue;
        // An entry only adds a software form to a cursor already in the set, so the cursor files
        // must be loaded before this runs.
        CursorData* cursor = FindCursor(name);
        if (!cursor) {
            LOG_WARNING << "Cursor entry '" << name << "' is not defined";
            continue;
        }
        const std::string image = SH::GetTableString(entry, "Image", "");
        if (image.empty()) continue;
        m_hasSoftwareCursors = true;
        ui::UISprite& sprite = cursor->sprite;
        if (!sprite.SetImageUV(image, math::Vec2(0.0f, 0.0f), math::Vec2(1.0f, 1.0f), false)) continue;
        const graphics::Image* picture = sprite.GetImage();
        if (!picture) continue;
        // The offsets are scaled per axis to screen units: an OffsetX of 16 with an invWidth of
        // 1/1600 gives 0.01.
        cursor->hotspot = math::Vec2(static_cast<float>(SH::GetTableInt(entry, "OffsetX", 0)) * screen.invWidth,
                                     static_cast<float>(SH::GetTableInt(entry, "OffsetY", 0)) * screen.invHeight);
        const math::Vec2 uv2(ClippedUV(SH::GetTableInt(entry, "ClipX", 0), picture->GetWidth()),
                             ClippedUV(SH::GetTableInt(entry, "ClipY", 0), picture->GetHeight()));
        // Must come before the draw size is read, or that size would be the whole picture's.
        sprite.SetUV(math::Vec2(0.0f, 0.0f), uv2);
        // The drawn size follows the clip, so that a clipped cursor is cut, not squeezed.
        sprite.SetDrawSize(sprite.GetImageRectSize());
    }
    if (!m_hasSoftwareCursors) return;

    const script::LuaRef settings = holder.GetTable("Settings");
    const bool force = SH::GetTableBool(settings, "ForceCursors", false);
    const bool prefer = SH::GetTableBool(settings, "PreferCursors", false);
    // Without an explicit AllowToggle, the switch is offered only for cursors that are preferred
    // and not forced; a value in the file wins, even with ForceCursors.
    m_allowToggle = SH::GetTableBool(settings, "AllowToggle", prefer && !force);
    if (force || prefer) UseSoftwareCursors();
    // Trails drawn by the desktop lag behind a hardware cursor the game keeps replacing.
    if (!m_softwareMode && platform::GetMouseTrails() > 1) {
        // Comes after the settings so that it overrides an AllowToggle of true from the file.
        m_allowToggle = false;
        UseSoftwareCursors();
    }
}

}  // namespace gameflow
