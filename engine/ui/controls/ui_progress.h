#pragma once
// ui::UIProgress: a value from 0 to 1 shown as a partly drawn fill image (sprite 3) over a
// back image (sprite 4), as a fading fill image or as a clock sector. With a positive speed
// the shown value runs toward its target at that many units per second.
//
// Types: horz fills from the left; vert covers from v x height down to the bottom, so a
// bar that grows upwards sets Flipped; fade only fades the fill in; fade_horz and
// fade_vert do both; clock draws a sector clockwise from the top.

#include <cstdint>
#include <string>

#include "engine/ui/widget/widget.h"

namespace ui {

class UIProgress : public UIWidget {
public:
    enum Type : int32_t { kHorz = 0, kVert = 1, kFade = 2, kFadeHorz = 3, kFadeVert = 4, kClock = 5 };
    static constexpr int32_t kFillSprite = 3;
    static constexpr int32_t kBackSprite = 4;

    UIProgress(UIWidget* parent, const std::string& name);

    // The value is clamped to [0, 1]. Not immediate with a positive speed: only the target
    // moves; otherwise the target and the shown value both take it.
    void SetProgress(float value, bool immediate);
    float GetProgress() const { return m_progress; }
    float GetTarget() const { return m_target; }
    void SetSpeed(float unitsPerSecond) { m_speed = unitsPerSecond; }
    float GetSpeed() const { return m_speed; }
    void SetType(int32_t type) { m_type = type >= kHorz && type <= kClock ? type : kHorz; }
    int32_t GetType() const { return m_type; }
    void SetFlipped(bool on) { m_flipped = on; }
    void SetFlipFade(bool on) { m_flipFade = on; }
    void SetSlideFill(bool on) { m_slideFill = on; }
    // Off: drawn as a plain widget.
    void SetOwnDrawing(bool on) { m_ownDrawing = on; }
    uint32_t GetFillColor() const { return m_fillColour; }
    uint32_t GetBackColor() const { return m_backColour; }

    // The type of a keyword (case ignored); kHorz for any other.
    static int32_t ParseType(const std::string& keyword);
    static const char* GetTypeName(int32_t type);

    // UIWidget.
    bool Load(const script::LuaRef& table) override;
    bool Tick(float dt) override;
    bool Render(bool force) override;
    // The fill and back colours follow the widget colour.
    void SetColorARGB(uint32_t colour) override;
    UIWidget* Clone() override;
    bool SaveCustom(script::WriteLua& writer) override;

private:
    // The kind's own panel-file keys, read by Load, SaveCustom and Clone.
    static const std::vector<KindField<UIProgress>>& KindFields();
    bool Fades() const { return m_type >= kFade; }
    void DrawByType(float value);
    void DrawClock(float value);
    // The fill image at its place with the widget's size, cut to the fill rectangle.
    void DrawFill(const math::Vec2& imagePos, const math::Vec2& fillMin, const math::Vec2& fillMax, float value,
                  uint32_t colour);
    void RenderChildren(bool force);

    int32_t m_type = kHorz;
    float m_progress = 0.0f;
    float m_target = 0.0f;
    float m_speed = -1.0f;
    bool m_flipped = false;
    bool m_flipFade = false;
    bool m_slideFill = false;
    uint32_t m_fillColour = 0xFFFFFFFFu;
    uint32_t m_backColour = 0xFFFFFFFFu;
    bool m_ownDrawing = true;
};

}  // namespace ui
