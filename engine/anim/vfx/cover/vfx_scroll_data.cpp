/*
 * Keeps a list of entries around one moving scroll position and passes that position to them each
 * frame. Update moves the position, then has every entry lay itself out and glide; Render and the
 * queries rely on the side each entry chose in that layout. An entry's index equals its place in
 * the list, and the list owns the entries.
 */
#include "engine/anim/vfx/cover/vfx_scroll_data.h"

#include <cmath>
#include <utility>

#include "engine/core/math/screen_metrics.h"

namespace vfx {

VFXScrollData::VFXScrollData() {
    const math::ScreenMetrics& screen = math::GetScreenMetrics();
    m_spacing = 200.0f * screen.invWidth;
    m_entrySize = {512.0f * screen.invWidth, 512.0f * screen.invHeight};
}

VFXScrollData::~VFXScrollData() { Clear(); }

void VFXScrollData::Clear() {
    // Emptied before the entries go, so that nothing finds a half-deleted list.
    std::vector<std::unique_ptr<VFXScrollEntry>> gone = std::move(m_entries);
    m_entries.clear();
}

void VFXScrollData::Render(const math::Vec2& offset, float scale) {
    for (const auto& entry : m_entries)
        if (entry->GetSide() == VFXScrollEntry::kSideBefore) entry->Render(offset, scale);
    // Walked backwards so that nearer entries cover farther ones. Of five entries with entry 2
    // selected, the drawing order is 0, 1, 4, 3, 2.
    for (auto it = m_entries.rbegin(); it != m_entries.rend(); ++it)
        if ((*it)->GetSide() == VFXScrollEntry::kSideAfter) (*it)->Render(offset, scale);
    for (const auto& entry : m_entries)
        if (entry->GetSide() == VFXScrollEntry::kSideSelected) entry->Render(offset, scale);
}

void VFXScrollData::Update(float dt) {
    const float step = m_scrollSpeed * dt;
    const float distance = m_target - m_position;
    // Snapping when the step exceeds the distance prevents swinging around the target: 0.3 entries
    // away with a step of 0.5 lands exactly.
    if (step > std::fabs(distance))
        m_position = m_target;
    else
        m_position += distance < 0.0f ? -step : step;
    for (const auto& entry : m_entries) {
        // The scroll sets the target corners, so it must come before the entry's own update moves
        // toward them.
        entry->SetScroll(m_position);
        entry->Update(dt);
    }
}

void VFXScrollData::AddEntry(std::unique_ptr<VFXScrollEntry> entry) {
    if (!entry) return;
    // The count before the append is the entry's place in the list.
    entry->SetIndex(GetEntryCount());
    m_entries.push_back(std::move(entry));
}

void VFXScrollData::AddImage(const std::string& name) {
    auto entry = std::make_unique<VFXScrollImageEntry>(this);
    entry->LoadImage(name);
    AddEntry(std::move(entry));
}

void VFXScrollData::SetTarget(float target, bool immediate) {
    if (immediate) {
        m_target = target;
        m_position = target;
    } else {
        // A target of 2.3 becomes 3 here, so the strip comes to rest on a whole entry.
        m_target = m_smooth ? target : std::ceil(target);
    }
}

int32_t VFXScrollData::GetSelectedIndex() const {
    for (const auto& entry : m_entries)
        if (entry->GetSide() == VFXScrollEntry::kSideSelected) return entry->GetIndex();
    return -1;
}

int32_t VFXScrollData::HitTest(const math::Vec2& point) const {
    for (const auto& entry : m_entries)
        if (entry->GetSide() == VFXScrollEntry::kSideSelected && entry->Contains(point)) return entry->GetIndex();
    for (const auto& entry : m_entries)
        if (entry->Contains(point)) return entry->GetIndex();
    return -1;
}

}  // namespace vfx
