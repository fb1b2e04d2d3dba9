/*
 * Combines a text field, a button picture and a list of option texts that opens below the widget.
 * A release on the button goes through Toggle, which registers the widget with the host and works
 * out how far the list must shift to stay on screen. A release on an option goes through Choose,
 * which closes the list, updates the text and fires the selection event. DrawList places the
 * option texts, and OptionAt later tests against those same places. The button keeps its own
 * absolute position and size, which SetPos and FollowWidgetSize keep in step with the widget.
 */
#include "engine/ui/controls/ui_drop_down.h"

#include "engine/core/script/scripthelper.h"
#include "engine/core/script/write_lua.h"
#include "engine/core/strings/unicode.h"
#include "engine/ui/controls/control_host.h"
#include "engine/ui/widget/kind_fields.h"

namespace ui {

using namespace script::ScriptHelper;

namespace {

// The option rows' text starts this fraction of the widget's width in from the left.
constexpr float kOptionIndent = 0.05f;

bool Contains(const math::Vec2& min, const math::Vec2& size, const math::Vec2& point) {
    // All four edges count as inside, so neighbouring rectangles share their common edge.
    return point.x >= min.x && point.y >= min.y && point.x <= min.x + size.x && point.y <= min.y + size.y;
}

}  // namespace

UIDropDown::UIDropDown(UIWidget* parent, const std::string& name) : UIWidget(parent, name) { m_kind = kKindDropDown; }

UIDropDown::~UIDropDown() = default;

// ---- Options ----

bool UIDropDown::AddOption(const std::string& text) {
    auto option = std::make_unique<UIText>();
    option->SetFont(m_text.GetFontName());
    option->SetText(util::Utf8ToWide(text));
    option->SetHJust(UIText::kHJustLeft);
    option->Align();
    option->SetFontScale(m_optionFontScale);
    option->SetColor(m_text.GetColor());
    // The first option becomes the choice and its text is shown, but no event fires, unlike in
    // Choose.
    if (m_chosen == -1) {
        m_chosen = 0;
        ShowOption(*option);
    }
    m_options.push_back(std::move(option));
    return true;
}

void UIDropDown::ShowOption(const UIText& option) { SetText(m_useOrigText ? option.GetSource() : option.GetText()); }

void UIDropDown::Choose(int32_t index) {
    // An index outside the options is stored too: the text stays as it was, yet the list closes
    // and the event fires.
    m_chosen = index;
    // The list closes with every choice, also one made by code: the manager forgets it below,
    // and a list left open would be drawn where no press reaches it first.
    m_open = false;
    if (index >= 0 && static_cast<size_t>(index) < m_options.size()) {
        // The base SetText is called directly because this class's own override ignores text while
        // m_coversCompletely is set.
        if (m_coversCompletely)
            UIWidget::SetText(std::u16string());
        else
            ShowOption(*m_options[static_cast<size_t>(index)]);
    }
    ControlInputHost* controls = GetControlInputHost(*m_host);
    // Another drop-down may be the open one by now, and its registration must stay.
    if (controls && controls->GetOpenDropDown() == this) controls->SetOpenDropDown(nullptr);
    // Fired last, so handlers find the new choice stored and the list closed. Choosing the current
    // option again fires it as well.
    FireEvent(kEventSelected);
}

// ---- Images ----

void UIDropDown::CornersFor(math::Vec2& uv1, math::Vec2& uv2) const {
    // A linked drop-down cuts its pictures with the widget's own corners; otherwise the whole
    // picture is used.
    uv1 = m_linkedSize ? m_uv1 : math::Vec2(0.0f, 0.0f);
    uv2 = m_linkedSize ? m_uv2 : math::Vec2(1.0f, 1.0f);
}

void UIDropDown::LoadDropSprite(int32_t index, const std::string& imageName) {
    math::Vec2 uv1, uv2;
    CornersFor(uv1, uv2);
    LoadStateSprite(index, imageName, uv1, uv2, false, false);
    m_sprites[index].Tick(0.0f);
}

void UIDropDown::SetDropButton(const std::string& imageName) {
    LoadDropSprite(kButtonSprite, imageName);
    // Remembers the widget size this fit was made for, which FollowWidgetSize later scales from.
    m_buttonFittedTo = m_size;
    if (!HasStateImage(kButtonSprite)) {
        m_buttonPos = m_pos;
        m_buttonSize = m_size;
        return;
    }
    // A linked button is a square as high as the widget; otherwise the picture's own size decides.
    if (m_linkedSize)
        m_buttonSize = {m_size.y, m_size.y};
    else
        m_sprites[kButtonSprite].GetSize(m_buttonSize, 1.0f);
    // Lines the button up with the widget's right edge: a widget at x 0.2 that is 0.4 wide with a
    // 0.05 wide button puts it at 0.55.
    m_buttonPos = {m_pos.x + m_size.x - m_buttonSize.x, m_pos.y};
}

void UIDropDown::FollowWidgetSize() {
    const math::Vec2 before = m_buttonFittedTo;
    // A zero or negative old size cannot be scaled from, so the button then stays as it is. The
    // negated test also stops on NaN.
    if (!(before.x > 0.0f && before.y > 0.0f) || (before.x == m_size.x && before.y == m_size.y)) return;
    const float sx = m_size.x / before.x, sy = m_size.y / before.y;
    // Scales the button's offset and size alike. If the width goes from 0.2 to 0.4, a button at
    // offset 0.15 and 0.05 wide moves to offset 0.3 and becomes 0.1 wide, still ending at the
    // right edge.
    m_buttonPos = {m_pos.x + (m_buttonPos.x - m_pos.x) * sx, m_pos.y + (m_buttonPos.y - m_pos.y) * sy};
    m_buttonSize = {m_buttonSize.x * sx, m_buttonSize.y * sy};
    m_buttonFittedTo = m_size;
}

void UIDropDown::SetDropBackground(const std::string& imageName) { LoadDropSprite(kListSprite, imageName); }

// ---- Widget operations ----

bool UIDropDown::Create(const std::string& name, const math::Vec2& position, const math::Vec2& size) {
    UIWidget::Create(name, position, size);
    // Until a button image is set, the whole widget is the button.
    m_buttonPos = m_pos;
    // Set here because the button has its own rectangle, which does not follow the widget by
    // itself.
    m_buttonSize = m_size;
    m_buttonFittedTo = m_size;
    return true;
}

const KindFieldTable<UIDropDown>& UIDropDown::KindFields() {
    using D = UIDropDown;
    // The button and list pictures and the options have rules of their own.
    static const KindFieldTable<D> kFields = {
        {"CoversCompletely", &D::m_coversCompletely, false},
        {"LinkedSize", &D::m_linkedSize, true},
        {"UseOrigText", &D::m_useOrigText, false},
    };
    return kFields;
}

bool UIDropDown::Load(const script::LuaRef& table) {
    UIWidget::Load(table);
    // The switches come before the options: the first option's text depends on them.
    LoadKindFields(*this, table, KindFields());
    const script::LuaRef options = GetSubTable(table, "Options");
    const int32_t count = GetLength(options);
    // Lua arrays count from 1. Entries that are not strings are skipped, so later options move up
    // in the list.
    for (int32_t i = 1; i <= count; ++i) {
        const script::LuaRef option = GetTableElement(options, i);
        if (option.IsString()) AddOption(ToString(option, ""));
    }
    // Without a button image the whole widget is the button.
    SetDropButton(GetTableString(table, "DropButton", ""));
    const std::string background = GetTableString(table, "DropBG", "");
    if (!background.empty()) SetDropBackground(background);
    return true;
}

bool UIDropDown::Tick(float dt) {
    // Runs first, so a resize since the last tick reaches the button before its picture is ticked.
    FollowWidgetSize();
    m_sprites[kButtonSprite].Tick(dt);
    m_sprites[kListSprite].Tick(dt);
    UIWidget::Tick(dt);
    // Reports true whatever the base tick returned.
    return true;
}

void UIDropDown::SetPos(const math::Vec2& position) {
    // The button position is absolute while the argument is relative to the parent, so the button
    // moves by the difference. It has to be taken before the base call replaces the old offset.
    m_buttonPos = m_buttonPos + (position - GetOffsetFromParent());
    UIWidget::SetPos(position);
}

bool UIDropDown::HasVisual() const { return HasStateImage(kListSprite); }

void UIDropDown::SetText(const std::string& text) {
    // While m_coversCompletely is set the widget keeps its text empty, so text from outside is
    // dropped.
    if (!m_coversCompletely) UIWidget::SetText(text);
}

void UIDropDown::SetText(const std::u16string& text) {
    if (!m_coversCompletely) UIWidget::SetText(text);
}

void UIDropDown::RefreshText() {
    UIWidget::RefreshText();
    // The options are texts held by this class rather than child widgets, so they need a refresh
    // of their own.
    for (const auto& option : m_options) option->Refresh();
}

void UIDropDown::RefreshFont() {
    UIWidget::RefreshFont();
    // Setting the same font name again makes each option look its font up anew.
    for (const auto& option : m_options) option->SetFont(option->GetFontName());
}

UIWidget* UIDropDown::Clone() {
    auto* clone = new UIDropDown(m_parent, NextCloneName());
    clone->m_host = m_host;
    clone->CopyFieldsFrom(*this);
    // Copied before the options are added; with -1 still in place, AddOption would make the first
    // option the choice.
    clone->m_chosen = m_chosen;
    clone->m_open = m_open;
    clone->m_buttonPos = m_buttonPos;
    clone->m_buttonSize = m_buttonSize;
    clone->m_buttonFittedTo = m_buttonFittedTo;
    // The switches must also precede the options, since AddOption can show a text that depends on
    // them.
    CopyKindFields(*clone, *this, KindFields());
    // Passes on the source text rather than the displayed one, so the clone's options can be
    // refreshed like the originals.
    for (const auto& option : m_options) clone->AddOption(util::WideToUtf8(option->GetSource()));
    return clone;
}

bool UIDropDown::SaveCustom(script::WriteLua& writer) {
    UIWidget::SaveCustom(writer);
    // The picture keys are left out when there is no picture, and Load reads a missing key as an
    // empty name.
    if (HasStateImage(kButtonSprite)) writer.WriteString("DropButton", m_sprites[kButtonSprite].GetImageName());
    if (HasStateImage(kListSprite)) writer.WriteString("DropBG", m_sprites[kListSprite].GetImageName());
    SaveKindFields(*this, writer, KindFields());
    writer.BeginTable("Options");
    // Escaped, so that an option with a quote or a line break reads back as it was.
    for (const auto& option : m_options)
        writer.WriteLine("\"%s\",", script::WriteLua::Escape(util::WideToUtf8(option->GetSource())).c_str());
    writer.EndTable(true);
    return true;
}

// ---- Drawing ----

bool UIDropDown::Render(bool force) {
    if (!UIWidget::Render(force)) return false;
    DrawSpriteAt(m_sprites[kButtonSprite], m_buttonPos, m_buttonSize);
    // Drawn last, so the open list covers the widget and its button.
    DrawList();
    return true;
}

void UIDropDown::DrawSpriteAt(UISprite& sprite, const math::Vec2& position, const math::Vec2& size) {
    sprite.SetMirrored(m_flipH, m_flipV);
    sprite.SetRect(ToRenderSpace(position), size * m_renderScale, 0.0f, m_colour);
    sprite.Draw();
}

void UIDropDown::DrawList() {
    if (!m_open || m_options.empty()) return;
    const float rows = static_cast<float>(m_options.size());
    // The list starts at the widget's lower edge, moved up by the shift Toggle worked out.
    const math::Vec2 top{m_pos.x - m_listOffset.x, m_pos.y + m_size.y - m_listOffset.y};
    DrawSpriteAt(m_sprites[kListSprite], top, {m_size.x, rows * m_size.y});
    for (size_t i = 0; i < m_options.size(); ++i) {
        UIText& option = *m_options[i];
        // This rectangle is also what OptionAt tests against, so a change to the row layout here
        // moves the clickable rows too.
        option.SetRect({top.x + kOptionIndent * m_size.x, top.y + static_cast<float>(i) * m_size.y}, m_size);
        option.Render({0.0f, 0.0f}, 1.0f);
    }
}

// ---- Input ----

bool UIDropDown::HitTest(const math::Vec2& point) const {
    if (!m_open) return UIWidget::HitTest(point);
    // The extra row is the widget itself, which stays part of the hit area above its options.
    const float rows = static_cast<float>(m_options.size() + 1);
    return Contains(m_pos - m_listOffset, {m_size.x, rows * m_size.y}, point);
}

bool UIDropDown::OnMouseHeld(const math::Vec2& point, int32_t button) {
    return m_active && m_visible && HitTest(point);
}

int32_t UIDropDown::OptionAt(const math::Vec2& point) const {
    // On an edge shared by two rows the upper one wins, as it is tested first.
    for (size_t i = 0; i < m_options.size(); ++i)
        if (Contains(m_options[i]->GetAreaPosition(), m_size, point)) return static_cast<int32_t>(i);
    return -1;
}

bool UIDropDown::InButton(const math::Vec2& point) const {
    if (Contains(m_buttonPos, m_buttonSize, point)) return true;
    // The widget's whole width, next to the button, opens it too.
    return m_coversCompletely && Contains(m_pos, {m_buttonSize.x + m_size.x, m_buttonSize.y}, point);
}

void UIDropDown::Toggle() {
    if (!m_open) {
        // A host without control services still lets the list open, just without the first claim
        // on the pointer.
        if (ControlInputHost* controls = GetControlInputHost(*m_host)) {
            controls->SetOpenDropDown(this);
            controls->SortPanelByLayer(this);
        }
        // Shifted up by what would reach below the screen, but the top stays on it.
        m_listOffset = {0.0f, 0.0f};
        // The extra row is the widget itself. At y 0.8 with height 0.05 and 5 options the bottom
        // is 1.1, so the shift is 0.1 and the list runs from 0.75 to 1.0.
        const float bottom = m_pos.y + m_size.y * static_cast<float>(m_options.size() + 1);
        if (bottom > 1.0f) m_listOffset.y = bottom - 1.0f;
        // A list too tall for the screen is shifted by no more than the widget's own y, so its
        // lower end may run off the screen.
        if (m_pos.y - m_listOffset.y < 0.0f) m_listOffset.y = m_pos.y;
    }
    m_open = !m_open;
}

bool UIDropDown::OnMouseUp(const math::Vec2& point, int32_t button) {
    if (!m_active || !m_visible || !HitTest(point)) return false;
    if (m_open) {
        // Options are tested before the button, because a list shifted up can lie over the button.
        const int32_t chosen = OptionAt(point);
        if (chosen >= 0) {
            m_open = false;
            Choose(chosen);
            return true;
        }
    }
    // Reached when the list is closed or no option was hit; a release on the button then opens or
    // closes the list.
    if (InButton(point)) {
        Toggle();
        return true;
    }
    for (const auto& entry : m_children)
        if (entry.value && entry.value->OnMouseHeld(point, button)) return true;
    return false;
}

}  // namespace ui
