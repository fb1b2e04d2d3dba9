// Reading the boot pages from their Lua file.
#include <lua.hpp>

#include "engine/core/log/logger.h"
#include "engine/core/script/scripthelper.h"
#include "engine/gameflow/boot/boot_loader.h"
#include "engine/graphics/window/window_handler.h"
#include "engine/ui/sprite/sprite_set.h"

namespace gameflow {

namespace {

using script::LuaRef;
namespace SH = script::ScriptHelper;

// The length operator of a table; 0 for anything else.
int32_t TableLength(const LuaRef& table) {
    if (!table.IsTable()) return 0;
    lua_State* state = table.GetState();
    script::LuaStackGuard guard(state);
    table.Push();
    return static_cast<int32_t>(lua_objlen(state, -1));
}

// The first sprite-set entry of the list whose picture (less its clipped edges) is exactly
// the window's size in pixels; empty when none is. An entry's size is the one its sprite set
// declares: only an entry that declares none loads its picture to learn it, so pictures for
// other window sizes are never read.
std::string FindWindowSizedImage(const LuaRef& names) {
    const graphics::WindowHandler* window = graphics::WindowHandler::Instance();
    if (!window) return std::string();
    const int32_t width = window->GetWindowWidth();
    const int32_t height = window->GetWindowHeight();
    const int32_t count = TableLength(names);
    for (int32_t i = 1; i <= count; ++i) {
        const LuaRef name = SH::GetTableElement(names, i);
        if (!name.IsString()) continue;
        const std::string text = SH::ToString(name, "");
        const ui::SpriteInstance* entry = ui::SpriteSet::GetInstance().GetSprite(text);
        if (entry && (entry->width <= 0 || entry->height <= 0))
            entry = ui::SpriteSet::GetInstance().GetSpriteLoaded(text);
        if (!entry) continue;
        if (entry->width - entry->clipX == width && entry->height - entry->clipY == height) return text;
    }
    return std::string();
}

std::unique_ptr<BootLoader::PageInfo> ReadPage(const LuaRef& table) {
    auto page = std::make_unique<BootLoader::PageInfo>();
    page->kind = SH::GetTableString(table, "Type", page->kind);
    page->image = SH::GetTableString(table, "Image", page->image);
    page->fullscreen = SH::GetTableBool(table, "Fullscreen", page->fullscreen);
    const LuaRef extra = SH::GetSubTable(table, "ExtraImages");
    if (extra.IsTable()) {
        const std::string fitting = FindWindowSizedImage(extra);
        if (!fitting.empty()) {
            page->image = fitting;
            page->fullscreen = true;
        }
    }
    page->stayTime = SH::GetTableFloat(table, "StayTime", page->stayTime);
    page->fadeInTime = SH::GetTableFloat(table, "FadeIn", page->fadeInTime);
    page->fadeOutTime = SH::GetTableFloat(table, "FadeOut", page->fadeOutTime);
    page->allowSkip = SH::GetTableBool(table, "AllowSkip", page->allowSkip);
    page->sound = SH::GetTableString(table, "Sound", page->sound);
    page->soundTime = SH::GetTableFloat(table, "SoundTime", page->soundTime);
    page->playDuringFadeIn = SH::GetTableBool(table, "PlayDuringFadeIn", page->playDuringFadeIn);
    page->fullscreenMode = SH::GetTableInt(table, "FullscreenMode", page->fullscreenMode);
    return page;
}

}  // namespace

void BootLoader::Load(const std::string& file) {
    script::StatePtr state(SH::CreateState(false));
    if (!state || !SH::DoFile(state.get(), file)) {
        LOG_ERROR << "Unable to load bootloader files from file " << file << "!";
        return;
    }
    // The references go before the state closes.
    {
        const LuaRef pages = SH::GetGlobalTable(state.get(), "Pages");
        const int32_t count = TableLength(pages);
        for (int32_t i = 1; i <= count; ++i) {
            const LuaRef element = SH::GetTableElement(pages, i);
            if (element.IsTable()) m_pages.push_back(ReadPage(element));
        }
    }
}

}  // namespace gameflow
