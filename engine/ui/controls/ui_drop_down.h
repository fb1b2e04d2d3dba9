#pragma once
// ui::UIDropDown: shows the chosen one of a list of text options; a release on its drop
// button (sprite 5) opens the list just below it, one option per row of the widget's own
// height, over a background (sprite 6). Choosing an option closes the list, shows the
// option as the widget's text and raises "selected". The options are text blocks the
// drop-down owns and draws itself; it has no child widgets for them.
//
// While open, the drop-down is the UI manager's open drop-down (ControlInputHost), which
// gets the pointer before any panel; choosing forgets it there, closing through the button
// does not. A list that would reach below the screen is drawn shifted up by the overflow,
// but its top never goes above the screen's top. When the widget is resized after its
// button was placed, the next tick scales the button with it.
//
// Units are normalised screen units, like every widget's.

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "engine/ui/widget/widget.h"

namespace ui {

class UIDropDown : public UIWidget {
public:
    static constexpr int32_t kButtonSprite = 5;
    static constexpr int32_t kListSprite = 6;

    UIDropDown(UIWidget* parent, const std::string& name);
    ~UIDropDown() override;

    // Appends an option (UTF-8). The first option ever added becomes the chosen one and the
    // widget's text. Always true.
    bool AddOption(const std::string& text);
    // Stores the index; inside the options the widget shows that option's text (none with
    // CoversCompletely). Then the list closes, the UI manager forgets it and "selected" is
    // raised, also for an index outside the options.
    void Choose(int32_t index);
    // The drop button's image; without one the whole widget is the button.
    void SetDropButton(const std::string& imageName);
    void SetDropBackground(const std::string& imageName);

    bool IsOpen() const { return m_open; }
    // -1 before any option was added.
    int32_t GetChosen() const { return m_chosen; }
    size_t GetOptionCount() const { return m_options.size(); }
    const UIText& GetOption(size_t index) const { return *m_options[index]; }
    const math::Vec2& GetButtonPos() const { return m_buttonPos; }
    const math::Vec2& GetButtonSize() const { return m_buttonSize; }
    // How far the list is drawn up (and left) from its place below the widget.
    const math::Vec2& GetListOffset() const { return m_listOffset; }
    bool IsCoversCompletely() const { return m_coversCompletely; }
    void SetCoversCompletely(bool on) { m_coversCompletely = on; }
    bool IsLinkedSize() const { return m_linkedSize; }
    void SetLinkedSize(bool on) { m_linkedSize = on; }
    bool IsUseOrigText() const { return m_useOrigText; }
    void SetUseOrigText(bool on) { m_useOrigText = on; }

    // UIWidget.
    bool Create(const std::string& name, const math::Vec2& position, const math::Vec2& size) override;
    bool Load(const script::LuaRef& table) override;
    bool Tick(float dt) override;
    bool Render(bool force) override;
    bool OnMouseUp(const math::Vec2& point, int32_t button) override;
    bool OnMouseHeld(const math::Vec2& point, int32_t button) override;
    // Closed: the widget. Open: the widget and the list below it, as drawn.
    bool HitTest(const math::Vec2& point) const override;
    void SetPos(const math::Vec2& position) override;
    bool HasVisual() const override;
    // Ignored with CoversCompletely.
    void SetText(const std::string& text) override;
    void SetText(const std::u16string& text) override;
    void RefreshText() override;
    void RefreshFont() override;
    UIWidget* Clone() override;
    bool SaveCustom(script::WriteLua& writer) override;

private:
    // The kind's own panel-file keys, read by Load, SaveCustom and Clone.
    static const std::vector<KindField<UIDropDown>>& KindFields();
    // The corners the button and list images use: the widget's with LinkedSize.
    void CornersFor(math::Vec2& uv1, math::Vec2& uv2) const;
    // Loads a sprite's image with those corners and starts its animation.
    void LoadDropSprite(int32_t index, const std::string& imageName);
    // The widget's own text shows an option: its source or its localised text.
    void ShowOption(const UIText& option);
    // After the widget was resized (a panel fitted to the screen), the button keeps its place
    // and share of the widget.
    void FollowWidgetSize();
    // Opens or closes the list; opening makes it the open drop-down and keeps it on screen.
    void Toggle();
    // The option whose last drawn row contains the point, or -1.
    int32_t OptionAt(const math::Vec2& point) const;
    bool InButton(const math::Vec2& point) const;
    void DrawList();
    // Draws a sprite over a rectangle of screen units, as the widget places its images.
    void DrawSpriteAt(UISprite& sprite, const math::Vec2& position, const math::Vec2& size);

    std::vector<std::unique_ptr<UIText>> m_options;
    bool m_open = false;
    int32_t m_chosen = -1;
    math::Vec2 m_buttonPos{0.0f, 0.0f};
    math::Vec2 m_buttonSize{0.0f, 0.0f};
    math::Vec2 m_buttonFittedTo{0.0f, 0.0f};  // the widget's size when the button was placed
    bool m_coversCompletely = false;
    bool m_linkedSize = true;
    bool m_useOrigText = false;
    math::Vec2 m_listOffset{0.0f, 0.0f};
    float m_optionFontScale = 1.0f;
};

}  // namespace ui
