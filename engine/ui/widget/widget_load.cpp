// Reading a widget from its panel-file table and writing it back as Lua text.

#include <cstring>
#include <strings.h>

#include "engine/core/log/logger.h"
#include "engine/core/math/colour.h"
#include "engine/core/script/scripthelper.h"
#include "engine/core/script/write_lua.h"
#include "engine/core/strings/format.h"
#include "engine/core/strings/string_util.h"
#include "engine/core/strings/unicode.h"
#include "engine/ui/widget/widget.h"

namespace ui {

using script::LuaRef;
using namespace script::ScriptHelper;

namespace {

int32_t g_nonameCounter = 0;

enum class KeyType { Vec2, Vec4, Bool, Number, String, Table };

struct CommonKey {
    const char* name;
    KeyType type;
};

// Every common key with the type it must have; anything else in a table belongs to the
// widget's kind or is unknown.
const CommonKey kCommonKeys[] = {
    {"Pos", KeyType::Vec2},         {"Size", KeyType::Vec2},           {"UseMask", KeyType::Bool},
    {"MouseOver", KeyType::String}, {"MouseOff", KeyType::String},     {"MouseClick", KeyType::String},
    {"FontAnimOff", KeyType::String}, {"FontAnimOver", KeyType::String}, {"FontAnimClick", KeyType::String},
    {"SnapToHorz", KeyType::String}, {"SnapToVert", KeyType::String},  {"UV1", KeyType::Vec2},
    {"UV2", KeyType::Vec2},         {"PlaySoundEvent", KeyType::Bool}, {"DisableOverSound", KeyType::Bool},
    {"DisableClickSound", KeyType::Bool}, {"ClickSound", KeyType::String}, {"OverSound", KeyType::String},
    {"Cursor", KeyType::String},    {"Next", KeyType::String},         {"IsPassword", KeyType::Bool},
    {"BlockAll", KeyType::Bool},    {"ClickThru", KeyType::Bool},      {"Color", KeyType::Vec4},
    {"TextColor", KeyType::Vec4},   {"Rotation", KeyType::Number},     {"SkinElement", KeyType::String},
    {"DisabledImg", KeyType::String}, {"Name", KeyType::String},       {"Font", KeyType::String},
    {"FontScale", KeyType::Number}, {"BorderSize", KeyType::Vec2},     {"FitText", KeyType::Bool},
    {"Localize", KeyType::Bool},    {"HJust", KeyType::String},        {"VJust", KeyType::String},
    {"MaxInput", KeyType::Number},  {"CanEdit", KeyType::Bool},        {"CanEditMultiline", KeyType::Bool},
    {"Text", KeyType::String},      {"Underline", KeyType::Bool},      {"Additive", KeyType::Bool},
    {"CanDrag", KeyType::Number},   {"Active", KeyType::Number},       {"Visible", KeyType::Number},
    {"Floating", KeyType::Bool},    {"Tiled", KeyType::Bool},          {"Tip", KeyType::String},
    {"Tags", KeyType::String},      {"StateFadeTime", KeyType::Number}, {"Children", KeyType::Table},
    {"Type", KeyType::String},
};

bool HasType(lua_State* state, int index, KeyType type) {
    switch (type) {
        case KeyType::Vec2:
        case KeyType::Vec4:
        case KeyType::Table: return lua_istable(state, index);
        case KeyType::Bool: return lua_isboolean(state, index) || lua_type(state, index) == LUA_TNUMBER;
        case KeyType::Number: return lua_type(state, index) == LUA_TNUMBER;
        case KeyType::String: return lua_type(state, index) == LUA_TSTRING;
    }
    return false;
}

const CommonKey* FindCommonKey(const char* key) {
    for (const CommonKey& common : kCommonKeys)
        if (strcmp(common.name, key) == 0) return &common;
    return nullptr;
}

bool IsEventKey(const char* key) {
    for (int32_t id = 0; id < kEventCount; ++id)
        if (strcmp(GetEventName(id), key) == 0) return true;
    return false;
}

// Logs the common keys of the wrong type (they take their defaults) and the keys that are
// neither common nor event scripts (ignored, or read by the widget's kind).
void CheckKeys(const LuaRef& table, const std::string& widgetName) {
    lua_State* state = table.GetState();
    script::LuaStackGuard guard(state);
    table.Push();
    lua_pushnil(state);
    while (lua_next(state, -2) != 0) {
        if (lua_type(state, -2) == LUA_TSTRING) {
            const char* key = lua_tostring(state, -2);
            if (const CommonKey* common = FindCommonKey(key)) {
                if (!HasType(state, -1, common->type))
                    LOG_BADDATA << "Key '" << key << "' of the wrong type in Widget: " << widgetName
                                << "; the default is used";
            } else if (!IsEventKey(key)) {
                LOG_COMMENT << "Key '" << key << "' is not a common widget key in Widget: " << widgetName;
            }
        }
        lua_pop(state, 1);
    }
}

math::Vec4 ColourToVec4(uint32_t colour) {
    return {((colour >> 16) & 0xFF) / 255.0f, ((colour >> 8) & 0xFF) / 255.0f, (colour & 0xFF) / 255.0f,
            ((colour >> 24) & 0xFF) / 255.0f};
}

}  // namespace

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
    if (mode < 0 || mode > kSnapExpand) return "none";
    return vertical ? kVertical[mode] : kHorizontal[mode];
}

bool UIWidget::Load(const LuaRef& table) {
    // GetStateIndex maps states plainly while loading.
    struct LoadGuard {
        bool& flag;
        bool saved;
        ~LoadGuard() { flag = saved; }
    } guard{m_loading, m_loading};
    m_loading = true;
    std::string tableName = GetTableString(table, "Name", "");
    if (table.IsTable()) CheckKeys(table, tableName.empty() ? std::string("(no name)") : tableName);

    math::Vec2 pos = GetTableVec2(table, "Pos", {0.0f, 0.0f});
    math::Vec2 size = GetTableVec2(table, "Size", {0.0f, 0.0f});
    m_flipH = size.x < 0.0f;
    m_flipV = size.y < 0.0f;
    if (m_flipH) {
        size.x = -size.x;
        pos.x -= size.x;
    }
    if (m_flipV) {
        size.y = -size.y;
        pos.y -= size.y;
    }
    m_useMask = GetTableBool(table, "UseMask", false);
    std::string images[3];
    images[1] = GetTableString(table, "MouseOver", "");
    images[0] = GetTableString(table, "MouseOff", "");
    images[2] = GetTableString(table, "MouseClick", "");
    m_fontAnims[0] = GetTableString(table, "FontAnimOff", "");
    m_fontAnims[1] = GetTableString(table, "FontAnimOver", "");
    m_fontAnims[2] = GetTableString(table, "FontAnimClick", "");
    m_usesFontAnims = false;
    for (const std::string& name : m_fontAnims) m_usesFontAnims |= !name.empty();
    m_snapH = ParseSnap(GetTableString(table, "SnapToHorz", "none"), false);
    m_snapV = ParseSnap(GetTableString(table, "SnapToVert", "none"), true);
    SetPos(pos);
    m_layoutPos = pos;
    m_layoutSize = size;

    m_uv1 = GetTableVec2(table, "UV1", {0.0f, 0.0f});
    m_uv2 = GetTableVec2(table, "UV2", {1.0f, 1.0f});
    m_playSoundEvent = GetTableBool(table, "PlaySoundEvent", true);
    m_disableOverSound = GetTableBool(table, "DisableOverSound", false);
    m_disableClickSound = GetTableBool(table, "DisableClickSound", false);
    m_clickSound = GetTableString(table, "ClickSound", "");
    m_overSound = GetTableString(table, "OverSound", "");
    m_cursor = GetTableString(table, "Cursor", "");
    m_next = GetTableString(table, "Next", "");
    m_password = GetTableBool(table, "IsPassword", false);
    m_text.SetPassword(m_password);
    m_blockAll = GetTableBool(table, "BlockAll", false);
    m_clickThrough = GetTableBool(table, "ClickThru", false);
    if (m_clickThrough) m_blockAll = false;
    math::Vec4 colour = GetTableVec4(table, "Color", {1.0f, 1.0f, 1.0f, 1.0f});
    math::Vec4 textColour = GetTableVec4(table, "TextColor", {1.0f, 1.0f, 1.0f, 1.0f});
    SetColor(colour.x, colour.y, colour.z, colour.w);
    SetRotation(GetTableFloat(table, "Rotation", 0.0f));
    std::string skin = GetTableString(table, "SkinElement", "");
    if (!skin.empty()) SetSkinElement(skin);

    for (int32_t state = 0; state < 3; ++state)
        LoadStateSprite(state, images[state], m_uv1, m_uv2, false, m_useMask);
    LoadStateSprite(kInactiveState, GetTableString(table, "DisabledImg", ""), m_uv1, m_uv2, false, false);
    if (m_useMask) m_maskBuilt = true;

    m_name = tableName;
    if (m_name.empty()) m_name = util::Format("Noname_widget%i", g_nonameCounter++);

    if (m_skin) size = m_skin->ClampSize(size);
    if (size.Length() < 0.00001f) {
        size = {0.3f, 0.3f};
        if (HasStateImage(0)) m_sprites[0].GetSize(size, 1.0f);
    }
    SetSize({m_flipH ? -size.x : size.x, m_flipV ? -size.y : size.y});

    m_text.SetFont(GetTableString(table, "Font", m_host->GetDefaultFont()));
    m_text.SetFontScale(GetTableFloat(table, "FontScale", 1.0f));
    m_layoutFontScale = m_text.GetFontScale();
    m_text.SetBorder(GetTableVec2(table, "BorderSize", {0.005f, 0.005f}));
    m_fitText = GetTableBool(table, "FitText", false);
    m_text.SetLocalize(GetTableBool(table, "Localize", true));
    std::string hJust = GetTableString(table, "HJust", "");
    std::string vJust = GetTableString(table, "VJust", "");
    int32_t maxInput = GetTableInt(table, "MaxInput", 0);
    bool canEdit = GetTableBool(table, "CanEdit", false);
    bool multiline = GetTableBool(table, "CanEditMultiline", false);
    m_text.SetColor(ColorFromFloats(textColour.x, textColour.y, textColour.z, textColour.w));
    if (!hJust.empty()) SetHJust(hJust);
    if (!vJust.empty()) SetVJust(vJust);
    if (maxInput >= 1) m_text.SetMaxInput(maxInput);
    m_text.SetEditable(canEdit);
    if (multiline) m_text.SetMultiline(true);
    SetText(GetTableString(table, "Text", ""));
    m_text.SetUnderline(GetTableBool(table, "Underline", false));
    if (GetTableBool(table, "Additive", false))
        for (UISprite& sprite : m_sprites) sprite.SetAdditive(true);

    LoadEventScripts(table);
    m_canDrag = GetTableInt(table, "CanDrag", 0) != 0;
    m_active = GetTableInt(table, "Active", 1) == 1;
    m_visible = GetTableInt(table, "Visible", 1) == 1;
    m_floating = GetTableBool(table, "Floating", false);
    m_tiled = GetTableBool(table, "Tiled", false);
    m_tip = GetTableString(table, "Tip", "");
    LoadTags(GetTableString(table, "Tags", ""));
    m_stateFadeTime = GetTableFloat(table, "StateFadeTime", -1.0f);
    LoadChildren(table);

    FireEvent(kEventOnLoad);
    return true;
}

void UIWidget::LoadEventScripts(const LuaRef& table) {
    for (int32_t id = 0; id < kEventCount; ++id) m_scripts[id] = GetTableString(table, GetEventName(id), "");
}

void UIWidget::LoadTags(const std::string& tags) {
    for (const std::string& entry : util::TokenizeEx(tags, ",")) {
        std::string name, value;
        util::SplitEnclosed(entry, name, value, '[', ']');
        name = util::Trim(name);
        if (name.empty()) continue;
        if (!AddTag(name, value))
            LOG_BADDATA << "More than one instance of tag '" << name << "' in Widget: " << m_name;
    }
}

void UIWidget::LoadChildren(const LuaRef& table) {
    LuaRef children = GetSubTable(table, "Children");
    if (!children.IsTable()) return;
    for (int32_t index = 1;; ++index) {
        LuaRef element = GetTableElement(children, index);
        if (element.IsNil()) break;
        UIWidget* child = m_host->CreateWidget(element, this);
        if (!child) {
            LOG_WARNING << "Unable to create child!";
            continue;
        }
        if (!AddChild(child)) {
            LOG_BADDATA << "Child '" << child->GetName() << "' of Widget " << m_name
                        << " repeats a sibling's name and is dropped";
            delete child;
        }
    }
}

void UIWidget::LinkAfterLoad() {
    m_host->LinkLanguageFont(*this);
    for (const auto& entry : m_children)
        if (entry.value) entry.value->LinkAfterLoad();
    if (m_next.empty()) return;
    if (UIWidget* target = GetRoot()->FindChild(m_next)) target->m_backLink = m_name;
}

void UIWidget::Save(script::WriteLua& writer) {
    writer.WriteString("Name", m_name);
    writer.WriteString("Font", m_text.GetFontName());
    writer.WriteFloat("FontScale", m_text.GetFontScale());
    writer.WriteText(m_text.GetSource());
    writer.WriteInt("Underline", m_text.IsUnderline() ? 1 : 0);
    writer.WriteInt("BlockAll", m_blockAll ? 1 : 0);
    writer.WriteInt("ClickThru", m_clickThrough ? 1 : 0);
    if (!m_skinName.empty()) writer.WriteString("SkinElement", m_skinName);
    if (m_useMask) writer.WriteInt("UseMask", 1);
    writer.WriteVec2("BorderSize", m_text.GetBorder());

    math::Vec2 pos = GetOffsetFromParent();
    math::Vec2 size = m_size;
    if (m_flipH) {
        size.x = -size.x;
        pos.x -= size.x;
    }
    if (m_flipV) {
        size.y = -size.y;
        pos.y -= size.y;
    }
    writer.WriteVec2("Pos", pos);
    writer.WriteVec2("Size", size);

    writer.WriteVec2("UV1", m_uv1);
    writer.WriteVec2("UV2", m_uv2);
    writer.WriteVec4("Color", ColourToVec4(m_colour));
    bool additive = false;
    for (const UISprite& sprite : m_sprites)
        if (sprite.GetImage()) {
            additive = sprite.IsAdditive();
            break;
        }
    writer.WriteInt("Additive", additive ? 1 : 0);
    writer.WriteFloat("Rotation", m_rotation);
    if (!m_next.empty()) writer.WriteString("Next", m_next);

    int32_t hJust = m_text.GetHJust(), vJust = m_text.GetVJust();
    if (hJust >= 0 && hJust <= 2) writer.WriteString("HJust", UIText::GetHJustName(hJust));
    if (vJust >= 0 && vJust <= 2) writer.WriteString("VJust", UIText::GetVJustName(vJust));

    if (m_text.GetMaxInput() != UIText::kDefaultMaxInput) writer.WriteInt("MaxInput", m_text.GetMaxInput());
    if (m_text.IsEditable()) writer.WriteInt("CanEdit", 1);
    if (m_text.IsMultiline()) writer.WriteInt("CanEditMultiline", 1);
    if (m_canDrag) writer.WriteInt("CanDrag", 1);
    if (!m_active) writer.WriteInt("Active", 0);
    if (!m_visible) writer.WriteInt("Visible", 0);
    if (m_floating) writer.WriteInt("Floating", 1);
    if (m_password) writer.WriteInt("IsPassword", 1);
    if (m_tiled) writer.WriteInt("Tiled", 1);
    if (!m_playSoundEvent) writer.WriteInt("PlaySoundEvent", 0);
    if (m_disableOverSound) writer.WriteInt("DisableOverSound", 1);
    if (m_disableClickSound) writer.WriteInt("DisableClickSound", 1);
    if (!m_clickSound.empty()) writer.WriteString("ClickSound", m_clickSound);
    if (!m_overSound.empty()) writer.WriteString("OverSound", m_overSound);
    if (!m_cursor.empty()) writer.WriteString("Cursor", m_cursor);
    writer.WriteVec4("TextColor", ColourToVec4(m_text.GetColor()));
    if (m_fitText) writer.WriteInt("FitText", 1);
    if (!m_text.IsLocalize()) writer.WriteInt("Localize", 0);

    writer.WriteString("Type", GetKindName(m_kind));

    static const char* const kImageKeys[] = {"MouseOff", "MouseOver", "MouseClick"};
    for (int32_t state = 0; state < 3; ++state)
        if (HasStateImage(state)) writer.WriteString(kImageKeys[state], m_sprites[state].GetImageName());
    if (HasStateImage(kInactiveState)) writer.WriteString("DisabledImg", m_sprites[kInactiveState].GetImageName());
    static const char* const kAnimKeys[] = {"FontAnimOff", "FontAnimOver", "FontAnimClick"};
    for (int32_t state = 0; state < 3; ++state)
        if (!m_fontAnims[state].empty()) writer.WriteString(kAnimKeys[state], m_fontAnims[state]);
    if (m_snapH != kSnapNone) writer.WriteString("SnapToHorz", GetSnapName(m_snapH, false));
    if (m_snapV != kSnapNone) writer.WriteString("SnapToVert", GetSnapName(m_snapV, true));

    SaveCustom(writer);

    // The unnamed events share one key: the first script among them stands for all.
    bool unknownWritten = false;
    for (int32_t id = 0; id < kEventCount; ++id) {
        if (m_scripts[id].empty()) continue;
        bool unnamed = strcmp(GetEventName(id), "unknown") == 0;
        if (unnamed && unknownWritten) continue;
        unknownWritten |= unnamed;
        writer.WriteString(GetEventName(id), m_scripts[id]);
    }
    if (!m_tagOrder.empty()) {
        std::vector<std::string> entries;
        for (const std::string& name : m_tagOrder) {
            const WIDGET_TAG* tag = m_tags.Find(name);
            if (!tag) continue;
            entries.push_back(tag->value.empty() ? tag->name : tag->name + "[" + tag->value + "]");
        }
        writer.WriteString("Tags", util::Join(entries, ","));
    }
    if (m_stateFadeTime > 0.0f) writer.WriteFloat("StateFadeTime", m_stateFadeTime);

    if (m_children.IsEmpty()) return;
    writer.BeginTable("Children");
    for (const auto& entry : m_children) {
        if (!entry.value) continue;
        writer.WriteLine("-- Child entry");
        writer.BeginTable(nullptr);
        entry.value->Save(writer);
        writer.EndTable(true);
    }
    writer.EndTable(true);
}

bool UIWidget::SaveCustom(script::WriteLua& writer) {
    if (!m_tip.empty()) writer.WriteString("Tip", m_tip);
    return true;
}

}  // namespace ui
