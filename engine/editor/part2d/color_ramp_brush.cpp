/*
 * Edits a colour ramp as a private copy of the group's keys. Colour changes, picks and right
 * clicks alter m_Ramp, then Rebuild overwrites the keys of the group that is current at that
 * moment and has it build its colour table. Without an active editor, a system or a current group
 * the edits do nothing.
 */
#include "engine/editor/part2d/color_ramp_brush.h"

#include <algorithm>
#include <cstdint>

#include "engine/anim/part2d/part2d_group.h"
#include "engine/core/math/screen_metrics.h"
#include "engine/editor/part2d/part_editor.h"
#include "engine/ui/input/mouse.h"

namespace part2d {

namespace {

Part2DGroup* RampGroup() {
    PartEditor* editor = PartEditor::Active();
    return editor && editor->GetSystem() ? editor->GetCurrentGroup() : nullptr;
}

// Clamps and rounds each channel to a byte, then packs alpha first: (1, 0.5, 0, 1) becomes
// 0xFFFF8000, as 0.5 * 255 + 0.5 is 128.
uint32_t RampArgb(const math::Vec4& c) {
    const auto channel = [](float v) { return static_cast<uint32_t>(std::clamp(v, 0.0f, 1.0f) * 255.0f + 0.5f); };
    return (channel(c.w) << 24) | (channel(c.x) << 16) | (channel(c.y) << 8) | channel(c.z);
}

}  // namespace

ColorRampBrush::ColorRampBrush() {
    m_HelpText = kHelp;
    m_RampSprite.SetImage(kRampImage);
    // The group's keys are read before Rebuild, which writes m_Ramp back; a ramp left empty here
    // would wipe them.
    if (const Part2DGroup* group = RampGroup()) m_Ramp = group->m_colorKeys;
    Rebuild();
}

void ColorRampBrush::Rebuild() {
    Part2DGroup* group = RampGroup();
    if (!group) return;
    group->m_colorKeys = m_Ramp;
    group->BuildColorRamp();
}

void ColorRampBrush::OnColorChanged(float red, float green, float blue, float alpha) {
    Part2DGroup* group = RampGroup();
    if (!group) return;
    if (m_Ramp.empty()) {
        m_Ramp.emplace_back(1.0f, 1.0f, 1.0f, 1.0f);
    } else {
        m_Ramp.back() = math::Vec4(red, green, blue, alpha);
    }
    Rebuild();
}

void ColorRampBrush::OnColorPicked(float red, float green, float blue, float alpha) {
    if (!RampGroup()) return;
    m_Ramp.emplace_back(red, green, blue, alpha);
    Rebuild();
}

bool ColorRampBrush::OnRightClick(const math::Vec2&) {
    if (!RampGroup()) return false;
    // The editor repeats a paint brush's right click every frame the button is held, and
    // again on the release: one press removes one key.
    const input::MousePointer* pointer = input::Mouse::GetInstance().GetPointer(0);
    if (pointer && pointer->buttons[input::kMouseRight].down) {
        // Still the same press: the flag stays set until the repeat on release clears it below,
        // and that call removes nothing either.
        if (m_RemovedThisPress) return false;
        m_RemovedThisPress = true;
    } else if (m_RemovedThisPress) {
        m_RemovedThisPress = false;
        return false;
    }
    if (!m_Ramp.empty()) m_Ramp.pop_back();
    Rebuild();
    return false;
}

void ColorRampBrush::Render() {
    ColorPickerBrush::Render();
    const math::ScreenMetrics& screen = math::GetScreenMetrics();
    const math::Vec2 size(kStripWidthPixels * screen.invWidth, kStripHeightPixels * screen.invHeight);
    const math::Vec2 corner = GetPickerPosition() - math::Vec2(0.0f, kStripRisePixels * screen.invHeight);
    if (m_Ramp.empty()) {
        m_RampSprite.SetRect(corner, size, 0.0f, 0xFFFFFFFFu);
        m_RampSprite.Draw();
        return;
    }
    // The empty ramp has returned above, so this never divides by zero; four keys give cells of 50
    // pixels.
    const float cell = size.x / static_cast<float>(m_Ramp.size());
    for (size_t i = 0; i < m_Ramp.size(); ++i) {
        m_RampSprite.SetRect(corner + math::Vec2(cell * static_cast<float>(i), 0.0f), math::Vec2(cell, size.y), 0.0f,
                             RampArgb(m_Ramp[i]));
        m_RampSprite.Draw();
    }
}

}  // namespace part2d
