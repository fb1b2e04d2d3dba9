#pragma once
// ui::UIRollerWidget: a reel of images showing one entry at a time. Setting a target starts
// a roll: the reel steps entry by entry towards it, the shorter way round unless a step
// direction is already set, each step sliding the next entry in from above or below over
// Duration seconds divided by the number of steps still to go (far targets roll faster;
// the last step always takes Duration). Entry indices wrap at both ends.

#include <string>
#include <vector>

#include "engine/core/math/counter.h"
#include "engine/ui/sprite/ui_sprite.h"
#include "engine/ui/widget/widget.h"

namespace ui {

class UIRollerWidget : public UIWidget {
public:
    struct Entry {
        std::string name;
        UISprite sprite;
    };

    UIRollerWidget(UIWidget* parent, const std::string& name);

    // Steps from current to target: along `direction` when it is set (its sign), else the
    // shorter way, which is then stored in `direction` (-1 backwards, +1 forwards or on a
    // tie). 0 when target equals current.
    int32_t GetDistance(int32_t target, int32_t current, int32_t& direction) const;
    // Chooses the direction of the next step when none is set: Dir when it is not 0, else
    // the shorter way to the target.
    void StartStep();
    // Current and Target both set.
    bool IsRolling() const { return m_current >= 0 && m_target >= 0; }

    // Starts a roll towards the entry; -1 stops asking for one.
    void SetTarget(int32_t index) { m_target = index; }
    int32_t GetTarget() const { return m_target; }
    int32_t GetCurrent() const { return m_current; }
    int32_t GetDir() const { return m_dir; }
    int32_t GetStep() const { return m_step; }
    float GetDuration() const { return m_duration; }
    const math::Counter& GetStepTimer() const { return m_stepTimer; }
    const std::vector<Entry>& GetEntries() const { return m_entries; }

    // UIWidget.
    bool Load(const script::LuaRef& table) override;
    bool SaveCustom(script::WriteLua& writer) override;
    bool Tick(float dt) override;
    bool Render(bool force) override;
    UIWidget* Clone() override;

private:
    // The kind's own panel-file keys, read by Load, SaveCustom and Clone.
    static const std::vector<KindField<UIRollerWidget>>& KindFields();
    // The index brought into the entry range, wrapping at both ends; -1 without entries.
    int32_t Wrap(int32_t index) const;
    // The entry's sprite on the widget's rectangle in render space, moved down by dy.
    void PlaceEntry(UISprite& sprite, float dy);
    void DrawSliding();

    std::vector<Entry> m_entries;
    int32_t m_current = -1;
    int32_t m_target = -1;
    int32_t m_dir = 1;
    int32_t m_step = 0;
    float m_duration = 1.0f;  // seconds per step
    math::Counter m_stepTimer;
};

}  // namespace ui
