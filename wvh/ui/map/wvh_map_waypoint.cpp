/*
 * Keeps the map nodes' identity and state and works out which pictures the drawing code shows for
 * them. SetID binds a level node to a stage and copies its unlocked state from the profile; that
 * copy holds until SetID runs again, which the map does when the two differ. Tick picks the node
 * image and advances the one timer both animations share, while the map starts an animation and
 * polls IsAnimating for its end. StarImage also works out the star count and the trophy, so
 * drawing has to call it before using either.
 */
#include "wvh/ui/map/wvh_map_waypoint.h"

#include <algorithm>
#include <vector>

#include "engine/audio/manager/audio_manager.h"
#include "engine/core/math/angles.h"
#include "engine/core/math/screen_metrics.h"
#include "engine/core/names/name_hash.h"
#include "wvh/data/profile/wvh_profile.h"
#include "wvh/data/profile/wvh_save_data.h"
#include "wvh/data/progress_tables.h"
#include "wvh/ui/map/wvh_map.h"

namespace wvh {

namespace {

constexpr const char* kUnknownName = "unknown";
constexpr const char* kImageUnlocked = "node_unlocked";
constexpr const char* kImageLocked = "node_gray";
constexpr const char* kImageNewest = "node_active";
constexpr const char* kBadgeComplete = "map_node_event_complete";
constexpr const char* kBadgeIncomplete = "map_node_event_incomplete";
constexpr const char* kUnlockedSound = "trophy_unlocked";

constexpr float kNodeRadiusPixels = 30.0f;
// Below this half-diagonal (pixels) a node's box is taken as 15 x 15 pixels each side.
constexpr float kMinimumHalfPixels = 5.0f;
constexpr float kFallbackHalfPixels = 15.0f;

constexpr float kStarStepSeconds = 0.3f;
constexpr float kUnlockSeconds = 1.5f;
// The completion ends after its third star's step.
constexpr int32_t kLastStarStep = 3;
constexpr int32_t kStarCount = 3;
// The stars fan over 120 degrees, 0.073 screen units from the node.
constexpr float kStarFanDegrees = 120.0f;
constexpr float kStarDistance = 0.073f;

const math::Vec2 kUV1(0.0f, 0.0f);
const math::Vec2 kUV2(1.0f, 1.0f);

const WVHProfile* WaypointProfile() { return WVHSaveData::Instance().GetCurrentProfile(); }

// Shows the image when the sprite does not show it already.
void ShowImage(ui::UISprite& sprite, const std::string& name) {
    if (sprite.GetName() != name) sprite.SetImageUV(name, kUV1, kUV2, false);
}

}  // namespace

// ---- WVHMapWaypoint ----------------------------------------------------------------------

WVHMapWaypoint::WVHMapWaypoint(WVHMap* map)
    : m_Radius(kNodeRadiusPixels * math::GetScreenMetrics().invWidth), m_Map(map) {}

WVHMapWaypoint::~WVHMapWaypoint() = default;

void WVHMapWaypoint::SetID(int32_t id) { m_ID = id; }

void WVHMapWaypoint::Tick(float dt) { m_Sprite.Tick(dt); }

bool WVHMapWaypoint::HasImage() const { return m_Sprite.GetImage() != nullptr; }

math::Vec2 WVHMapWaypoint::ScreenPos(const math::Vec2& offset, float zoom) const { return (m_Pos - offset) * zoom; }

bool WVHMapWaypoint::IsVisible(const math::Vec2& offset, float zoom, float limit) const {
    math::Vec2 half(0.0f, 0.0f);
    // Scale 0.5 gives half extents, so the box is centred on the node. A node at 0.5 with half
    // 0.05, seen with offset 0.2 and zoom 2, spans 0.5 to 0.7 on the screen.
    m_Sprite.GetSize(half, 0.5f);
    const math::Vec2 low = (m_Pos - half - offset) * zoom;
    const math::Vec2 high = (m_Pos + half - offset) * zoom;
    return high.x >= 0.0f && high.y >= 0.0f && low.x <= limit && low.y < limit;
}

bool WVHMapWaypoint::HitTest(const math::Vec2& point) const {
    const math::ScreenMetrics& screen = math::GetScreenMetrics();
    math::Vec2 half(0.0f, 0.0f);
    m_Sprite.GetSize(half, 0.5f);
    // Without this a node with no picture, or a tiny one, would offer almost nothing to click on.
    if (half.Length() < kMinimumHalfPixels * screen.invWidth)
        half = math::Vec2(kFallbackHalfPixels * screen.invWidth, kFallbackHalfPixels * screen.invHeight);
    return point.x >= m_Pos.x - half.x && point.x <= m_Pos.x + half.x && point.y >= m_Pos.y - half.y &&
           point.y <= m_Pos.y + half.y;
}

std::string WVHMapWaypoint::GetName() const { return kUnknownName; }

void WVHMapWaypoint::DrawLabel(const math::Vec2& /*offset*/, float /*zoom*/) {}

// ---- WVHMapWaypointLevel: identity and state ---------------------------------------------

WVHMapWaypointLevel::WVHMapWaypointLevel(WVHMap* map) : WVHMapWaypoint(map) {
    m_Type = "Level";
    // The map tells level nodes from others by this hash, so it has to be set along with the type
    // name.
    m_TypeHash = names::HashedNameKey(m_Type);
    m_AnimTimer.Start(kStarStepSeconds);
}

WVHMapWaypointLevel::~WVHMapWaypointLevel() = default;

void WVHMapWaypointLevel::AssignNewID() {
    if (!m_Map) {
        m_ID = kNoID;
        return;
    }
    std::vector<int32_t> used;
    for (const WVHMapWaypoint* node : m_Map->GetWaypoints())
        if (node && node->GetID() >= 0) used.push_back(node->GetID());
    std::sort(used.begin(), used.end());
    int32_t id = 0;
    // Walks the sorted ids and stops at the first gap: with 0, 1 and 3 in use, id rises to 2 and 3
    // ends the loop. Duplicates are passed over, since a value below id changes nothing. Only the
    // number is set here; the stage is bound by SetID.
    for (int32_t taken : used) {
        if (taken > id) break;
        if (taken == id) ++id;
    }
    m_ID = id;
}

void WVHMapWaypointLevel::SetID(int32_t id) {
    m_ID = id;
    m_Stage = WVHStagesData::Instance().GetStageByIndex(id);
    if (!m_Stage) {
        // A node renumbered onto an id without a stage shows nothing of its former stage.
        m_Unlocked = false;
        m_Sprite.Release();
        m_EventBadge.Release();
        return;
    }
    const WVHProfile* profile = WaypointProfile();
    m_Unlocked = profile && profile->IsStageUnlocked(m_Stage->name.name);
    m_Sprite.SetImageUV(m_Unlocked ? kImageUnlocked : kImageLocked, kUV1, kUV2, false);
    RefreshEventBadge();
}

std::string WVHMapWaypointLevel::GetName() const { return m_Stage ? m_Stage->name.name : kUnknownName; }

// Stage 10 gives "10" and stage 11 starts again at "1". The second remainder is needed because C++
// keeps the sign: for index 0, -1 % 10 is -1, which becomes 9 and so "10".
std::string WVHMapWaypointLevel::GetLabelText() const {
    if (!m_Stage) return std::string();
    // Numbered 1 to 10 within each group of ten stages, also below Index 1.
    const int32_t inGroup = ((m_Stage->index - 1) % 10 + 10) % 10;
    return std::to_string(inGroup + 1);
}

void WVHMapWaypointLevel::RefreshEventBadge() {
    const WVHProfile* profile = WaypointProfile();
    // The badge needs a passed stage whose event is found in the event data. A null profile fails
    // this test too, which the IsComplete call below relies on.
    const bool hasEvent = m_Stage && !m_Stage->event.IsEmpty() && profile &&
                          profile->IsStagePassed(m_Stage->name.name) &&
                          WVHEventData::Instance().FindByName(m_Stage->event.name) != nullptr;
    if (!hasEvent) {
        m_EventBadge.Release();
        return;
    }
    const bool complete = profile->IsComplete(m_Stage->event.name);
    m_EventBadge.SetImageUV(complete ? kBadgeComplete : kBadgeIncomplete, kUV1, kUV2, false);
}

std::string WVHMapWaypointLevel::WantedImage() const {
    if (!m_Stage) return std::string();
    // Tested before the animation, so a node keeps its locked image, even while it blinks, until
    // SetID has read the unlock from the profile.
    if (!m_Unlocked) return kImageLocked;
    if (m_Animating && m_IsUnlockAnim && m_AnimStep <= 1) return kImageUnlocked;
    const WVHProfile* profile = WaypointProfile();
    return profile && profile->m_HighestStageUnlocked == m_ID ? kImageNewest : kImageUnlocked;
}

// ---- WVHMapWaypointLevel: frame and animations -------------------------------------------

void WVHMapWaypointLevel::Tick(float dt) {
    const std::string wanted = WantedImage();
    if (!wanted.empty()) ShowImage(m_Sprite, wanted);
    m_Sprite.Tick(dt);
    if (!m_Animating) return;

    m_AnimTimer.Tick(dt);
    if (!m_AnimTimer.IsDone()) return;
    ++m_AnimStep;
    m_AnimTimer.Restart();
    // The unlock animation is a single step, so the first time the timer runs out ends it.
    if (m_IsUnlockAnim) {
        m_Animating = false;
        m_IsUnlockAnim = false;
        audio::AudioManager::Instance().PlaySound(kUnlockedSound, true);
        return;
    }
    // Hands the star's number to the drawing code, which plays the burst and sets it back to 0.
    // The timer runs out four times: steps 1 to 3 can each reveal a star, step 4 just ends the
    // animation.
    m_StarStep = m_AnimStep;
    if (m_AnimStep > kLastStarStep) m_Animating = false;
}

void WVHMapWaypointLevel::StartUnlockAnimation() {
    // Both animations share the timer and the counters, so starting one replaces the other on this
    // node.
    m_IsUnlockAnim = true;
    m_Animating = true;
    m_AnimTimer.Start(kUnlockSeconds);
    m_AnimStep = 0;
    m_StarStep = 0;
}

void WVHMapWaypointLevel::StartCompleteAnimation() {
    m_IsUnlockAnim = false;
    m_Animating = true;
    m_AnimTimer.Start(kStarStepSeconds);
    m_AnimStep = 0;
    m_StarStep = 0;
    // The badge depends on the stage being passed, which may have changed since SetID last read
    // the profile.
    RefreshEventBadge();
}

// ---- WVHMapWaypointLevel: stars and trophy -----------------------------------------------

std::string WVHMapWaypointLevel::StarImage(int32_t index) {
    int32_t high = 0;
    int32_t served = 0;
    int32_t lost = 0;
    int32_t difficulty = 0;
    const WVHProfile* profile = WaypointProfile();
    if (m_Stage && profile) high = profile->GetLevelResults(m_Stage->name.name, served, lost, difficulty);

    m_Stars = 0;
    if (m_Stage) {
        const char* trophy = "ui_trophy_silver";
        // The difficulty shifts a window of three over the five score limits. With limits 100 to
        // 500 in steps of 100 and a high score of 350, the lowest difficulty gives 3 stars, a
        // middle one 2 and the highest 1.
        int32_t thresholds[kStarCount] = {m_Stage->score2Star, m_Stage->score3Star, m_Stage->score4Star};
        if (difficulty == 0) {
            trophy = "ui_trophy_bronze";
            thresholds[0] = m_Stage->score1Star;
            thresholds[1] = m_Stage->score2Star;
            thresholds[2] = m_Stage->score3Star;
        } else if (difficulty == WVHProfile::kMaxDifficulty) {
            trophy = "ui_trophy_gold";
            thresholds[0] = m_Stage->score3Star;
            thresholds[1] = m_Stage->score4Star;
            thresholds[2] = m_Stage->score5Star;
        }
        m_Trophy.SetImageUV(trophy, kUV1, kUV2, false);
        // Runs from the top down so that the highest limit reached sets the count.
        for (int32_t i = kStarCount; i > 0; --i) {
            if (high >= thresholds[i - 1]) {
                m_Stars = i;
                break;
            }
        }
    }

    // Tested after the count and the trophy are set, so an index out of range still refreshes
    // both.
    if (index < 0 || index >= kStarCount) return std::string();
    static const char* const kColoured[kStarCount] = {"star_bronze", "star_silver", "star_gold"};
    // While an animation runs, star i stays empty until step i + 1.
    const bool shown = m_Stars > index && (!m_Animating || m_AnimStep > index);
    return shown ? kColoured[index] : "star_empty";
}

math::Vec2 WVHMapWaypointLevel::StarOffset(int32_t index) {
    // Each star sits in the middle of its third of the fan: index 0 gives 40 degrees, index 1
    // gives 0 and index 2 gives -40.
    const float along = (static_cast<float>(index) + 0.5f) / static_cast<float>(kStarCount);
    const float degrees = -(along * kStarFanDegrees - kStarFanDegrees * 0.5f);
    return math::DirectionFromAngleScaled(degrees) * kStarDistance;
}

}  // namespace wvh
