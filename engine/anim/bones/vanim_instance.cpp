// Playing a figure: animation choice, time, drawing order, bounds and look-ups. The
// drawing itself is in vanim_instance_render.cpp.
#include "engine/anim/bones/vanim_instance.h"

#include <algorithm>
#include <cmath>

#include "engine/anim/bones/vanim_cache.h"
#include "engine/core/math/screen_metrics.h"
#include "engine/graphics/window/screen_values.h"

namespace bones {

namespace {

// Objects above this count are sorted without keeping the order of equal sort values.
constexpr size_t kInsertionSortLimit = 32;
// Pi / 180 rounded to five places: 180 degrees become 3.141 radians.
constexpr float kVAnimDegToRad = 0.01745f;

}  // namespace

VAnimInstance::~VAnimInstance() { ReleaseAnimation(); }

void VAnimInstance::ReleaseAnimation() {
    // Gives back the one use held. Nulling the pointer afterwards keeps a second call, such as the
    // destructor's, from counting down twice.
    if (m_animation) --m_animation->useCount;
    m_animation = nullptr;
}

bool VAnimInstance::SetAnimation(const std::string& name) {
    m_animationName = name;
    ReleaseAnimation();
    m_animation = VAnimCache::Instance().GetAnimation(name);
    m_time = 0.0f;
    // The old ObjectData point into the previous animation's objects, so they go with it. Pointers
    // callers got from FindObject or GetObject end here, along with per-object colours, shaders
    // and overrides.
    m_objects.clear();
    if (m_animation) {
        m_objects.reserve(m_animation->objects.size());
        for (const VAnimObject& object : m_animation->objects) m_objects.push_back(std::make_unique<ObjectData>(&object));
    }
    // Passes the members as their own outputs, which only assigns them to themselves. If the
    // animation was not found, the previous bounds remain.
    GetBounds(m_boundsMin, m_boundsMax);
    MarkAdditiveObjects();
    // A zero step moves no time but fetches the sort values of frame 0 and puts the objects in
    // drawing order.
    Update(0.0f);
    return m_animation != nullptr;
}

bool VAnimInstance::CanPlay() const {
    // CurrentFrame relies on both tests: it divides by the frame time and clamps to frameCount -
    // 1, which must not be negative.
    return m_animation && m_animation->frameCount > 0 && m_animation->frameTime > 0.0f;
}

bool VAnimInstance::Update(float dt) {
    if (!CanPlay()) {
        m_time = 0.0f;
        return false;
    }
    const float step = m_speed * dt;
    m_lastStep = step;
    m_time += step;
    const float duration = m_animation->GetDuration();
    const bool inside = m_time >= 0.0f && m_time <= duration;
    // With a duration of 1.0, a looping time of 1.05 becomes 0.05. A larger overshoot such as 3.45
    // becomes 2.45 after the single wrap and is then clamped to 1.0.
    if (!inside) {
        // A looping animation wraps forwards once; backwards it stops at 0.
        if (m_loop && m_time >= duration) m_time -= duration;
        if (m_time < 0.0f) m_time = 0.0f;
        if (m_time > duration) m_time = duration;
    }
    int32_t frame = 0;
    float fraction = 0.0f;
    CurrentFrame(frame, fraction);
    for (auto& object : m_objects) {
        // An object with fewer frames than the animation keeps its last sort value once its own
        // frames run out.
        if (object->m_data && frame < object->m_data->GetFrameCount()) object->m_sort = object->m_data->frames[frame].sort;
    }
    SortObjects();
    return inside;
}

bool VAnimInstance::CurrentFrame(int32_t& frame, float& fraction) const {
    if (!CanPlay()) return false;
    const float frameTime = m_animation->frameTime;
    const int32_t count = m_animation->frameCount;
    const int32_t index = static_cast<int32_t>(m_time / frameTime);
    // At exactly the duration (a clamped end, or rounding just below it) the last frame
    // shows, fully reached, rather than frame 0.
    frame = std::clamp(index, 0, count - 1);
    // With 5 frames of 0.1 seconds, time 0.25 gives frame 2 and fraction 0.5; time 0.5 gives index
    // 5, held at frame 4 with fraction 1.
    fraction = std::clamp((m_time - static_cast<float>(frame) * frameTime) / frameTime, 0.0f, 1.0f);
    return true;
}

// Orders by ascending sort value, lowest drawn first. Only the owning pointers move, so ObjectData
// addresses stay valid, but indices passed to GetObject may mean another object after an Update.
void VAnimInstance::SortObjects() {
    const auto before = [](const std::unique_ptr<ObjectData>& a, const std::unique_ptr<ObjectData>& b) {
        return a->m_sort < b->m_sort;
    };
    if (m_objects.size() > kInsertionSortLimit) {
        std::sort(m_objects.begin(), m_objects.end(), before);
        return;
    }
    // Insertion sort: keeps equal sort values in their order, and a steady figure is
    // already sorted.
    for (size_t i = 1; i < m_objects.size(); ++i) {
        for (size_t j = i; j > 0 && before(m_objects[j], m_objects[j - 1]); --j) std::swap(m_objects[j], m_objects[j - 1]);
    }
}

float VAnimInstance::GetDuration() const { return m_animation ? m_animation->GetDuration() : 0.0f; }

void VAnimInstance::GetBounds(math::Vec2& min, math::Vec2& max) {
    // Starts from the first object's box, not from the stored members, so bounds of an earlier
    // animation do not leak into the union.
    if (!m_objects.empty() && m_objects.front()->m_data) {
        m_boundsMin = m_objects.front()->m_data->boundsMin;
        m_boundsMax = m_objects.front()->m_data->boundsMax;
        for (const auto& object : m_objects) {
            if (!object->m_data) continue;
            m_boundsMin.x = std::min(m_boundsMin.x, object->m_data->boundsMin.x);
            m_boundsMin.y = std::min(m_boundsMin.y, object->m_data->boundsMin.y);
            m_boundsMax.x = std::max(m_boundsMax.x, object->m_data->boundsMax.x);
            m_boundsMax.y = std::max(m_boundsMax.y, object->m_data->boundsMax.y);
        }
    }
    min = m_boundsMin;
    max = m_boundsMax;
}

void VAnimInstance::GetRenderBounds(math::Vec2& min, math::Vec2& max) const {
    min = m_renderMin;
    max = m_renderMax;
}

VAnimInstance::ObjectData* VAnimInstance::FindObject(int32_t nameHash) {
    // When several objects share a name, the match can change between updates as sort values
    // reorder the list.
    for (auto& object : m_objects) {
        if (object->m_data && object->m_data->name.hash == nameHash) return object.get();
    }
    return nullptr;
}

VAnimInstance::ObjectData* VAnimInstance::HitTestObject(const math::Vec2& point) {
    for (auto& object : m_objects) {
        if (!object->m_data) continue;
        // Tests the boxes left by the latest Render. An object not drawn has min above max, so no
        // point can fall inside it.
        if (point.x >= object->m_renderedMin.x && point.x <= object->m_renderedMax.x &&
            point.y >= object->m_renderedMin.y && point.y <= object->m_renderedMax.y)
            return object.get();
    }
    return nullptr;
}

void VAnimInstance::MarkAdditiveObjects() {
    for (auto& object : m_objects) {
        if (!object->m_data || object->m_data->name.name.empty()) continue;
        // Overwrites whatever SetAdditive chose for a named object; unnamed ones keep their flag.
        object->m_additive = object->m_data->name.name[0] == '_';
    }
}

void VAnimInstance::UnloadSprites() {
    for (auto& object : m_objects) object->m_sprite.UnloadImage();
}

void VAnimInstance::SetRotation(float degrees) {
    m_rotation = degrees;
    // Transform runs per point, so sine and cosine are worked out once here; changing m_rotation
    // alone would turn nothing.
    m_cos = std::cos(degrees * kVAnimDegToRad);
    m_sin = std::sin(degrees * kVAnimDegToRad);
}

void VAnimInstance::SetColor(uint32_t colour) {
    // Reaches only the objects present now. SetAnimation creates new ones in opaque white, so the
    // colour has to be set again after it.
    for (auto& object : m_objects) object->m_colour = colour;
}

math::Vec2 VAnimInstance::Transform(const math::Vec2& point) const {
    const math::ScreenMetrics& screen = math::GetScreenMetrics();
    const graphics::ContentScale& content = graphics::GetContentScale();
    // Takes out the content scale that VAnimVertexPosition multiplied in.
    const float gx = point.x / content.x;
    const float gy = point.y / content.y;
    // Rotation in pixel space: the aspect ratio keeps a turned figure undistorted.
    float x = m_cos * gx - m_sin * gy * screen.heightOverWidth;
    // On a 1600 by 900 screen, a quarter turn takes (0.1, 0), 160 pixels across, to y of about
    // 0.178, again 160 pixels.
    float y = m_sin * gx * screen.widthOverHeight + m_cos * gy;
    x *= m_scale.x;
    y *= m_scale.y;
    // Mirroring follows rotation and scale but precedes the position, so the figure flips about
    // its own origin and stays in place.
    if (!m_xFacing) x = -x;
    return {x + m_position.x, y + m_position.y};
}

}  // namespace bones
