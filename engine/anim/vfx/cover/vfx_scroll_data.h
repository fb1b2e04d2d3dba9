#pragma once
// vfx::VFXScrollData: the model and renderer of a cover strip. A row of entries of which the
// selected one stands large in the middle and the others, smaller and turned like pages,
// stand at both sides, each with a darkened mirror image below it. The owner moves the
// scroll target on clicks and drags, asks which entry is selected or under a point, and
// calls Update and Render every frame. The scroll position follows the target at the scroll
// speed; each entry's corners glide toward their targets at the corner speed.
//
// Units are screen units (0 to 1 across the screen); scroll positions count entries.

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "engine/anim/vfx/cover/vfx_scroll_entry.h"
#include "engine/core/math/vector.h"

namespace vfx {

class VFXScrollData {
public:
    // The pixel-sized defaults follow the screen metrics at construction.
    VFXScrollData();
    virtual ~VFXScrollData();
    VFXScrollData(const VFXScrollData&) = delete;
    VFXScrollData& operator=(const VFXScrollData&) = delete;

    // Deletes every entry.
    virtual void Clear();
    // Side-1 entries in list order, then side-0 entries from the last, then the selected one:
    // entries further from the middle first.
    virtual void Render(const math::Vec2& offset, float scale);
    // Moves the position toward the target, then lays out and updates every entry.
    virtual void Update(float dt);
    // Gives the entry the next index and appends it.
    virtual void AddEntry(std::unique_ptr<VFXScrollEntry> entry);
    // A new image entry showing that picture.
    virtual void AddImage(const std::string& name);

    // Immediate: target and position jump there. Otherwise, with smooth, the target is the
    // value; without, the smallest whole number not below it.
    void SetTarget(float target, bool immediate);
    // The first selected entry's index; -1 when none.
    int32_t GetSelectedIndex() const;
    // The selected entry when it contains the point, else the first entry that does; -1.
    int32_t HitTest(const math::Vec2& point) const;

    int32_t GetEntryCount() const { return static_cast<int32_t>(m_entries.size()); }
    VFXScrollEntry& GetEntry(int32_t i) { return *m_entries[static_cast<size_t>(i)]; }

    float GetPosition() const { return m_position; }
    float GetTarget() const { return m_target; }
    float GetSpacing() const { return m_spacing; }
    void SetSpacing(float spacing) { m_spacing = spacing; }
    const math::Vec2& GetSideScale() const { return m_sideScale; }
    void SetSideScale(const math::Vec2& scale) { m_sideScale = scale; }
    float GetCornerSpeed() const { return m_cornerSpeed; }
    void SetCornerSpeed(float speed) { m_cornerSpeed = speed; }
    float GetScrollSpeed() const { return m_scrollSpeed; }
    void SetScrollSpeed(float speed) { m_scrollSpeed = speed; }
    const math::Vec2& GetAreaMin() const { return m_areaMin; }
    const math::Vec2& GetAreaMax() const { return m_areaMax; }
    void SetArea(const math::Vec2& min, const math::Vec2& max) {
        m_areaMin = min;
        m_areaMax = max;
    }
    const math::Vec2& GetEntrySize() const { return m_entrySize; }
    void SetEntrySize(const math::Vec2& size) { m_entrySize = size; }
    bool IsSmooth() const { return m_smooth; }
    void SetSmooth(bool on) { m_smooth = on; }

private:
    std::vector<std::unique_ptr<VFXScrollEntry>> m_entries;
    float m_position = 0.0f;
    float m_target = 0.0f;
    float m_spacing;  // 200 pixels across
    math::Vec2 m_sideScale{0.5f, 0.5f};
    float m_cornerSpeed = 5.0f;  // screen units per second
    float m_scrollSpeed = 5.0f;  // entries per second
    math::Vec2 m_areaMin{0.0f, 0.0f};
    math::Vec2 m_areaMax{1.0f, 1.0f};
    math::Vec2 m_entrySize;  // 512 x 512 pixels
    bool m_smooth = false;
};

}  // namespace vfx
