// Reading a widget from its panel-file table and writing it back as Lua text.

#include <strings.h>
#include <cstring>

#include "engine/core/log/logger.h"
#include "engine/core/math/colour.h"
#include "engine/core/script/scripthelper.h"
#include "engine/core/script/write_lua.h"
#include "engine/core/strings/format.h"
#include "engine/core/strings/string_util.h"
#include "engine/core/strings/unicode.h"
#include "engine/ui/widget/widget.h"
#include "engine/ui/widget/kind_fields.h"

namespace ui {

using script::LuaRef;
using namespace script::ScriptHelper;

namespace {

// Counts on across panels, so the generated names differ from one another.
int32_t g_nonameCounter = 0;

// The keys of the mouse states 0 to 2: off, over, click.
const char* const kImageKeys[] = {"MouseOff", "MouseOver", "MouseClick"};
const char* const kFontAnimKeys[] = {"FontAnimOff", "FontAnimOver", "FontAnimClick"};

// A flipped widget is written with a negative size from its far corner; the same step turns
// either form into the other.
void SwapFlippedCorner(float& pos, float& size, bool flipped) {
    // For example, position 0.5 with size -0.2 becomes 0.3 with 0.2, and a second call gives 0.5
    // with -0.2 again.
    if (!flipped) return;
    size = -size;
    pos -= size;
}

// The additive flag of the first state sprite that shows an image.
bool IsAdditive(const UIWidget& widget) {
    for (int32_t i = 0; i < UIWidget::kStateCount; ++i)
        if (widget.GetSprite(i).GetImage()) return widget.GetSprite(i).IsAdditive();
    return false;
}

void SaveImages(const UIWidget& widget, script::WriteLua& writer) {
    for (int32_t state = 0; state < 3; ++state)
        if (widget.HasStateImage(state)) writer.WriteString(kImageKeys[state], widget.GetSprite(state).GetImageName());
    if (widget.HasStateImage(UIWidget::kInactiveState))
        writer.WriteString("DisabledImg", widget.GetSprite(UIWidget::kInactiveState).GetImageName());
    for (int32_t state = 0; state < 3; ++state)
        if (!widget.GetFontAnim(state).empty()) writer.WriteString(kFontAnimKeys[state], widget.GetFontAnim(state));
}

// The unnamed events share one key: the first script among them stands for all.
void SaveEventScripts(const UIWidget& widget, script::WriteLua& writer) {
    // LoadEventScripts reads the shared key once for each unnamed event, so after a reload all of
    // them hold this one script.
    bool unknownWritten = false;
    for (int32_t id = 0; id < kEventCount; ++id) {
        const std::string& script = widget.GetEventScript(id);
        if (script.empty()) continue;
        bool unnamed = strcmp(GetEventName(id), "unknown") == 0;
        if (unnamed && unknownWritten) continue;
        unknownWritten |= unnamed;
        writer.WriteString(GetEventName(id), script);
    }
}

void SaveTags(const UIWidget& widget, script::WriteLua& writer) {
    if (widget.GetTagOrder().empty()) return;
    std::vector<std::string> entries;
    for (const std::string& name : widget.GetTagOrder()) {
        std::string value;
        if (!widget.GetTag(name, &value)) continue;
        // Written as LoadTags reads it: a tag "red" with value "1" and a bare tag "blue" give
        // "red[1],blue".
        entries.push_back(value.empty() ? name : name + "[" + value + "]");
    }
    writer.WriteString("Tags", util::Join(entries, ","));
}

void SaveChildren(const UIWidget& widget, script::WriteLua& writer) {
    if (widget.GetChildList().IsEmpty()) return;
    writer.BeginTable("Children");
    for (const auto& entry : widget.GetChildList()) {
        if (!entry.value) continue;
        writer.WriteLine("-- Child entry");
        // No key is passed, so the entries become the numbered elements that LoadChildren walks
        // from 1.
        writer.BeginTable(nullptr);
        entry.value->Save(writer);
        writer.EndTable(true);
    }
    writer.EndTable(true);
}

}  // namespace

// The place in the list is the mode, so both lists must keep the order of the snap constants, here
// and in GetSnapName. Case does not matter: "Bottom" read as vertical gives 3. An unknown word
// means no snap.
int32_t UIWidget::ParseSnap(const std::string& keyword, bool vertical) {
    static const char* const kHorizontal[] = {"none", "left", "center", "right", "fill", "full", "expand"};
    static const char* const kVertical[] = {"none", "top", "center", "bottom", "fill", "full", "expand"};
    const char* const* names = vertical ? kVertical : kHorizontal;
    for (int32_t mode = 1; mode <= kSnapExpand; ++mode)
        if (strcasecmp(keyword.c_str(), names[mode]) == 0) return mode;
    return kSnapNone;
}

const char* UIWidget::GetSnapName(int32_t mode, bool vertical) {
    static const char* const kHorizontal[] = {"none", "left", "center", "right", "fill", "full", "expand"};
    static const char* const kVertical[] = {"none", "top", "center", "bottom", "fill", "full", "expand"};
    // A mode out of range gets the word that ParseSnap reads back as no snap.
    if (mode < 0 || mode > kSnapExpand) return "none";
    return vertical ? kVertical[mode] : kHorizontal[mode];
}

// The order of steps matters: the common fields supply the mask flag and UVs that the images need,
// the skin and images settle the size, and scripts and children must be in place before the load
// event fires.
bool UIWidget::Load(const LuaRef& table) {
    // GetStateIndex maps states plainly while loading.
    struct LoadGuard {
        bool& flag;
        bool saved;
        // Puts back the earlier value on every way out of Load.
        ~LoadGuard() { flag = saved; }
    } guard{m_loading, m_loading};
    m_loading = true;
    std::string tableName = GetTableString(table, "Name", "");
    if (table.IsTable()) CheckKeys(table, tableName.empty() ? std::string("(no name)") : tableName);
    LoadKindFields(*this, table, CommonFields());
    // The text block hides a password as the widget does; a widget clicked through never blocks.
    m_text.SetPassword(m_password);
    if (m_clickThrough) m_blockAll = false;

    math::Vec2 pos = GetTableVec2(table, "Pos", {0.0f, 0.0f});
    math::Vec2 size = GetTableVec2(table, "Size", {0.0f, 0.0f});
    m_flipH = size.x < 0.0f;
    m_flipV = size.y < 0.0f;
    // Turns the far corner into the top left one before SetPos, which along with the rest of the
    // widget works with positive sizes.
    SwapFlippedCorner(pos.x, size.x, m_flipH);
    SwapFlippedCorner(pos.y, size.y, m_flipV);
    for (int32_t state = 0; state < 3; ++state) m_fontAnims[state] = GetTableString(table, kFontAnimKeys[state], "");
    m_usesFontAnims = false;
    for (const std::string& name : m_fontAnims) m_usesFontAnims |= !name.empty();
    m_snapH = ParseSnap(GetTableString(table, "SnapToHorz", "none"), false);
    m_snapV = ParseSnap(GetTableString(table, "SnapToVert", "none"), true);
    SetPos(pos);
    // The layout to return to is the one in the file, taken before the skin or the image changes
    // the size.
    m_layoutPos = pos;
    m_layoutSize = size;

    math::Vec4 colour = GetTableVec4(table, "Color", {1.0f, 1.0f, 1.0f, 1.0f});
    SetColor(colour.x, colour.y, colour.z, colour.w);
    SetRotation(GetTableFloat(table, "Rotation", 0.0f));
    std::string skin = GetTableString(table, "SkinElement", "");
    if (!skin.empty()) SetSkinElement(skin);
    LoadImages(table);

    m_name = tableName;
    if (m_name.empty()) m_name = util::Format("Noname_widget%i", g_nonameCounter++);

    // Needs the skin set above, as the skin may limit the size.
    if (m_skin) size = m_skin->ClampSize(size);
    // A missing or zero size takes that of the off image, which is why the images load first;
    // without an image it is 0.3 x 0.3.
    if (size.Length() < 0.00001f) {
        size = {0.3f, 0.3f};
        if (HasStateImage(0)) m_sprites[0].GetSize(size, 1.0f);
    }
    // SetSize reads the flips from the signs, so they are put back here; the bare positive size
    // would clear both.
    SetSize({m_flipH ? -size.x : size.x, m_flipV ? -size.y : size.y});

    LoadText(table);
    // Applied after LoadImages and only ever switched on, to all state sprites, including those
    // without an image.
    if (GetTableBool(table, "Additive", false))
        for (UISprite& sprite : m_sprites) sprite.SetAdditive(true);

    LoadEventScripts(table);
    LoadTags(GetTableString(table, "Tags", ""));
    LoadChildren(table);

    // The children are loaded and added by now, so the script can reach them. With the base host a
    // child fires its own load event earlier, before it is added to this widget.
    FireEvent(kEventOnLoad);
    return true;
}

void UIWidget::LoadImages(const LuaRef& table) {
    for (int32_t state = 0; state < 3; ++state)
        LoadStateSprite(state, GetTableString(table, kImageKeys[state], ""), m_uv1, m_uv2, false, m_useMask);
    // The disabled image loads with no mask of its own; HitTest falls back to the off image's mask
    // for a state without one.
    LoadStateSprite(kInactiveState, GetTableString(table, "DisabledImg", ""), m_uv1, m_uv2, false, false);
    if (m_useMask) m_maskBuilt = true;
}

// The text block's keys with rules of their own; its scale, border, colour and flags came
// with the common fields.
void UIWidget::LoadText(const LuaRef& table) {
    m_text.SetFont(GetTableString(table, "Font", m_host->GetDefaultFont()));
    // RestoreLayout returns to this scale, which the common fields have already set.
    m_layoutFontScale = m_text.GetFontScale();
    std::string hJust = GetTableString(table, "HJust", "");
    std::string vJust = GetTableString(table, "VJust", "");
    // An absent key leaves the text block's own justification alone.
    if (!hJust.empty()) SetHJust(hJust);
    if (!vJust.empty()) SetVJust(vJust);
    int32_t maxInput = GetTableInt(table, "MaxInput", 0);
    // Zero, negative or absent keeps the text block's default limit, which Save in turn leaves
    // out.
    if (maxInput >= 1) m_text.SetMaxInput(maxInput);
    SetText(GetTableString(table, "Text", ""));
}

void UIWidget::LoadEventScripts(const LuaRef& table) {
    // An event without a key gets an empty script, which replaces whatever it held.
    for (int32_t id = 0; id < kEventCount; ++id) m_scripts[id] = GetTableString(table, GetEventName(id), "");
}

void UIWidget::LoadTags(const std::string& tags) {
    for (const std::string& entry : util::TokenizeEx(tags, ",")) {
        std::string name, value;
        // Splits off the bracketed value: "red[1], blue" gives "red" with "1", then "blue" with no
        // value once the space is trimmed.
        util::SplitEnclosed(entry, name, value, '[', ']');
        name = util::Trim(name);
        if (name.empty()) continue;
        // A repeated tag is only reported; the remaining tags still load.
        if (!AddTag(name, value)) LOG_BADDATA << "More than one instance of tag '" << name << "' in Widget: " << m_name;
    }
}

void UIWidget::LoadChildren(const LuaRef& table) {
    LuaRef children = GetSubTable(table, "Children");
    if (!children.IsTable()) return;
    for (int32_t index = 1;; ++index) {
        LuaRef element = GetTableElement(children, index);
        // The first gap ends the list: with elements 1, 2 and 4, the fourth is never read.
        if (element.IsNil()) break;
        UIWidget* child = m_host->CreateWidget(element, this);
        if (!child) {
            LOG_WARNING << "Unable to create child!";
            continue;
        }
        // Once added, the child belongs to this widget. A refused one is still owned here, so it
        // is deleted after its name has been logged.
        if (!AddChild(child)) {
            LOG_BADDATA << "Child '" << child->GetName() << "' of Widget " << m_name
                        << " repeats a sibling's name and is dropped";
            delete child;
        }
    }
}

// Meant for when the whole tree is loaded: the next widget is looked up from the root and may come
// later in the file than this one. A name that is not found is ignored, and if several widgets
// name the same target, the last one visited stays as its back link.
void UIWidget::LinkAfterLoad() {
    m_host->LinkLanguageFont(*this);
    for (const auto& entry : m_children)
        if (entry.value) entry.value->LinkAfterLoad();
    if (m_next.empty()) return;
    if (UIWidget* target = GetRoot()->FindChild(m_next)) target->m_backLink = m_name;
}

// The keys in the order of the saved file; the plain fields go through the common field table
// in runs between the keys written here.
void UIWidget::Save(script::WriteLua& writer) {
    writer.WriteString("Name", m_name);
    writer.WriteString("Font", m_text.GetFontName());
    // The two keys are the first and last of a run in the common field table, so the table's order
    // decides what is saved. A new plain field must fall within one of the runs here or in
    // SaveCustom to reach the file.
    SaveKindFields(*this, writer, CommonFields(), "FontScale", "FontScale");
    writer.WriteText(m_text.GetSource());
    SaveKindFields(*this, writer, CommonFields(), "Underline", "ClickThru");
    if (!m_skinName.empty()) writer.WriteString("SkinElement", m_skinName);
    SaveKindFields(*this, writer, CommonFields(), "UseMask", "BorderSize");

    // Written relative to the parent, as Load hands it to SetPos. m_size has no sign, so a flipped
    // axis goes back to its far corner and negative size.
    math::Vec2 pos = GetOffsetFromParent();
    math::Vec2 size = m_size;
    SwapFlippedCorner(pos.x, size.x, m_flipH);
    SwapFlippedCorner(pos.y, size.y, m_flipV);
    writer.WriteVec2("Pos", pos);
    writer.WriteVec2("Size", size);

    SaveKindFields(*this, writer, CommonFields(), "UV1", "UV2");
    writer.WriteVec4("Color", ColorToVec4(m_colour));
    writer.WriteInt("Additive", IsAdditive(*this) ? 1 : 0);
    writer.WriteFloat("Rotation", m_rotation);
    SaveKindFields(*this, writer, CommonFields(), "Next", "Next");

    int32_t hJust = m_text.GetHJust(), vJust = m_text.GetVJust();
    // Only the values 0 to 2 are written by name; others leave the key out.
    if (hJust >= 0 && hJust <= 2) writer.WriteString("HJust", UIText::GetHJustName(hJust));
    if (vJust >= 0 && vJust <= 2) writer.WriteString("VJust", UIText::GetVJustName(vJust));

    if (m_text.GetMaxInput() != UIText::kDefaultMaxInput) writer.WriteInt("MaxInput", m_text.GetMaxInput());
    SaveKindFields(*this, writer, CommonFields(), "CanEdit", "Localize");

    writer.WriteString("Type", GetKindName(m_kind));
    SaveImages(*this, writer);
    // No snap is what Load assumes for an absent key, so it is not written.
    if (m_snapH != kSnapNone) writer.WriteString("SnapToHorz", GetSnapName(m_snapH, false));
    if (m_snapV != kSnapNone) writer.WriteString("SnapToVert", GetSnapName(m_snapV, true));

    SaveCustom(writer);
    SaveEventScripts(*this, writer);
    SaveTags(*this, writer);
    SaveKindFields(*this, writer, CommonFields(), "StateFadeTime", "StateFadeTime");
    SaveChildren(*this, writer);
}

bool UIWidget::SaveCustom(script::WriteLua& writer) {
    // Save calls this between the snap keys and the event scripts, which is where these keys land
    // in the file, and it ignores the result.
    SaveKindFields(*this, writer, CommonFields(), "Tip", "Tip");
    return true;
}

}  // namespace ui
