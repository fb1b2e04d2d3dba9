#pragma once
// cutscene::Cutscene: a scripted scene of actors read from one Lua file. Each actor is an
// element (character, biped or decal) with a track of frames; a frame waits (for a time,
// an event fired by any track, or the element's animation to end), then starts (placing the
// element, playing an animation and a sound), moves the element from one point to another,
// and ends (firing its event and custom action, possibly removing the track).
//
// File: a table "Cutscene" {Music, Waypoints, NextCutscene, Actors = {names}}; each name is a
// global table {Type, FromData, Frames = {frame tables}}. Positions are pixels {x, y} of the
// logical screen (a number is a waypoint index, which resolves to (0, 0)). Element positions
// are screen units; times are seconds of the Tick steps.
//
// A frame that neither waits nor moves starts and ends in the same tick; the track's next
// frame is looked at in the next tick. Once every track is removed or past its last frame,
// the finished byte is set.

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "engine/core/containers/meta_factory.h"
#include "engine/core/containers/named_set.h"
#include "engine/core/math/counter.h"
#include "engine/core/math/vector.h"
#include "engine/core/script/lua_ref.h"
#include "engine/cutscene/character/cutscene_element.h"

struct lua_State;

namespace cutscene {

class Cutscene;
class CutsceneTrack;

// A point of a frame: a waypoint index or pixels of the logical screen.
struct CutscenePoint {
    int32_t index = -1;
    int32_t x = -1;
    int32_t y = -1;

    bool IsSet() const { return x > 0 || y > 0 || index >= 0; }
    // Screen units.
    math::Vec2 Resolve() const;
};

struct CutsceneFrame {
    enum State : int32_t { kPending = 0, kRunning = 1, kMoved = 2, kEnded = 3 };

    float delayTime = -1.0f;  // seconds; only above 0 counts
    std::string delayEvent;
    bool delayAnimation = false;
    std::string setAnimation;
    std::string triggerEvent;
    std::string triggerAudio;
    std::string triggerVFX;
    std::string roomAction;
    std::string customAction;
    std::string customTarget;
    int32_t setSort = 0;  // 0: unchanged
    CutscenePoint from;
    CutscenePoint to;
    float duration = -1.0f;  // seconds
    float moveSpeed = 1.0f;  // screen units per second
    bool toDelete = false;
    bool flip = false;
    int32_t state = kPending;

    void Load(const script::LuaRef& table);
};

// One actor: its element and its frames.
class CutsceneTrack {
public:
    CutsceneTrack(Cutscene& owner, std::string name, std::unique_ptr<CutsceneElement> element);
    ~CutsceneTrack();
    CutsceneTrack(const CutsceneTrack&) = delete;
    CutsceneTrack& operator=(const CutsceneTrack&) = delete;

    void Tick(float dt);
    void AddFrame(const CutsceneFrame& frame) { m_frames.push_back(frame); }

    const std::string& GetName() const { return m_name; }
    CutsceneElement* GetElement() const { return m_element; }
    bool IsActive() const { return m_active; }
    bool IsShared() const { return m_shared; }
    bool IsRemoved() const { return m_removed; }
    // Past its last frame.
    bool IsDone() const { return m_current >= m_frames.size(); }
    size_t GetCurrentFrameIndex() const { return m_current; }
    const std::vector<CutsceneFrame>& GetFrames() const { return m_frames; }
    float GetMoveTime() const { return m_moveTime; }

private:
    bool CanStart(CutsceneFrame& frame);
    void Start(CutsceneFrame& frame);
    void Move(CutsceneFrame& frame, float dt);
    void End(CutsceneFrame& frame);

    Cutscene& m_owner;
    std::string m_name;
    bool m_active = false;
    bool m_shared = false;
    bool m_removed = false;
    std::unique_ptr<CutsceneElement> m_ownedElement;  // null for a shared element
    CutsceneElement* m_element = nullptr;
    std::vector<CutsceneFrame> m_frames;
    size_t m_current = 0;
    math::Counter m_moveTimer;
    float m_moveTime = 0.0f;
    math::Vec2 m_moveStart{0.0f, 0.0f};
    math::Vec2 m_moveEnd{0.0f, 0.0f};
    math::Vec2 m_moveCurrent{0.0f, 0.0f};
    float m_delay = 0.0f;  // seconds since the previous frame started
    int32_t m_animMarker = 0;
};

class Cutscene {
public:
    // Called when a frame with a "CustomAction" ends.
    using CustomActionFn = void (*)(const std::string& action, const std::string& target, CutsceneTrack& track,
                                    void* user);

    Cutscene();
    virtual ~Cutscene();
    Cutscene(const Cutscene&) = delete;
    Cutscene& operator=(const Cutscene&) = delete;

    virtual void Tick(float dt);
    // Draws the active elements, lower sort depth first, at (position - origin) x zoom.
    virtual void Render(const math::Vec2& origin, float zoom);
    // False (logged) when the file, its "Cutscene" table or its "Actors" are missing.
    virtual bool Load(const std::string& fileName);

    void SetCustomAction(CustomActionFn function, void* user) {
        m_customAction = function;
        m_customUser = user;
    }
    // Records an event with the track that fired it; an event already fired keeps its track.
    void FireEvent(const std::string& event, CutsceneTrack* track);
    bool HasEvent(const std::string& event) const { return m_events.Find(event) != nullptr; }
    CutsceneTrack* GetEventTrack(const std::string& event) const;
    void RunCustomAction(const CutsceneFrame& frame, CutsceneTrack& track);

    bool IsFinished() const { return m_finished; }
    const std::string& GetFileName() const { return m_fileName; }
    const std::string& GetMusic() const { return m_music; }
    const std::string& GetWaypoints() const { return m_waypoints; }
    const std::string& GetNextCutscene() const { return m_nextCutscene; }
    size_t GetTrackCount() const { return m_tracks.size(); }
    CutsceneTrack* GetTrack(size_t i) const { return i < m_tracks.size() ? m_tracks[i].get() : nullptr; }
    CutsceneTrack* FindTrack(const std::string& name) const;

private:
    struct FiredEvent {
        std::string name;
        CutsceneTrack* track = nullptr;
    };

    void LoadActor(const std::string& name, const script::LuaRef& table);

    num::NamedSet<FiredEvent> m_events;
    std::string m_fileName;
    std::string m_music;
    std::string m_waypoints;
    std::string m_nextCutscene;
    std::vector<std::unique_ptr<CutsceneTrack>> m_tracks;
    bool m_finished = false;
    CustomActionFn m_customAction = nullptr;
    void* m_customUser = nullptr;
};

// The element kinds by keyword ("character", "biped", "decal"), made on first use.
class CutsceneElementFactory : public num::MetaFactory1<CutsceneElement, Cutscene*> {
public:
    static CutsceneElementFactory& Instance();

private:
    CutsceneElementFactory();
};

}  // namespace cutscene
