#pragma once
// The character library: one CharData per file of the folder "character/", each with named
// sets of animation names and named animations made of sprite layers (or of biped animation
// names for a biped character).
//
// File format (Lua): an optional table "System" {Width, Height} gives the canvas the file's
// positions are in (a missing or zero value stands for the logical screen's); positions and
// offsets are stored in screen units. The table "Character" holds the character's keys,
// "AnimSets" (set names, each also a key holding its animation names) and "Animations" (names
// of global tables, one animation each). A set "Idle" always exists.
//
// A layer's frame lasts its "Duration" in seconds, or, without one, one cycle of its picture
// (one second for a still file picture).

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "engine/audio/voice/voice_lip_sync.h"
#include "engine/core/containers/named_set.h"
#include "engine/core/math/vector.h"
#include "engine/core/script/lua_ref.h"
#include "engine/ui/sprite/ui_sprite.h"

struct lua_State;

namespace cutscene {

struct CharFrame {
    std::string anim;  // picture or sprite name
    float duration = -1.0f;  // seconds; not above 0: one cycle of the picture
    std::string event;
    std::string sfx;
};

struct CharLayer {
    std::string elementId;
    std::vector<CharFrame> frames;
    int32_t currentFrame = 0;
    math::Vec2 offset{0.0f, 0.0f};
    float sort = 0.0f;
    bool wrapAnim = true;
    bool lipSync = false;
    bool finished = false;
    float frameTime = 0.0f;  // seconds the current frame has shown
    ui::UISprite sprite;
    std::unique_ptr<audio::VoiceLipSync> lipChooser;
    uint8_t shown = 1;

    int32_t GetFrameCount() const { return static_cast<int32_t>(frames.size()); }
    // Shows frame i (clamped) on the sprite with texture coordinates (0, 0) to (1, 1).
    void ShowFrame(int32_t i);
    // Seconds frame i lasts.
    float FrameLength(int32_t i) const;
};

struct CharAnim {
    std::string name;
    std::string nextAnim;
    std::string onClick;
    std::string onClickAnim;
    std::string triggerEvent;
    math::Vec2 basePos{0.0f, 0.0f};
    std::vector<std::string> bipedAnims;
    std::vector<std::unique_ptr<CharLayer>> layers;

    // Frames of the longest layer (at least 1).
    int32_t GetLength() const;
};

struct CharAnimSet {
    std::string name;
    std::vector<std::string> anims;
};

struct CharData {
    std::string name;
    bool biped = false;
    std::string shouldShow;
    std::string shouldHide;
    std::string timeout;
    float fadeIn = -1.0f;
    float fadeOut = -1.0f;
    float xFade = -1.0f;
    math::Vec2 pos{0.0f, 0.0f};
    num::NamedSet<CharAnimSet> animSets;
    num::NamedSet<CharAnim> animations;

    // Reads the tables of a state that ran a character file. False when "Character" is
    // missing.
    bool Load(lua_State* state);
    // A uniformly chosen animation name of the set; "none" for a missing or empty set.
    std::string RandomMember(const std::string& setName) const;
    bool HasNonEmptySet(const std::string& setName) const;
};

class CutsceneCharacterData {
public:
    // The process's library, filled on first use.
    static CutsceneCharacterData& Instance();
    // Forgets every character and fills the library again on the next Find.
    static void Reset();

    CutsceneCharacterData() = default;
    CutsceneCharacterData(const CutsceneCharacterData&) = delete;
    CutsceneCharacterData& operator=(const CutsceneCharacterData&) = delete;

    CharData* Find(const std::string& name);
    size_t Count();
    // Loads the files of "character/": the mounted archives' "*.lua" and "*.luac", else the
    // disk's "*.luac" and then "*.lua"; "sprites.lua" is not a character.
    void LoadAll();
    // One file; false (logged) when it does not load or has no animation.
    bool LoadFile(const std::string& path);

private:
    num::NamedSet<CharData> m_characters;
    bool m_loaded = false;
};

}  // namespace cutscene
