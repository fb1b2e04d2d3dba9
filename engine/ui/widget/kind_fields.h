#pragma once
// A widget kind's own panel-file keys as one table: KindField<W> names a key, where its value
// lives in the kind W (a member pointer), the default a missing key reads as, when Save writes
// it and when the key applies at all. The kind's Load, SaveCustom and Clone read the same
// table through LoadKindFields, SaveKindFields and CopyKindFields, so a new key is one entry.
// Keys with rules of their own (sub-objects, images, names of linked widgets) stay written out
// in the kind's files; a table may still name them (ByHand) for a key check to read their type.
// A kind builds its table in a static member function of its own, where its protected and
// private members can be named.

#include <algorithm>
#include <cstdint>
#include <cstring>
#include <string>
#include <variant>
#include <vector>

#include "engine/core/math/vector.h"
#include "engine/core/script/lua_ref.h"
#include "engine/core/script/write_lua.h"
#include "engine/ui/text/ui_text.h"

namespace ui {

// When Save writes a field: always; only when it differs from its default; only when it is
// on, above zero or not empty; never (a key that is read and copied only).
enum class FieldSave : uint8_t { kAlways, kUnlessDefault, kWhenPositive, kNever };

inline bool IsSaved(FieldSave save, bool isDefault, bool positive) {
    switch (save) {
        case FieldSave::kAlways:
            return true;
        case FieldSave::kUnlessDefault:
            return !isDefault;
        case FieldSave::kWhenPositive:
            return positive;
        case FieldSave::kNever:
            return false;
    }
    return false;
}

// Whether a clone copies a field or keeps the value its constructor gave.
enum class FieldClone : uint8_t { kCopied, kNotCopied };

namespace kindfields {

// The readers and writers behind the table, one per value type. A null fallback keeps what
// the value holds when the key is missing.
bool ReadBool(const script::LuaRef& table, const char* key, const bool* fallback, bool current);
int32_t ReadInt(const script::LuaRef& table, const char* key, const int32_t* fallback, int32_t current);
float ReadFloat(const script::LuaRef& table, const char* key, const float* fallback, float current);
std::string ReadString(const script::LuaRef& table, const char* key, const char* const* fallback,
                       const std::string& current);
math::Vec2 ReadVec2(const script::LuaRef& table, const char* key, const math::Vec2* fallback,
                    const math::Vec2& current);
math::Vec4 ReadVec4(const script::LuaRef& table, const char* key, const math::Vec4* fallback,
                    const math::Vec4& current);
// A packed colour written as { r, g, b, a }; a missing key reads as the fallback, else white.
uint32_t ReadColour(const script::LuaRef& table, const char* key, const math::Vec4* fallback);
// The index of the keyword (case ignored) among count names; a missing or unknown keyword
// reads as the fallback index.
int32_t ReadKeyword(const script::LuaRef& table, const char* key, const char* const* names, int32_t count,
                    int32_t fallback);
// The keyword of an index, clamped into the list.
const char* KeywordName(const char* const* names, int32_t count, int32_t index);
void WriteColour(script::WriteLua& writer, const char* key, uint32_t colour);

}  // namespace kindfields

// The type a panel file holds for a key, as a key check reads it: a switch (a boolean or a
// number), a number, a string or a table ({ x, y }, { r, g, b, a }, a list).
enum class FileValue : uint8_t { kBool, kNumber, kString, kTable };

// One bit of an options word; inverted when the key names the bit's opposite (a key
// "AutoRowHeight" set to 0 sets a fixed-height bit).
template <typename W>
struct KindBit {
    uint32_t W::*word;
    uint32_t bit;
    bool inverted;
    bool IsOn(const W& widget) const { return ((widget.*word & bit) != 0) != inverted; }
    void Set(W& widget, bool on) const {
        if (on != inverted)
            widget.*word |= bit;
        else
            widget.*word &= ~bit;
    }
};

// A number held as one of a list of keywords and written as its keyword.
template <typename W>
struct KindKeyword {
    int32_t W::*member;
    const char* const* names;
    int32_t count;
};

// A packed colour, written as { r, g, b, a }.
template <typename W>
struct KindColour {
    uint32_t W::*member;
};

// A count: negative values in the file read as 0.
template <typename W>
struct KindCount {
    uint32_t W::*member;
};

// A switch the file holds as a number only: on unless it is 0, or on only when it is exactly
// 1. Any other value type reads as the default. Written as 1 or 0.
enum class NumberFlagRule : uint8_t { kNonZero, kIsOne };
template <typename W>
struct KindNumberFlag {
    bool W::*member;
    NumberFlagRule rule;
};

// A value of the widget's text block, read and set through the block's accessors. A packed
// colour (uint32_t) is written as { r, g, b, a }.
template <typename Get, typename Set = Get>
struct KindTextValue {
    Get (UIText::*get)() const;
    void (UIText::*set)(Set);
};

// A key with rules of its own, read and written by the kind's own code: the table names it
// and its file type for a key check, the loops pass it over.
struct KindByHand {
    FileValue type;
};

// When a key is read and written: always, while a predicate of the kind holds, or while a
// bit of its options is on.
template <typename W>
class KindWhen {
public:
    KindWhen() {}
    KindWhen(bool (W::*test)() const) : m_test(test) {}
    KindWhen(const KindBit<W>& bit) : m_bit(bit), m_hasBit(true) {}
    bool Holds(const W& widget) const {
        if (m_test) return (widget.*m_test)();
        return !m_hasBit || m_bit.IsOn(widget);
    }

private:
    bool (W::*m_test)() const = nullptr;
    KindBit<W> m_bit{nullptr, 0, false};
    bool m_hasBit = false;
};

template <typename W>
struct KindField {
    using Bit = KindBit<W>;
    using Keyword = KindKeyword<W>;
    using Colour = KindColour<W>;
    using Count = KindCount<W>;
    using NumberFlag = KindNumberFlag<W>;
    using TextFlag = KindTextValue<bool>;
    using TextNumber = KindTextValue<float>;
    using TextPoint = KindTextValue<const math::Vec2&>;
    using TextColour = KindTextValue<uint32_t>;
    using ByHand = KindByHand;
    using When = KindWhen<W>;
    using Place = std::variant<bool W::*, int32_t W::*, float W::*, std::string W::*, math::Vec2 W::*,
                               math::Vec4 W::*, Count, Bit, Keyword, Colour, NumberFlag, TextFlag, TextNumber,
                               TextPoint, TextColour, ByHand>;
    // The default a missing key reads as, of the place's type (bool for a bit or a switch,
    // int32_t for a keyword's index or a count, Vec4 for a colour as for a Vec4); nothing keeps
    // what the widget holds, for a default its Load sets first.
    using Value = std::variant<std::monostate, bool, int32_t, float, const char*, math::Vec2, math::Vec4>;
    KindField(const char* key, Place place, Value fallback = {}, FieldSave save = FieldSave::kAlways,
              When when = {}, FieldClone clone = FieldClone::kCopied)
        : key(key), place(place), fallback(fallback), save(save), when(when), clone(clone) {}

    const char* key;
    Place place;
    Value fallback;
    FieldSave save;
    When when;
    FieldClone clone;

    bool Applies(const W& widget) const { return when.Holds(widget); }
    template <typename T>
    const T* Fallback() const {
        return std::get_if<T>(&fallback);
    }
    bool Wanted(bool isDefault, bool positive) const { return IsSaved(save, isDefault, positive); }
    // The value type the file holds for the key.
    FileValue Type() const;
};

template <typename W>
using KindFieldTable = std::vector<KindField<W>>;

namespace kindfields {

template <typename T>
inline constexpr bool kIsTextValue = false;
template <typename Get, typename Set>
inline constexpr bool kIsTextValue<KindTextValue<Get, Set>> = true;

// A plain value as a field reads it: the field's fallback when the key is missing, else the
// current value.
template <typename W>
bool ReadValue(const script::LuaRef& table, const KindField<W>& field, bool current) {
    return ReadBool(table, field.key, field.template Fallback<bool>(), current);
}
template <typename W>
int32_t ReadValue(const script::LuaRef& table, const KindField<W>& field, int32_t current) {
    return ReadInt(table, field.key, field.template Fallback<int32_t>(), current);
}
template <typename W>
float ReadValue(const script::LuaRef& table, const KindField<W>& field, float current) {
    return ReadFloat(table, field.key, field.template Fallback<float>(), current);
}
template <typename W>
std::string ReadValue(const script::LuaRef& table, const KindField<W>& field, const std::string& current) {
    return ReadString(table, field.key, field.template Fallback<const char*>(), current);
}
template <typename W>
math::Vec2 ReadValue(const script::LuaRef& table, const KindField<W>& field, const math::Vec2& current) {
    return ReadVec2(table, field.key, field.template Fallback<math::Vec2>(), current);
}
template <typename W>
math::Vec4 ReadValue(const script::LuaRef& table, const KindField<W>& field, const math::Vec4& current) {
    return ReadVec4(table, field.key, field.template Fallback<math::Vec4>(), current);
}

// A plain value written as the field's save rule allows.
template <typename W>
void WriteValue(script::WriteLua& writer, const KindField<W>& field, bool on) {
    const bool* fallback = field.template Fallback<bool>();
    if (field.Wanted(fallback && on == *fallback, on)) writer.WriteInt(field.key, on ? 1 : 0);
}
template <typename W>
void WriteValue(script::WriteLua& writer, const KindField<W>& field, int32_t value) {
    const int32_t* fallback = field.template Fallback<int32_t>();
    if (field.Wanted(fallback && value == *fallback, value > 0)) writer.WriteInt(field.key, value);
}
template <typename W>
void WriteValue(script::WriteLua& writer, const KindField<W>& field, float value) {
    const float* fallback = field.template Fallback<float>();
    if (field.Wanted(fallback && value == *fallback, value > 0.0f)) writer.WriteFloat(field.key, value);
}
template <typename W>
void WriteValue(script::WriteLua& writer, const KindField<W>& field, const std::string& value) {
    const char* const* fallback = field.template Fallback<const char*>();
    if (field.Wanted(fallback && value == *fallback, !value.empty())) writer.WriteString(field.key, value);
}
template <typename W>
void WriteValue(script::WriteLua& writer, const KindField<W>& field, const math::Vec2& value) {
    const math::Vec2* fallback = field.template Fallback<math::Vec2>();
    const bool isDefault = fallback && value.x == fallback->x && value.y == fallback->y;
    if (field.Wanted(isDefault, true)) writer.WriteVec2(field.key, value);
}
template <typename W>
void WriteValue(script::WriteLua& writer, const KindField<W>& field, const math::Vec4& value) {
    const math::Vec4* fallback = field.template Fallback<math::Vec4>();
    const bool isDefault = fallback && value.x == fallback->x && value.y == fallback->y && value.z == fallback->z &&
                           value.w == fallback->w;
    if (field.Wanted(isDefault, true)) writer.WriteVec4(field.key, value);
}

}  // namespace kindfields

template <typename W>
FileValue KindField<W>::Type() const {
    return std::visit(
        [](const auto& place) {
            using P = std::decay_t<decltype(place)>;
            if constexpr (std::is_same_v<P, ByHand>) {
                return place.type;
            } else if constexpr (std::is_same_v<P, bool W::*> || std::is_same_v<P, Bit> ||
                                 std::is_same_v<P, TextFlag>) {
                return FileValue::kBool;
            } else if constexpr (std::is_same_v<P, int32_t W::*> || std::is_same_v<P, float W::*> ||
                                 std::is_same_v<P, Count> || std::is_same_v<P, NumberFlag> ||
                                 std::is_same_v<P, TextNumber>) {
                return FileValue::kNumber;
            } else if constexpr (std::is_same_v<P, std::string W::*> || std::is_same_v<P, Keyword>) {
                return FileValue::kString;
            } else {
                return FileValue::kTable;
            }
        },
        place);
}

// Calls visit for each field from firstKey through lastKey (every field when both are null)
// that applies, in the table's order.
template <typename W, typename Visit>
void ForKindFields(const W& widget, const KindFieldTable<W>& fields, const char* firstKey, const char* lastKey,
                   Visit visit) {
    bool inRange = firstKey == nullptr;
    for (const KindField<W>& field : fields) {
        inRange = inRange || strcmp(field.key, firstKey) == 0;
        if (!inRange) continue;
        if (field.Applies(widget)) visit(field);
        if (lastKey && strcmp(field.key, lastKey) == 0) return;
    }
}

// Reads the fields that apply from firstKey through lastKey (every field when both are null),
// in the table's order: a field's condition may rest on one read before it.
template <typename W>
void LoadKindFields(W& widget, const script::LuaRef& table, const KindFieldTable<W>& fields,
                    const char* firstKey = nullptr, const char* lastKey = nullptr) {
    using F = KindField<W>;
    using namespace kindfields;
    ForKindFields(widget, fields, firstKey, lastKey, [&](const F& field) {
        const char* key = field.key;
        std::visit(
            [&](const auto& place) {
                using P = std::decay_t<decltype(place)>;
                if constexpr (std::is_same_v<P, typename F::ByHand>) {
                    return;
                } else if constexpr (std::is_member_object_pointer_v<P>) {
                    widget.*place = ReadValue(table, field, widget.*place);
                } else if constexpr (std::is_same_v<P, typename F::TextColour>) {
                    (widget.GetTextBlock().*place.set)(ReadColour(table, key, field.template Fallback<math::Vec4>()));
                } else if constexpr (kIsTextValue<P>) {
                    UIText& text = widget.GetTextBlock();
                    (text.*place.set)(ReadValue(table, field, (text.*place.get)()));
                } else if constexpr (std::is_same_v<P, typename F::Count>) {
                    const int32_t read = ReadInt(table, key, field.template Fallback<int32_t>(),
                                                 static_cast<int32_t>(widget.*place.member));
                    widget.*place.member = static_cast<uint32_t>(std::max(0, read));
                } else if constexpr (std::is_same_v<P, typename F::NumberFlag>) {
                    const bool* fallback = field.template Fallback<bool>();
                    const bool on = fallback ? *fallback : widget.*place.member;
                    const int32_t read = ReadInt(table, key, nullptr, on ? 1 : 0);
                    widget.*place.member = place.rule == NumberFlagRule::kNonZero ? read != 0 : read == 1;
                } else if constexpr (std::is_same_v<P, typename F::Bit>) {
                    place.Set(widget, ReadBool(table, key, field.template Fallback<bool>(), place.IsOn(widget)));
                } else if constexpr (std::is_same_v<P, typename F::Keyword>) {
                    const int32_t* fallback = field.template Fallback<int32_t>();
                    widget.*place.member =
                        ReadKeyword(table, key, place.names, place.count, fallback ? *fallback : widget.*place.member);
                } else {
                    widget.*place.member = ReadColour(table, key, field.template Fallback<math::Vec4>());
                }
            },
            field.place);
    });
}

// Writes the fields that apply from firstKey through lastKey (every field when both are
// null), in the table's order, each as its save rule allows.
template <typename W>
void SaveKindFields(const W& widget, script::WriteLua& writer, const KindFieldTable<W>& fields,
                    const char* firstKey = nullptr, const char* lastKey = nullptr) {
    using F = KindField<W>;
    using namespace kindfields;
    ForKindFields(widget, fields, firstKey, lastKey, [&](const F& field) {
        std::visit(
            [&](const auto& place) {
                using P = std::decay_t<decltype(place)>;
                if constexpr (std::is_same_v<P, typename F::ByHand>) {
                    return;
                } else if constexpr (std::is_member_object_pointer_v<P>) {
                    WriteValue(writer, field, widget.*place);
                } else if constexpr (std::is_same_v<P, typename F::TextColour>) {
                    WriteColour(writer, field.key, (widget.GetTextBlock().*place.get)());
                } else if constexpr (kIsTextValue<P>) {
                    WriteValue(writer, field, (widget.GetTextBlock().*place.get)());
                } else if constexpr (std::is_same_v<P, typename F::Bit>) {
                    WriteValue(writer, field, place.IsOn(widget));
                } else if constexpr (std::is_same_v<P, typename F::NumberFlag>) {
                    WriteValue(writer, field, widget.*place.member);
                } else if constexpr (std::is_same_v<P, typename F::Count>) {
                    const uint32_t value = widget.*place.member;
                    const int32_t* fallback = field.template Fallback<int32_t>();
                    if (field.Wanted(fallback && value == static_cast<uint32_t>(*fallback), value > 0))
                        writer.WriteUInt(field.key, value);
                } else if constexpr (std::is_same_v<P, typename F::Keyword>) {
                    writer.WriteString(field.key, KeywordName(place.names, place.count, widget.*place.member));
                } else {
                    WriteColour(writer, field.key, widget.*place.member);
                }
            },
            field.place);
    });
}

// Copies every field's value a clone copies, whether or not it applies.
template <typename W>
void CopyKindFields(W& to, const W& from, const KindFieldTable<W>& fields) {
    using F = KindField<W>;
    for (const F& field : fields) {
        if (field.clone != FieldClone::kCopied) continue;
        std::visit(
            [&](const auto& place) {
                using P = std::decay_t<decltype(place)>;
                if constexpr (std::is_same_v<P, typename F::ByHand>) {
                    return;
                } else if constexpr (std::is_same_v<P, typename F::Bit>) {
                    place.Set(to, place.IsOn(from));
                } else if constexpr (std::is_member_object_pointer_v<P>) {
                    to.*place = from.*place;
                } else if constexpr (kindfields::kIsTextValue<P>) {
                    (to.GetTextBlock().*place.set)((from.GetTextBlock().*place.get)());
                } else {
                    to.*place.member = from.*place.member;
                }
            },
            field.place);
    }
}

}  // namespace ui
