#pragma once
// The common keys of a panel-file widget table as one list (UIWidget::Fields): the value type
// the file holds, and for a plain field its default, where it lives (a member, or a value of
// the text block behind its accessors), when Save writes it and whether a clone copies it.
// The key check reads every entry; Load, Save and CopyFieldsFrom handle the plain fields
// through the list. Keys with rules of their own (flips, images, the widget's colour,
// justification, the font, the text, names, tags, children) have no place and are written
// out in widget_load.cpp and widget_clone.cpp. Internal to the widget's files.

#include <cstdint>
#include <string>
#include <variant>

#include "engine/core/math/vector.h"
#include "engine/ui/text/ui_text.h"
#include "engine/ui/widget/kind_fields.h"
#include "engine/ui/widget/widget.h"

namespace ui {

// The value type a panel file holds for a key.
enum class FieldKind : uint8_t {
    kBool,  // boolean, or a number (0 is off)
    kNumber,
    kString,
    kVec2,  // table { x, y }
    kVec4,  // table { x, y, z, w }
    kTable,
    kFlagNonZero,  // number; on unless 0
    kFlagIsOne,    // number; on only when exactly 1
};

struct UIWidget::Field {
    // A value of the widget's text block, read and set through its accessors.
    template <typename Get, typename Set = Get>
    struct TextValue {
        Get (UIText::*get)() const;
        void (UIText::*set)(Set);
    };
    using TextFlag = TextValue<bool>;
    using TextNumber = TextValue<float>;
    using TextPoint = TextValue<const math::Vec2&>;
    using TextColour = TextValue<uint32_t>;  // packed, written as { r, g, b, a }
    // Where a plain field lives; nothing for a key written out by hand.
    using Place = std::variant<std::monostate, bool UIWidget::*, float UIWidget::*, std::string UIWidget::*,
                               math::Vec2 UIWidget::*, TextFlag, TextNumber, TextPoint, TextColour>;
    // The default: bool for flags, float, const char* for strings, Vec2, Vec4 for colours.
    using Value = std::variant<std::monostate, bool, float, const char*, math::Vec2, math::Vec4>;

    const char* key;
    FieldKind kind;
    Place place = {};
    Value fallback = {};
    FieldSave save = FieldSave::kAlways;
    FieldClone clone = FieldClone::kCopied;
};

}  // namespace ui
