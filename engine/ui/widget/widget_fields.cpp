// The common panel-file keys as one field table, and the key check that reads it.

#include <cstring>

#include "engine/core/log/logger.h"
#include "engine/core/script/scripthelper.h"
#include "engine/ui/widget/kind_fields.h"
#include "engine/ui/widget/widget.h"

namespace ui {

using script::LuaRef;

// Each row gives the key, how its value is reached, the default, and where needed a save rule and
// a clone rule. CopyFieldsFrom hands the table to CopyKindFields, and CheckKeys looks up keys and
// value types in it. A new common key needs a row here even when it is loaded by hand, or
// CheckKeys reports it as not common. A ByHand row carries only a type, so its value must also be
// copied by hand in CopyFieldsFrom.
const KindFieldTable<UIWidget>& UIWidget::CommonFields() {
    using F = KindField<UIWidget>;
    using S = FieldSave;
    using T = FileValue;
    using Hand = F::ByHand;
    using Flag = F::TextFlag;
    using Number = F::TextNumber;
    using Point = F::TextPoint;
    using Colour = F::TextColour;
    using Switch = F::NumberFlag;
    const math::Vec4 white{1.0f, 1.0f, 1.0f, 1.0f};
    // Keys with rules of their own (flips, images, the widget's colour, justification, the
    // font, the text, names, tags, children) are ByHand: written out in widget_load.cpp and
    // widget_clone.cpp, named here for the key check.
    static const KindFieldTable<UIWidget> kFields = {
        {"Name", Hand{T::kString}},
        {"Font", Hand{T::kString}},
        {"FontScale", Number{&UIText::GetFontScale, &UIText::SetFontScale}, 1.0f},
        {"Text", Hand{T::kString}},
        {"Underline", Flag{&UIText::IsUnderline, &UIText::SetUnderline}, false},
        {"BlockAll", &UIWidget::m_blockAll, false},
        {"ClickThru", &UIWidget::m_clickThrough, false},
        {"SkinElement", Hand{T::kString}},
        {"UseMask", &UIWidget::m_useMask, false, S::kUnlessDefault},
        {"BorderSize", Point{&UIText::GetBorder, &UIText::SetBorder}, math::Vec2{0.005f, 0.005f}},
        {"Pos", Hand{T::kTable}},
        {"Size", Hand{T::kTable}},
        {"UV1", &UIWidget::m_uv1, math::Vec2{0.0f, 0.0f}},
        {"UV2", &UIWidget::m_uv2, math::Vec2{1.0f, 1.0f}},
        {"Color", Hand{T::kTable}},
        {"Additive", Hand{T::kBool}},
        {"Rotation", Hand{T::kNumber}},
        {"Next", &UIWidget::m_next, "", S::kUnlessDefault},
        {"HJust", Hand{T::kString}},
        {"VJust", Hand{T::kString}},
        {"MaxInput", Hand{T::kNumber}},
        {"CanEdit", Flag{&UIText::IsEditable, &UIText::SetEditable}, false, S::kUnlessDefault},
        // A clone keeps its own: it is not copied.
        {"CanEditMultiline", Flag{&UIText::IsMultiline, &UIText::SetMultiline}, false, S::kUnlessDefault, {},
         FieldClone::kNotCopied},
        {"CanDrag", Switch{&UIWidget::m_canDrag, NumberFlagRule::kNonZero}, false, S::kUnlessDefault},
        {"Active", Switch{&UIWidget::m_active, NumberFlagRule::kIsOne}, true, S::kUnlessDefault},
        {"Visible", Switch{&UIWidget::m_visible, NumberFlagRule::kIsOne}, true, S::kUnlessDefault},
        {"Floating", &UIWidget::m_floating, false, S::kUnlessDefault},
        {"IsPassword", &UIWidget::m_password, false, S::kUnlessDefault},
        {"Tiled", &UIWidget::m_tiled, false, S::kUnlessDefault},
        {"PlaySoundEvent", &UIWidget::m_playSoundEvent, true, S::kUnlessDefault},
        {"DisableOverSound", &UIWidget::m_disableOverSound, false, S::kUnlessDefault},
        {"DisableClickSound", &UIWidget::m_disableClickSound, false, S::kUnlessDefault},
        {"ClickSound", &UIWidget::m_clickSound, "", S::kUnlessDefault},
        {"OverSound", &UIWidget::m_overSound, "", S::kUnlessDefault},
        {"Cursor", &UIWidget::m_cursor, "", S::kUnlessDefault},
        {"TextColor", Colour{&UIText::GetColor, &UIText::SetColor}, white},
        {"FitText", &UIWidget::m_fitText, false, S::kUnlessDefault},
        {"FitTextLine", &UIWidget::m_fitTextLine, false, S::kUnlessDefault},
        {"Localize", Flag{&UIText::IsLocalize, &UIText::SetLocalize}, true, S::kUnlessDefault},
        {"Type", Hand{T::kString}},
        {"MouseOff", Hand{T::kString}},
        {"MouseOver", Hand{T::kString}},
        {"MouseClick", Hand{T::kString}},
        {"DisabledImg", Hand{T::kString}},
        {"FontAnimOff", Hand{T::kString}},
        {"FontAnimOver", Hand{T::kString}},
        {"FontAnimClick", Hand{T::kString}},
        {"SnapToHorz", Hand{T::kString}},
        {"SnapToVert", Hand{T::kString}},
        {"Tip", &UIWidget::m_tip, "", S::kUnlessDefault},  // written by SaveCustom
        {"Tags", Hand{T::kString}},
        {"StateFadeTime", &UIWidget::m_stateFadeTime, -1.0f, S::kWhenPositive},
        {"Children", Hand{T::kTable}},
    };
    // The table is static: it is built on the first call and lasts for the whole run, so callers
    // may keep pointers to its rows.
    return kFields;
}

namespace {

// Compares exact Lua types for numbers and strings, because lua_isnumber also accepts a string
// such as "90" and lua_isstring also accepts a number.
bool HoldsFileValue(lua_State* state, int index, FileValue type) {
    switch (type) {
        case FileValue::kBool:
            // Flags may be written as numbers too, so 0 or 1 passes as well as true or false.
            return lua_isboolean(state, index) || lua_type(state, index) == LUA_TNUMBER;
        case FileValue::kNumber:
            return lua_type(state, index) == LUA_TNUMBER;
        case FileValue::kString:
            return lua_type(state, index) == LUA_TSTRING;
        case FileValue::kTable:
            return lua_istable(state, index);
    }
    // Reached only by a value outside the four cases.
    return false;
}

// Event names are keys of the panel file as well but have no rows in the table, so they are looked
// up here by exact, case-sensitive name.
bool IsEventKey(const char* key) {
    for (int32_t id = 0; id < kEventCount; ++id)
        if (strcmp(GetEventName(id), key) == 0) return true;
    return false;
}

}  // namespace

// Only writes to the log: neither the table nor the widget is changed, and loading does not depend
// on the outcome. Keys that are not strings, such as array indices, are passed over.
void UIWidget::CheckKeys(const LuaRef& table, const std::string& widgetName) {
    lua_State* state = table.GetState();
    // The table pushed below is still on the Lua stack when the loop ends, and nothing here pops
    // it by hand; the guard is there to restore the stack.
    script::LuaStackGuard guard(state);
    table.Push();
    // A nil key makes lua_next start with the first entry.
    lua_pushnil(state);
    // Before each call the key is on top with the table under it at -2. Afterwards the key is at
    // -2 and the value at -1; at the end lua_next pops the key and pushes nothing.
    while (lua_next(state, -2) != 0) {
        // The type test must come before lua_tostring, which would turn a number key into a string
        // in place and confuse the next lua_next.
        if (lua_type(state, -2) == LUA_TSTRING) {
            const char* key = lua_tostring(state, -2);
            const KindField<UIWidget>* common = nullptr;
            for (const KindField<UIWidget>& field : CommonFields())
                if (strcmp(field.key, key) == 0) {
                    // Points into the static table, so it stays valid after the search loop.
                    common = &field;
                    break;
                }
            if (common) {
                // Rotation = "90" is reported here, since its row asks for a number and the value
                // is a string.
                if (!HoldsFileValue(state, -1, common->Type()))
                    LOG_BADDATA << "Key '" << key << "' of the wrong type in Widget: " << widgetName
                                << "; the default is used";
            } else if (!IsEventKey(key)) {
                // A milder log level than for a wrong type, as the key is merely unknown to the
                // common table and the event names.
                LOG_COMMENT << "Key '" << key << "' is not a common widget key in Widget: " << widgetName;
            }
        }
        // Drops the value but leaves the key, which lua_next needs to find the following entry.
        lua_pop(state, 1);
    }
}

}  // namespace ui
