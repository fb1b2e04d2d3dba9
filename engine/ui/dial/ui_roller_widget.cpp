/*
 * Shows one image out of a list and slides through its neighbours to reach a target entry. Load
 * fills m_entries and clears any roll; SetTarget then makes IsRolling true, and Tick runs
 * m_stepTimer and moves m_current by one entry whenever it runs out. m_step is the direction
 * shared by Tick and Render: 0 means no slide, and it keeps its sign until the target is reached.
 * Render draws either the still entry or, through DrawSliding, the two entries in motion.
 */
#include "engine/ui/dial/ui_roller_widget.h"

#include <algorithm>

#include "engine/core/script/scripthelper.h"
#include "engine/core/script/write_lua.h"
#include "engine/graphics/builders/quad_builders.h"
#include "engine/ui/widget/kind_fields.h"

namespace ui {

using namespace script::ScriptHelper;

UIRollerWidget::UIRollerWidget(UIWidget* parent, const std::string& name) : UIWidget(parent, name) {
    m_kind = kKindRoller;
    m_stepTimer.Start(m_duration);
}

const KindFieldTable<UIRollerWidget>& UIRollerWidget::KindFields() {
    using R = UIRollerWidget;
    // In the order SaveCustom writes them, after the current entry and before the entries,
    // which have rules of their own. A step time of 0 or less keeps the one before.
    static const KindFieldTable<R> kFields = {
        {"Dir", &R::m_dir, int32_t{1}},
        {"Duration", &R::m_duration, 1.0f},
    };
    return kFields;
}

bool UIRollerWidget::Load(const script::LuaRef& table) {
    UIWidget::Load(table);
    const float duration = m_duration;
    LoadKindFields(*this, table, KindFields());
    // Written as a negated test so that NaN is refused as well as 0 and negative times.
    if (!(m_duration > 0.0f)) m_duration = duration;
    m_entries.clear();
    const script::LuaRef list = GetSubTable(table, "Entries");
    const int32_t count = GetLength(list);
    for (int32_t i = 1; i <= count; ++i) {
        Entry& entry = m_entries.emplace_back();
        // Lua lists count from 1 while m_entries counts from 0, so element 1 becomes entry 0.
        // Current in the panel file uses the 0-based index.
        entry.name = ToString(GetTableElement(list, i), "");
        entry.sprite.SetImageUV(entry.name, {0.0f, 0.0f}, {1.0f, 1.0f}, false);
    }
    const int32_t last = static_cast<int32_t>(m_entries.size()) - 1;
    // With three entries a Current of 7 becomes 2; without entries it is -1, which stops both
    // rolling and drawing.
    m_current = last < 0 ? -1 : std::clamp(GetTableInt(table, "Current", 0), 0, last);
    m_target = -1;
    m_step = 0;
    // The first roll slides from its very first step.
    m_stepTimer.Start(m_duration);
    return true;
}

bool UIRollerWidget::SaveCustom(script::WriteLua& writer) {
    UIWidget::SaveCustom(writer);
    // In mid-roll this is the last entry reached; the target and the step direction are not saved.
    writer.WriteInt("Current", m_current);
    SaveKindFields(*this, writer, KindFields());
    writer.BeginTable("Entries");
    for (const Entry& entry : m_entries) writer.WriteLine("\"%s\",", script::WriteLua::Escape(entry.name).c_str());
    writer.EndTable(true);
    return true;
}

// Expects both indices within the entry range, as the count is added at most once. With 5 entries,
// from 4 to 1 is 1 - 4 + 5 = 2 steps forwards or 4 - 1 = 3 backwards, so an unset direction
// becomes 1. Equal indices leave the direction untouched.
int32_t UIRollerWidget::GetDistance(int32_t target, int32_t current, int32_t& direction) const {
    if (target == current) return 0;
    const int32_t count = static_cast<int32_t>(m_entries.size());
    const int32_t forwards = target - current + (target <= current ? count : 0);
    const int32_t backwards = current - target + (target >= current ? count : 0);
    if (direction > 0) return forwards;
    if (direction < 0) return backwards;
    direction = backwards < forwards ? -1 : 1;
    return std::min(forwards, backwards);
}

void UIRollerWidget::StartStep() {
    if (m_step != 0) return;
    if (m_dir != 0) {
        m_step = m_dir > 0 ? 1 : -1;
        return;
    }
    // Called for its side effect: it writes the shorter way into m_step.
    GetDistance(m_target, m_current, m_step);
}

int32_t UIRollerWidget::Wrap(int32_t index) const {
    const int32_t count = static_cast<int32_t>(m_entries.size());
    if (count == 0) return -1;
    // The remainder of a negative number is negative in C++, so the count is added before a second
    // remainder: with 5 entries, -1 gives -1, then 4.
    return ((index % count) + count) % count;
}

bool UIRollerWidget::Tick(float dt) {
    for (Entry& entry : m_entries) entry.sprite.Tick(dt);
    if (IsRolling()) {
        // m_step goes in by reference, so while it is 0 this call also stores the shorter way in
        // it.
        const int32_t distance = GetDistance(m_target, m_current, m_step);
        // Time runs faster by the number of steps left: with a Duration of 1 and two steps to go,
        // the first takes 0.5 seconds and the last a full one.
        m_stepTimer.Advance(dt * static_cast<float>(distance));
        if (m_stepTimer.IsDone()) {
            StartStep();
            // At most one entry is passed per tick, however large dt is.
            m_current = Wrap(m_current + (m_step > 0 ? 1 : (m_step < 0 ? -1 : 0)));
            if (m_current == m_target) {
                // The timer stays run out: the next roll's first step comes at once.
                m_step = 0;
                m_target = -1;
            } else {
                m_stepTimer.Start(m_duration);
            }
        }
    }
    return UIWidget::Tick(dt);
}

void UIRollerWidget::PlaceEntry(UISprite& sprite, float dy) {
    sprite.SetMirrored(m_flipH, m_flipV);
    sprite.SetRect(ToRenderSpace(m_pos + math::Vec2{0.0f, dy}), m_size * m_renderScale, 0.0f, m_colour);
}

bool UIRollerWidget::Render(bool force) {
    // A forced render draws the reel even when it is hidden or being dragged.
    if (!force && (!m_visible || m_host->GetDragWidget() == this)) return false;
    if (m_current < 0 || m_entries.empty()) return false;
    if (m_step == 0 || m_stepTimer.IsDone()) {
        UISprite& sprite = m_entries[m_current].sprite;
        PlaceEntry(sprite, 0.0f);
        sprite.Draw();
        return true;
    }
    DrawSliding();
    return true;
}

// The current entry slides out and its neighbour in the step's direction slides in, both
// cut to the widget's rectangle. Snapping to whole pixels would make the slide jitter.
void UIRollerWidget::DrawSliding() {
    const float h = m_size.y;
    // With a height of 100 and progress 0.25, a forwards step puts the current entry 25 down and
    // the next one 75 up. At progress 1 the next entry fills the rectangle exactly, so the change
    // of m_current in Tick causes no jump.
    const float shift = m_stepTimer.GetProgress() * h;
    const bool forwards = m_step > 0;
    UISprite& current = m_entries[m_current].sprite;
    UISprite& next = m_entries[Wrap(m_current + (forwards ? 1 : -1))].sprite;
    const math::Vec2 clipMin = ToRenderSpace(m_pos);
    const math::Vec2 clipMax = ToRenderSpace(m_pos + m_size);
    const bool snapping = IsPixelSnapping();
    SetPixelSnapping(false);
    PlaceEntry(current, forwards ? shift : -shift);
    current.DrawClipped(clipMin, clipMax);
    PlaceEntry(next, forwards ? shift - h : h - shift);
    next.DrawClipped(clipMin, clipMax);
    // Puts back the setting found on entry, so that later drawing snaps as before.
    SetPixelSnapping(snapping);
}

UIWidget* UIRollerWidget::Clone() {
    auto* clone = new UIRollerWidget(m_parent, NextCloneName());
    clone->m_host = m_host;
    clone->CopyFieldsFrom(*this);
    clone->m_current = m_current;
    clone->m_target = m_target;
    clone->m_step = m_step;
    CopyKindFields(*clone, *this, KindFields());
    clone->m_stepTimer = m_stepTimer;
    return clone;
}

}  // namespace ui
