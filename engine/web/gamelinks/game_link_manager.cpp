/*
 * Starts up the optional more-games pack. Init waits for the application and decides whether the
 * pack is there, Setup mounts the archive before adding the strings, sprites and fonts that come
 * with it, and LoadFonts reads the font list from a Lua table. The language and the address key
 * are set with or without the pack, and Reset makes a new Init possible.
 */
#include "engine/web/gamelinks/game_link_manager.h"

#include <cstdint>

#include "engine/core/log/logger.h"
#include "engine/core/script/scripthelper.h"
#include "engine/core/script/state_cache.h"
#include "engine/core/strings/string_util.h"
#include "engine/core/vfs/vfs.h"
#include "engine/gameflow/app/game_app.h"
#include "engine/text/fonts/font_manager.h"
#include "engine/text/localization/strman.h"
#include "engine/ui/sprite/sprite_set.h"
#include "engine/web/gamelinks/game_link_data.h"

namespace gameflow {

namespace {

constexpr int32_t kBold = 700;

// The fonts file's state from the shared cache, given back when done.
class CachedState {
public:
    explicit CachedState(const std::string& file) : m_state(script::StateCache::Instance().Load(file)) {}
    ~CachedState() {
        if (m_state) script::StateCache::Instance().Release(m_state);
    }
    // A copy would release the same state a second time.
    CachedState(const CachedState&) = delete;
    CachedState& operator=(const CachedState&) = delete;
    lua_State* Get() const { return m_state; }

private:
    lua_State* m_state;
};

}  // namespace

GameLinkManager& GameLinkManager::Instance() {
    static GameLinkManager manager;
    return manager;
}

// Without an application the flag stays false, so a later call can still do the work. Once Setup
// has run, further calls do nothing, even with force.
void GameLinkManager::Init(bool force) {
    GameApp* app = GameApp::Instance();
    if (!app) {
        LOG_ERROR << "attempt to initialize GameLinkHelper before app is created";
        return;
    }
    if (m_initialised) return;
    const bool withPack = force || vfs::VFS::Instance().FileExists(kPackArchive);
    Setup(withPack, app->GetConfigString("Language", "auto"));
}

void GameLinkManager::Setup(bool withPack, const std::string& configLanguage) {
    m_initialised = true;
    if (withPack) {
        vfs::VFS& files = vfs::VFS::Instance();
        if (!files.HasArchive(kPackArchive)) files.AddArchive(kPackArchive, false);
        lang::StrMan::Instance().SetExtraTable(kPackStrings);
        ui::SpriteSet::GetInstance().AddSet(kPackSprites, true);
        LoadFonts();
        GameLinkFolders::SetPackFolder(GameLinkFolders::kPackFolder);
    }
    // "AUTO" gives "english"; any other value, even an empty one, is kept as written.
    m_language = util::ToLower(configLanguage) == "auto" ? "english" : configLanguage;
    m_urlKey = kUrlKey;
}

void GameLinkManager::LoadFonts() {
    // Declared before the references taken from it, so it is destroyed, and the state released,
    // after them.
    CachedState state(kPackFonts);
    const script::LuaRef fonts = state.Get() ? script::ScriptHelper::GetGlobalTable(state.Get(), "Fonts")
                                             : script::LuaRef();
    const script::LuaRef list = fonts.IsTable() ? script::ScriptHelper::GetSubTable(fonts, "default")
                                                : script::LuaRef();
    // A missing file, Fonts table or default list all end here, since each step hands on an empty
    // reference.
    if (!list.IsTable()) {
        LOG_ERROR << "moregames pack: cannot find fonts list";
        return;
    }
    const int32_t count = script::ScriptHelper::GetLength(list);
    for (int32_t i = 1; i <= count; ++i) {
        const script::LuaRef entry = script::ScriptHelper::GetTableElement(list, i);
        if (!entry.IsTable()) continue;
        const std::string name = script::ScriptHelper::GetTableString(entry, "Name", "moregamesfont");
        const std::string face = script::ScriptHelper::GetTableString(entry, "Face", "Arial");
        const int32_t width = script::ScriptHelper::GetTableInt(entry, "Width", 16);
        const int32_t height = script::ScriptHelper::GetTableInt(entry, "Height", 16);
        // A font that fails is logged and the loop goes on to the next.
        if (!fonts::FontManager::Instance().AddFont(name, face, width, height, false, kBold, 0, 0)) {
            LOG_ERROR << "moregames pack: Cannot load font: " << name << " : Face=" << face << " w=" << width
                      << " h=" << height;
        }
    }
}

// The archive, strings, sprites and fonts stay loaded; Setup's HasArchive check keeps a second run
// from mounting the archive again.
void GameLinkManager::Reset() {
    m_urlKey = kUrlKey;
    m_versionTag = kVersionTag;
    m_language = "english";
    m_initialised = false;
    GameLinkFolders::SetPackFolder("");
}

}  // namespace gameflow
