/*
 * Runs a scripted scene: Load turns a Lua file into tracks, each pairing one element made by the
 * factory with its list of frames, and Tick then drives the tracks that are not removed. A track
 * takes its current frame through waiting, starting, moving and ending, and Render draws the
 * elements of tracks that have started. Tracks wait for each other through the scene's shared set
 * of fired events, and nothing here takes an event out again. Load belongs before the first Tick,
 * because a scene without tracks counts as finished.
 */
#include "engine/cutscene/character/cutscene.h"

#include <algorithm>
#include <cmath>

#include "engine/audio/audio.h"
#include "engine/core/log/logger.h"
#include "engine/core/math/screen_metrics.h"
#include "engine/core/script/scripthelper.h"
#include "engine/cutscene/character/cutscene_biped.h"
#include "engine/cutscene/character/cutscene_character.h"
#include "engine/cutscene/character/cutscene_decal.h"

namespace cutscene {

namespace {

using namespace script::ScriptHelper;

// A number gives a waypoint index and a table gives {x, y}; with anything else all fields stay -1,
// which IsSet reports as no point.
CutscenePoint ReadCutscenePoint(const script::LuaRef& table, const char* key) {
    CutscenePoint point;
    const script::LuaRef value = GetSubTable(table, key);
    if (value.IsNumber()) {
        point.index = ToInt(value, -1);
    } else if (value.IsTable()) {
        point.x = ToInt(GetTableElement(value, 1), -1);
        point.y = ToInt(GetTableElement(value, 2), -1);
    }
    return point;
}

float CutsceneDistance(const math::Vec2& a, const math::Vec2& b) {
    const math::Vec2 d = b - a;
    return std::sqrt(d.x * d.x + d.y * d.y);
}

}  // namespace

// --- Points and frames ---

math::Vec2 CutscenePoint::Resolve() const {
    // A point with an index skips the pixel conversion. With an invWidth of 1/1000, x = 500
    // becomes 0.5.
    if ((x >= 1 || y >= 1) && index < 0) {
        const math::ScreenMetrics& screen = math::GetScreenMetrics();
        return math::Vec2(static_cast<float>(x) * screen.invWidth, static_cast<float>(y) * screen.invHeight);
    }
    return math::Vec2(0.0f, 0.0f);
}

// An absent key leaves a value that switches its feature off, such as -1 for a time or an empty
// string for a name; MoveSpeed falls back to 1 instead. The state is not read, so a freshly loaded
// frame is pending.
void CutsceneFrame::Load(const script::LuaRef& table) {
    delayTime = GetTableFloat(table, "DelayTime", -1.0f);
    delayEvent = GetTableString(table, "DelayEvent", "");
    delayAnimation = GetTableBool(table, "DelayAnimation", false);
    setAnimation = GetTableString(table, "SetAnimation", "");
    triggerEvent = GetTableString(table, "TriggerEvent", "");
    triggerAudio = GetTableString(table, "TriggerAudio", "");
    triggerVFX = GetTableString(table, "TriggerVFX", "");
    roomAction = GetTableString(table, "RoomAction", "");
    customAction = GetTableString(table, "CustomAction", "");
    customTarget = GetTableString(table, "CustomTarget", "");
    setSort = GetTableInt(table, "SetSort", 0);
    from = ReadCutscenePoint(table, "From");
    to = ReadCutscenePoint(table, "To");
    duration = GetTableFloat(table, "Duration", -1.0f);
    moveSpeed = GetTableFloat(table, "MoveSpeed", 1.0f);
    toDelete = GetTableBool(table, "ToDelete", false);
    flip = GetTableBool(table, "Flip", false);
}

// --- Tracks ---

CutsceneTrack::CutsceneTrack(Cutscene& owner, std::string name, std::unique_ptr<CutsceneElement> element)
    : m_owner(owner), m_name(std::move(name)), m_element(element.get()) {
    // m_element was copied from the pointer before it is released or moved, so it is valid in both
    // branches; m_ownedElement alone decides whether the track deletes the element.
    m_shared = m_element && m_element->IsShared();
    if (m_shared) {
        element.release();  // a shared element belongs to whoever shares it
    } else {
        m_ownedElement = std::move(element);
    }
}

CutsceneTrack::~CutsceneTrack() = default;

// The element is ticked before the frame, so CanStart sees the animation as it stands after this
// step, and an owned element keeps animating once the frames have run out. The three state checks
// are separate ifs rather than an else chain, which lets a frame go from pending to ended in one
// call.
void CutsceneTrack::Tick(float dt) {
    if (m_element && !m_shared) m_element->Tick(dt);
    if (IsDone()) return;
    CutsceneFrame& frame = m_frames[m_current];
    m_delay += dt;
    if (frame.state == CutsceneFrame::kPending && CanStart(frame)) Start(frame);
    if (frame.state == CutsceneFrame::kRunning) Move(frame, dt);
    if (frame.state == CutsceneFrame::kMoved) End(frame);
}

// The given conditions must all hold in the same tick, but an event may have been fired long
// before this frame's turn. The time runs from the start of the previous frame, not from its end:
// after a 2 second move, a DelayTime of 3 leaves about 1 second of waiting.
bool CutsceneTrack::CanStart(CutsceneFrame& frame) {
    if (!m_element) return false;
    if (!frame.delayEvent.empty() && !m_owner.HasEvent(frame.delayEvent)) return false;
    if (frame.delayTime > 0.0f && m_delay < frame.delayTime) return false;
    if (frame.delayAnimation) {
        // Frames count from 0, so an animation of 5 frames lets this one start at frame 4, when 4
        // + 1 equals the count.
        m_animMarker = m_element->GetAnimFrame();
        if (m_element->GetAnimFrameCount() != m_animMarker + 1) return false;
    }
    return true;
}

void CutsceneTrack::Start(CutsceneFrame& frame) {
    frame.state = CutsceneFrame::kRunning;
    m_delay = 0.0f;
    m_active = true;
    m_animMarker = 0;
    // From is applied before the start point is read, or the move would begin at the element's old
    // place.
    if (frame.from.IsSet()) m_element->SetPos(frame.from.Resolve());
    m_moveStart = m_moveCurrent = m_element->GetPos();
    m_moveEnd = frame.to.IsSet() ? frame.to.Resolve() : m_moveStart;
    const float distance = CutsceneDistance(m_moveStart, m_moveEnd);
    // A Duration wins over MoveSpeed and holds the frame even when there is no distance to cover.
    // Without one, a distance of 0.5 at speed 0.25 takes 2 seconds, no distance takes 0 and ends
    // in the same tick, and a speed of 0 or less gives 1 second.
    if (frame.duration > 0.0f) {
        m_moveTime = frame.duration;
    } else if (distance <= 0.0f) {
        m_moveTime = 0.0f;
    } else {
        m_moveTime = frame.moveSpeed > 0.0f ? distance / frame.moveSpeed : 1.0f;
    }
    m_moveTimer.Start(m_moveTime);
    m_element->SetFlip(frame.flip);
    if (!frame.setAnimation.empty()) m_element->SetAnimation(frame.setAnimation);
    if (!frame.triggerAudio.empty()) audio::Audio::Instance().PlaySound(frame.triggerAudio, 1.0f, 0.0f);
}

void CutsceneTrack::Move(CutsceneFrame& frame, float dt) {
    if (m_moveTime <= 0.0f) {
        frame.state = CutsceneFrame::kMoved;
        return;
    }
    m_moveTimer.Tick(dt);
    if (m_moveTimer.IsDone()) {
        frame.state = CutsceneFrame::kMoved;
        return;
    }
    m_element->SetFlip(frame.flip);
    if (frame.setSort != 0) m_element->SetSort(static_cast<float>(frame.setSort));
    // Worked out from the fixed end points each time, so rounding errors do not add up: from 0 to
    // 0.8, a progress of 0.25 gives 0.2.
    m_moveCurrent = m_moveStart + (m_moveEnd - m_moveStart) * m_moveTimer.GetProgress();
    m_element->SetPos(m_moveCurrent);
}

// The event is recorded before the custom action runs, so the handler can already find it, and
// m_current still names this frame during the call. The handler must not add frames to this track,
// as the frame is a reference into m_frames that is read again for toDelete.
void CutsceneTrack::End(CutsceneFrame& frame) {
    frame.state = CutsceneFrame::kEnded;
    if (!frame.triggerEvent.empty()) m_owner.FireEvent(frame.triggerEvent, this);
    if (!frame.customAction.empty()) m_owner.RunCustomAction(frame, *this);
    if (frame.toDelete) m_removed = true;
    ++m_current;
}

// --- The cutscene ---

Cutscene::Cutscene() = default;

Cutscene::~Cutscene() = default;

void Cutscene::FireEvent(const std::string& event, CutsceneTrack* track) {
    if (m_events.Find(event)) return;
    // The stored track pointer outlasts the track's removal, which only sets a flag and leaves the
    // object in m_tracks.
    m_events.Add(event, new FiredEvent{event, track});
}

CutsceneTrack* Cutscene::GetEventTrack(const std::string& event) const {
    const FiredEvent* fired = m_events.Find(event);
    return fired ? fired->track : nullptr;
}

void Cutscene::RunCustomAction(const CutsceneFrame& frame, CutsceneTrack& track) {
    // Without a handler the action is dropped and the frame ends as usual.
    if (m_customAction) m_customAction(frame.customAction, frame.customTarget, track, m_customUser);
}

CutsceneTrack* Cutscene::FindTrack(const std::string& name) const {
    for (const auto& track : m_tracks) {
        if (track->GetName() == name) return track.get();
    }
    return nullptr;
}

void Cutscene::Tick(float dt) {
    // Tracks run from last to first, so an event fired by track 2 can start a frame of track 0 in
    // this tick, while track 3 sees it in the next one.
    for (size_t i = m_tracks.size(); i-- > 0;) {
        if (!m_tracks[i]->IsRemoved()) m_tracks[i]->Tick(dt);
    }
    m_finished = std::all_of(m_tracks.begin(), m_tracks.end(),
                             [](const auto& track) { return track->IsRemoved() || track->IsDone(); });
}

void Cutscene::Render(const math::Vec2& origin, float zoom) {
    // Sorting a list of pointers leaves m_tracks in load order, and the stable sort draws elements
    // of equal depth in that order.
    std::vector<CutsceneTrack*> order;
    order.reserve(m_tracks.size());
    for (const auto& track : m_tracks) order.push_back(track.get());
    std::stable_sort(order.begin(), order.end(), [](const CutsceneTrack* a, const CutsceneTrack* b) {
        const float sortA = a->GetElement() ? a->GetElement()->GetSort() : 0.0f;
        const float sortB = b->GetElement() ? b->GetElement()->GetSort() : 0.0f;
        return sortA < sortB;
    });
    for (CutsceneTrack* track : order) {
        if (!track->IsRemoved() && track->GetElement() && track->IsActive()) track->GetElement()->Render(origin, zoom);
    }
}

bool Cutscene::Load(const std::string& fileName) {
    m_fileName = fileName;
    // The Lua state lives only for this call, so whatever the scene needs later is copied into
    // members and frames.
    script::StatePtr state(CreateState(false));
    if (!state || !DoFile(state.get(), fileName)) {
        LOG_ERROR << "Unable to load cutscene data " << fileName << "!";
        return false;
    }
    const script::LuaRef table = GetGlobalTable(state.get(), "Cutscene");
    if (!table.IsTable()) {
        LOG_ERROR << "Unable to parse cutscene data " << fileName << "!";
        return false;
    }
    m_music = GetTableString(table, "Music", "");
    m_waypoints = GetTableString(table, "Waypoints", "");
    m_nextCutscene = GetTableString(table, "NextCutscene", "");
    const script::LuaRef actors = GetSubTable(table, "Actors");
    if (!actors.IsTable()) {
        LOG_ERROR << "Unable to parse actor data " << fileName << "!";
        return false;
    }
    const int32_t count = GetLength(actors);
    for (int32_t i = 1; i <= count; ++i) {
        const std::string name = ToString(GetTableElement(actors, i), "");
        const script::LuaRef actor = GetGlobalTable(state.get(), name);
        // An actor that is skipped here or refused by LoadActor does not make the load fail.
        if (!name.empty() && actor.IsTable()) LoadActor(name, actor);
    }
    return true;
}

void Cutscene::LoadActor(const std::string& name, const script::LuaRef& table) {
    const script::LuaRef frames = GetSubTable(table, "Frames");
    if (!frames.IsTable()) {
        LOG_BADDATA << "Actor contains no frames! Unable to load " << name;
        return;
    }
    std::unique_ptr<CutsceneElement> element =
        CutsceneElementFactory::Instance().Create(GetTableString(table, "Type", ""), this);
    if (!element) {
        LOG_BADDATA << "Invalid Type/FromData: Unable to load actor " << name;
        return;
    }
    element->SetName(name);
    auto track = std::make_unique<CutsceneTrack>(*this, name, std::move(element));
    const int32_t count = GetLength(frames);
    for (int32_t i = 1; i <= count; ++i) {
        const script::LuaRef item = GetTableElement(frames, i);
        // Entries that are not tables are dropped, so the frames after them move up in index.
        if (!item.IsTable()) continue;
        CutsceneFrame frame;
        frame.Load(item);
        track->AddFrame(frame);
    }
    m_tracks.push_back(std::move(track));
}

// --- Element kinds ---

CutsceneElementFactory& CutsceneElementFactory::Instance() {
    static CutsceneElementFactory factory;
    return factory;
}

// The keywords are what an actor's Type is matched against; a new element kind has to be
// registered here before LoadActor can create it.
CutsceneElementFactory::CutsceneElementFactory() {
    Register("character", [](Cutscene* owner) -> std::unique_ptr<CutsceneElement> {
        return std::make_unique<CutsceneCharacter>(owner);
    });
    Register("biped", [](Cutscene* owner) -> std::unique_ptr<CutsceneElement> {
        return std::make_unique<CutsceneBiped>(owner);
    });
    Register("decal", [](Cutscene* owner) -> std::unique_ptr<CutsceneElement> {
        return std::make_unique<CutsceneDecal>(owner);
    });
}

}  // namespace cutscene
