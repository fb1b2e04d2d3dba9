// The list of common panel-file keys and the plain fields read, written and copied through it.

#include "engine/ui/widget/widget_fields.h"

#include <cstring>

#include "engine/core/log/logger.h"
#include "engine/core/script/scripthelper.h"
#include "engine/core/script/write_lua.h"

namespace ui {

using script::LuaRef;
using namespace script::ScriptHelper;

const std::vector<UIWidget::Field>& UIWidget::Fields() {
    using K = FieldKind;
    using S = FieldSave;
    using Flag = Field::TextFlag;
    using Number = Field::TextNumber;
    using Point = Field::TextPoint;
    using Colour = Field::TextColour;
    const math::Vec4 white{1.0f, 1.0f, 1.0f, 1.0f};
    static const std::vector<Field> kFields = {
        {"Name", K::kString},
        {"Font", K::kString},
        {"FontScale", K::kNumber, Number{&UIText::GetFontScale, &UIText::SetFontScale}, 1.0f, S::kAlways},
        {"Text", K::kString},
        {"Underline", K::kBool, Flag{&UIText::IsUnderline, &UIText::SetUnderline}, false, S::kAlways},
        {"BlockAll", K::kBool, &UIWidget::m_blockAll, false, S::kAlways},
        {"ClickThru", K::kBool, &UIWidget::m_clickThrough, false, S::kAlways},
        {"SkinElement", K::kString},
        {"UseMask", K::kBool, &UIWidget::m_useMask, false, S::kUnlessDefault},
        {"BorderSize", K::kVec2, Point{&UIText::GetBorder, &UIText::SetBorder}, math::Vec2{0.005f, 0.005f},
         S::kAlways},
        {"Pos", K::kVec2},
        {"Size", K::kVec2},
        {"UV1", K::kVec2, &UIWidget::m_uv1, math::Vec2{0.0f, 0.0f}, S::kAlways},
        {"UV2", K::kVec2, &UIWidget::m_uv2, math::Vec2{1.0f, 1.0f}, S::kAlways},
        {"Color", K::kVec4},
        {"Additive", K::kBool},
        {"Rotation", K::kNumber},
        {"Next", K::kString, &UIWidget::m_next, "", S::kUnlessDefault},
        {"HJust", K::kString},
        {"VJust", K::kString},
        {"MaxInput", K::kNumber},
        {"CanEdit", K::kBool, Flag{&UIText::IsEditable, &UIText::SetEditable}, false, S::kUnlessDefault},
        // A clone keeps its own: it is not copied.
        {"CanEditMultiline", K::kBool, Flag{&UIText::IsMultiline, &UIText::SetMultiline}, false, S::kUnlessDefault,
         FieldClone::kNotCopied},
        {"CanDrag", K::kFlagNonZero, &UIWidget::m_canDrag, false, S::kUnlessDefault},
        {"Active", K::kFlagIsOne, &UIWidget::m_active, true, S::kUnlessDefault},
        {"Visible", K::kFlagIsOne, &UIWidget::m_visible, true, S::kUnlessDefault},
        {"Floating", K::kBool, &UIWidget::m_floating, false, S::kUnlessDefault},
        {"IsPassword", K::kBool, &UIWidget::m_password, false, S::kUnlessDefault},
        {"Tiled", K::kBool, &UIWidget::m_tiled, false, S::kUnlessDefault},
        {"PlaySoundEvent", K::kBool, &UIWidget::m_playSoundEvent, true, S::kUnlessDefault},
        {"DisableOverSound", K::kBool, &UIWidget::m_disableOverSound, false, S::kUnlessDefault},
        {"DisableClickSound", K::kBool, &UIWidget::m_disableClickSound, false, S::kUnlessDefault},
        {"ClickSound", K::kString, &UIWidget::m_clickSound, "", S::kUnlessDefault},
        {"OverSound", K::kString, &UIWidget::m_overSound, "", S::kUnlessDefault},
        {"Cursor", K::kString, &UIWidget::m_cursor, "", S::kUnlessDefault},
        {"TextColor", K::kVec4, Colour{&UIText::GetColor, &UIText::SetColor}, white, S::kAlways},
        {"FitText", K::kBool, &UIWidget::m_fitText, false, S::kUnlessDefault},
        {"Localize", K::kBool, Flag{&UIText::IsLocalize, &UIText::SetLocalize}, true, S::kUnlessDefault},
        {"Type", K::kString},
        {"MouseOff", K::kString},
        {"MouseOver", K::kString},
        {"MouseClick", K::kString},
        {"DisabledImg", K::kString},
        {"FontAnimOff", K::kString},
        {"FontAnimOver", K::kString},
        {"FontAnimClick", K::kString},
        {"SnapToHorz", K::kString},
        {"SnapToVert", K::kString},
        {"Tip", K::kString, &UIWidget::m_tip, "", S::kUnlessDefault},  // written by SaveCustom
        {"Tags", K::kString},
        {"StateFadeTime", K::kNumber, &UIWidget::m_stateFadeTime, -1.0f, S::kWhenPositive},
        {"Children", K::kTable},
    };
    return kFields;
}

namespace {

using Field = UIWidget::Field;

bool HasKind(lua_State* state, int index, FieldKind kind) {
    switch (kind) {
        case FieldKind::kVec2:
        case FieldKind::kVec4:
        case FieldKind::kTable:
            return lua_istable(state, index);
        case FieldKind::kBool:
            return lua_isboolean(state, index) || lua_type(state, index) == LUA_TNUMBER;
        case FieldKind::kNumber:
        case FieldKind::kFlagNonZero:
        case FieldKind::kFlagIsOne:
            return lua_type(state, index) == LUA_TNUMBER;
        case FieldKind::kString:
            return lua_type(state, index) == LUA_TSTRING;
    }
    return false;
}

bool IsEventKey(const char* key) {
    for (int32_t id = 0; id < kEventCount; ++id)
        if (strcmp(GetEventName(id), key) == 0) return true;
    return false;
}

bool ReadFlag(const LuaRef& table, const Field& field) {
    const bool fallback = std::get<bool>(field.fallback);
    switch (field.kind) {
        case FieldKind::kFlagNonZero:
            return GetTableInt(table, field.key, fallback ? 1 : 0) != 0;
        case FieldKind::kFlagIsOne:
            return GetTableInt(table, field.key, fallback ? 1 : 0) == 1;
        default:
            return GetTableBool(table, field.key, fallback);
    }
}

struct LoadPlace {
    UIWidget& widget;
    const LuaRef& table;
    const Field& field;

    void operator()(std::monostate) const {}
    void operator()(bool UIWidget::*member) const { widget.*member = ReadFlag(table, field); }
    void operator()(const Field::TextFlag& flag) const { (widget.GetTextBlock().*flag.set)(ReadFlag(table, field)); }
    void operator()(const Field::TextNumber& value) const {
        (widget.GetTextBlock().*value.set)(GetTableFloat(table, field.key, std::get<float>(field.fallback)));
    }
    void operator()(const Field::TextPoint& value) const {
        (widget.GetTextBlock().*value.set)(GetTableVec2(table, field.key, std::get<math::Vec2>(field.fallback)));
    }
    void operator()(const Field::TextColour& value) const {
        (widget.GetTextBlock().*value.set)(kindfields::ReadColour(table, field.key, &std::get<math::Vec4>(field.fallback)));
    }
    void operator()(float UIWidget::*member) const {
        widget.*member = GetTableFloat(table, field.key, std::get<float>(field.fallback));
    }
    void operator()(std::string UIWidget::*member) const {
        widget.*member = GetTableString(table, field.key, std::get<const char*>(field.fallback));
    }
    void operator()(math::Vec2 UIWidget::*member) const {
        widget.*member = GetTableVec2(table, field.key, std::get<math::Vec2>(field.fallback));
    }
};

struct SavePlace {
    const UIWidget& widget;
    script::WriteLua& writer;
    const Field& field;

    bool Wanted(bool isDefault, bool positive) const { return IsSaved(field.save, isDefault, positive); }
    void SaveFlag(bool on) const {
        if (Wanted(on == std::get<bool>(field.fallback), on)) writer.WriteInt(field.key, on ? 1 : 0);
    }

    void operator()(std::monostate) const {}
    void operator()(bool UIWidget::*member) const { SaveFlag(widget.*member); }
    void operator()(const Field::TextFlag& flag) const { SaveFlag((widget.GetTextBlock().*flag.get)()); }
    void operator()(const Field::TextNumber& value) const { SaveFloat((widget.GetTextBlock().*value.get)()); }
    void operator()(const Field::TextPoint& value) const { SaveVec2((widget.GetTextBlock().*value.get)()); }
    void operator()(const Field::TextColour& value) const {
        kindfields::WriteColour(writer, field.key, (widget.GetTextBlock().*value.get)());
    }
    void operator()(float UIWidget::*member) const { SaveFloat(widget.*member); }
    void operator()(std::string UIWidget::*member) const {
        const std::string& value = widget.*member;
        if (Wanted(value == std::get<const char*>(field.fallback), !value.empty()))
            writer.WriteString(field.key, value);
    }
    void operator()(math::Vec2 UIWidget::*member) const { SaveVec2(widget.*member); }

private:
    void SaveFloat(float value) const {
        if (Wanted(value == std::get<float>(field.fallback), value > 0.0f)) writer.WriteFloat(field.key, value);
    }
    void SaveVec2(const math::Vec2& value) const {
        const math::Vec2& fallback = std::get<math::Vec2>(field.fallback);
        if (Wanted(value.x == fallback.x && value.y == fallback.y, true)) writer.WriteVec2(field.key, value);
    }
};

struct CopyPlace {
    UIWidget& to;
    const UIWidget& from;

    void operator()(std::monostate) const {}
    template <typename Get, typename Set>
    void operator()(const Field::TextValue<Get, Set>& value) const {
        (to.GetTextBlock().*value.set)((from.GetTextBlock().*value.get)());
    }
    template <typename T>
    void operator()(T UIWidget::*member) const {
        to.*member = from.*member;
    }
};

}  // namespace

void UIWidget::CheckKeys(const LuaRef& table, const std::string& widgetName) {
    lua_State* state = table.GetState();
    script::LuaStackGuard guard(state);
    table.Push();
    lua_pushnil(state);
    while (lua_next(state, -2) != 0) {
        if (lua_type(state, -2) == LUA_TSTRING) {
            const char* key = lua_tostring(state, -2);
            const Field* common = nullptr;
            for (const Field& field : Fields())
                if (strcmp(field.key, key) == 0) {
                    common = &field;
                    break;
                }
            if (common) {
                if (!HasKind(state, -1, common->kind))
                    LOG_BADDATA << "Key '" << key << "' of the wrong type in Widget: " << widgetName
                                << "; the default is used";
            } else if (!IsEventKey(key)) {
                LOG_COMMENT << "Key '" << key << "' is not a common widget key in Widget: " << widgetName;
            }
        }
        lua_pop(state, 1);
    }
}

void UIWidget::LoadFields(const LuaRef& table) {
    for (const Field& field : Fields()) std::visit(LoadPlace{*this, table, field}, field.place);
}

void UIWidget::SaveFields(script::WriteLua& writer, const char* firstKey, const char* lastKey) const {
    bool inRange = false;
    for (const Field& field : Fields()) {
        inRange = inRange || strcmp(field.key, firstKey) == 0;
        if (!inRange) continue;
        std::visit(SavePlace{*this, writer, field}, field.place);
        if (strcmp(field.key, lastKey) == 0) return;
    }
}

void UIWidget::CopyFields(const UIWidget& source) {
    for (const Field& field : Fields())
        if (field.clone == FieldClone::kCopied) std::visit(CopyPlace{*this, source}, field.place);
}

}  // namespace ui
