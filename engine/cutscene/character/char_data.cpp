/*
 * Builds the library of cutscene characters from Lua files and answers look-ups by character name.
 * The first Find or Count runs LoadAll, which lists the files and gives each to LoadFile; that
 * runs it in a Lua state of its own and has CharData::Load copy the tables into plain objects.
 * Positions are scaled from the file's canvas to fractions of it on the way in. The library owns
 * the characters, and Reset destroys them all. CharLayer and CharAnim also hold the playback
 * helpers that work on the loaded frames.
 */
#include "engine/cutscene/character/char_data.h"

#include <algorithm>

#include "engine/core/files/file_list.h"
#include "engine/core/log/logger.h"
#include "engine/core/math/random.h"
#include "engine/core/math/screen_metrics.h"
#include "engine/core/script/scripthelper.h"
#include "engine/core/vfs/vfs.h"

namespace cutscene {

namespace {

using namespace script::ScriptHelper;

// Created by the first Instance call and dropped by Reset, after which pointers from Find are dead
// and the next use reads the files again.
std::unique_ptr<CutsceneCharacterData> g_library;

// The file's canvas: every position of the file is in its pixels.
math::Vec2 CanvasScale(lua_State* state) {
    const math::ScreenMetrics& screen = math::GetScreenMetrics();
    const script::LuaRef system = GetGlobalTable(state, "System");
    int32_t width = GetTableInt(system, "Width", 0);
    int32_t height = GetTableInt(system, "Height", 0);
    // A missing or zero size falls back to the screen's, which also keeps a 0 from the file out of
    // the division below. A canvas of 1024 x 768 gives the factors 1/1024 and 1/768.
    const float w = width != 0 ? static_cast<float>(width) : screen.width;
    const float h = height != 0 ? static_cast<float>(height) : screen.height;
    return math::Vec2(1.0f / w, 1.0f / h);
}

math::Vec2 ScaledVec2(const script::LuaRef& table, const char* key, const math::Vec2& canvas) {
    const math::Vec2 value = GetTableVec2(table, key, math::Vec2(0.0f, 0.0f));
    // `canvas` already holds reciprocals, so this multiplies: (512, 384) on a 1024 x 768 canvas
    // becomes (0.5, 0.5).
    return math::Vec2(value.x * canvas.x, value.y * canvas.y);
}

std::vector<std::string> StringArray(const script::LuaRef& array) {
    std::vector<std::string> out;
    const int32_t count = GetLength(array);
    // Lua arrays count from 1. Items that are not strings are dropped, so the result can be
    // shorter than the array and its indices need not match.
    for (int32_t i = 1; i <= count; ++i) {
        const script::LuaRef item = GetTableElement(array, i);
        if (item.IsString()) out.push_back(ToString(item, ""));
    }
    return out;
}

// Accepts one string as a single frame, or an array whose items are strings or tables; other items
// are skipped. An empty array still answers true, so a layer can end up without frames and without
// an error. A duration of -1 means none was given, and FrameLength then uses the sprite's own
// length.
bool LoadCharFrames(CharLayer& layer, const script::LuaRef& frames) {
    if (frames.IsString()) {
        layer.frames.push_back(CharFrame{ToString(frames, ""), -1.0f, "", ""});
        return true;
    }
    if (!frames.IsTable()) return false;
    const int32_t count = GetLength(frames);
    for (int32_t i = 1; i <= count; ++i) {
        const script::LuaRef item = GetTableElement(frames, i);
        CharFrame frame;
        if (item.IsString()) {
            frame.anim = ToString(item, "");
        } else if (item.IsTable()) {
            frame.anim = GetTableString(item, "Anim", "");
            frame.duration = GetTableFloat(item, "Duration", -1.0f);
            frame.event = GetTableString(item, "Event", "");
            frame.sfx = GetTableString(item, "SFX", "");
        } else {
            continue;
        }
        layer.frames.push_back(std::move(frame));
    }
    return true;
}

std::unique_ptr<CharAnim> LoadCharAnim(const std::string& name, const script::LuaRef& table,
                                       const math::Vec2& canvas) {
    auto anim = std::make_unique<CharAnim>();
    anim->name = name;
    anim->nextAnim = GetTableString(table, "NextAnim", "");
    anim->onClick = GetTableString(table, "OnClick", "");
    anim->onClickAnim = GetTableString(table, "OnClickAnim", "");
    anim->triggerEvent = GetTableString(table, "TriggerEvent", "");
    anim->basePos = ScaledVec2(table, "BasePos", canvas);
    const script::LuaRef biped = GetSubTable(table, "BipedAnim");
    if (biped.IsString()) {
        anim->bipedAnims.push_back(ToString(biped, ""));
    } else {
        anim->bipedAnims = StringArray(biped);
    }
    const script::LuaRef layers = GetSubTable(table, "Layers");
    const int32_t count = GetLength(layers);
    for (int32_t i = 1; i <= count; ++i) {
        const script::LuaRef item = GetTableElement(layers, i);
        if (!item.IsTable()) continue;
        auto layer = std::make_unique<CharLayer>();
        layer->sort = GetTableFloat(item, "Sort", 0.0f);
        layer->offset = ScaledVec2(item, "Offset", canvas);
        layer->wrapAnim = GetTableBool(item, "WrapAnim", true);
        layer->lipSync = GetTableBool(item, "LipSync", false);
        layer->elementId = GetTableString(item, "ElementID", "");
        if (!LoadCharFrames(*layer, GetSubTable(item, "Frames"))) {
            // Only logged: the layer is still added with no frames, and ShowFrame returns early
            // for such a layer.
            LOG_ERROR << "No valid animation frames in animation " << name;
        }
        // With a single frame there is nothing to choose between. A failed Init drops the chooser,
        // so lipSync can be true while lipChooser is null; test the pointer, not the flag.
        if (layer->lipSync && layer->GetFrameCount() > 1) {
            layer->lipChooser = std::make_unique<audio::VoiceLipSync>();
            if (!layer->lipChooser->Init(layer->GetFrameCount())) layer->lipChooser.reset();
        }
        anim->layers.push_back(std::move(layer));
    }
    return anim;
}

}  // namespace

// Clamps the index, so with three frames 7 shows frame 2 and -1 shows frame 0. The frame time, UV
// range and animation time start afresh, so nothing carries over from the previous image.
void CharLayer::ShowFrame(int32_t i) {
    if (frames.empty()) return;
    currentFrame = std::clamp(i, 0, GetFrameCount() - 1);
    frameTime = 0.0f;
    sprite.SetImage(frames[static_cast<size_t>(currentFrame)].anim);
    sprite.SetUV(math::Vec2(0.0f, 0.0f), math::Vec2(1.0f, 1.0f));
    sprite.SetAnimTime(0.0f);
}

float CharLayer::FrameLength(int32_t i) const {
    if (i < 0 || i >= GetFrameCount()) return 0.0f;
    const float duration = frames[static_cast<size_t>(i)].duration;
    // The fallback is the length of the image the sprite holds now, so it fits frame i only while
    // that frame is the one shown.
    return duration > 0.0f ? duration : sprite.GetAnimLength();
}

// The longest layer decides: layers of 2, 5 and 3 frames give 5. An animation without layers still
// counts as 1.
int32_t CharAnim::GetLength() const {
    int32_t length = 1;
    for (const auto& layer : layers) length = std::max(length, layer->GetFrameCount());
    return length;
}

// Fails only when the file defines no Character table, and then before any field is changed.
bool CharData::Load(lua_State* state) {
    const script::LuaRef character = GetGlobalTable(state, "Character");
    if (!character.IsTable()) return false;
    const math::Vec2 canvas = CanvasScale(state);
    biped = GetTableBool(character, "IsBiped", false);
    shouldShow = GetTableString(character, "ShouldShow", "");
    shouldHide = GetTableString(character, "ShouldHide", "");
    timeout = GetTableString(character, "Timeout", "");
    fadeIn = GetTableFloat(character, "FadeIn", -1.0f);
    fadeOut = GetTableFloat(character, "FadeOut", -1.0f);
    xFade = GetTableFloat(character, "XFade", -1.0f);
    pos = ScaledVec2(character, "Pos", canvas);

    for (const std::string& setName : StringArray(GetSubTable(character, "AnimSets"))) {
        auto set = std::make_unique<CharAnimSet>();
        set->name = setName;
        // AnimSets lists only the names; the members of each set stand in the Character table
        // under the set's name.
        set->anims = StringArray(GetSubTable(character, setName));
        // The first set of a name wins; a repeat is logged and freed by its unique_ptr when the
        // loop moves on.
        if (animSets.Find(setName)) {
            LOG_BADDATA << "Duplicate animset name '" << setName << "' !!";
            continue;
        }
        animSets.Add(setName, set.release());
    }
    // After a successful load an "Idle" set is there, though perhaps empty, in which case
    // RandomMember still answers "none".
    if (!animSets.Find("Idle")) {
        auto idle = std::make_unique<CharAnimSet>();
        idle->name = "Idle";
        animSets.Add("Idle", idle.release());
    }

    for (const std::string& animName : StringArray(GetSubTable(character, "Animations"))) {
        const script::LuaRef table = GetGlobalTable(state, animName);
        // Each animation is a global table of its own, not a part of Character. Listed names
        // without a table, and repeated names, are passed over silently.
        if (!table.IsTable() || animations.Find(animName)) continue;
        animations.Add(animName, LoadCharAnim(animName, table, canvas).release());
    }
    return true;
}

std::string CharData::RandomMember(const std::string& setName) const {
    const CharAnimSet* set = animSets.Find(setName);
    if (!set || set->anims.empty()) return "none";
    // The highest index, not the count: three members draw from 0 to 2. The empty set has returned
    // already, so this is never -1.
    const int32_t last = static_cast<int32_t>(set->anims.size()) - 1;
    return set->anims[static_cast<size_t>(math::Random::Instance().RangeInt(0, last))];
}

bool CharData::HasNonEmptySet(const std::string& setName) const {
    const CharAnimSet* set = animSets.Find(setName);
    return set && !set->anims.empty();
}

CutsceneCharacterData& CutsceneCharacterData::Instance() {
    if (!g_library) g_library = std::make_unique<CutsceneCharacterData>();
    return *g_library;
}

void CutsceneCharacterData::Reset() { g_library.reset(); }

CharData* CutsceneCharacterData::Find(const std::string& name) {
    if (!m_loaded) LoadAll();
    return m_characters.Find(name);
}

size_t CutsceneCharacterData::Count() {
    if (!m_loaded) LoadAll();
    return m_characters.Count();
}

void CutsceneCharacterData::LoadAll() {
    // Set before the scan, so an empty folder or failing files are not searched again on each
    // Find.
    m_loaded = true;
    std::vector<std::string> files;
    vfs::VFS& fileSystem = vfs::VFS::Instance();
    // Source files are listed before compiled ones and LoadFile keeps the first that loads under a
    // name, so "hero.lua" wins over "hero.luac", which still gets its turn if the former fails.
    fileSystem.FindFiles(files, "character", "lua");
    fileSystem.FindFiles(files, "character", "luac");
    // The disk is a fallback for the whole folder: one character file in a mounted archive is
    // enough to leave the disk files unread.
    if (files.empty()) {
        util::FileList disk;
        disk.Scan("character/*.luac");
        disk.Scan("character/*.lua");
        for (int i = 0; i < disk.GetCount(); ++i) files.push_back(disk.GetFileName(i));
    }
    for (const std::string& file : files) LoadFile(file);
}

bool CutsceneCharacterData::LoadFile(const std::string& path) {
    const size_t slash = path.find_last_of("/\\");
    const std::string fileName = slash == std::string::npos ? path : path.substr(slash + 1);
    if (fileName == "sprites.lua") return false;
    // Cut at the first dot, so "hero.v2.lua" is also "hero" and competes with "hero.lua" for the
    // name.
    const size_t dot = fileName.find('.');
    const std::string name = fileName.substr(0, dot);
    if (m_characters.Find(name)) return false;

    // Every file defines the same global Character, so each gets a fresh state that closes when
    // this function returns. Load must therefore copy out whatever the character needs later.
    script::StatePtr state(script::ScriptHelper::CreateState(false));
    auto character = std::make_unique<CharData>();
    character->name = name;
    if (!state || !script::ScriptHelper::DoFile(state.get(), path) || !character->Load(state.get())) {
        LOG_ERROR << "Unable to load character data " << path << "!";
        return false;
    }
    // A character without animations is dropped without a message, and its name stays free for a
    // later file.
    if (character->animations.IsEmpty()) return false;
    m_characters.Add(name, character.release());
    return true;
}

}  // namespace cutscene
