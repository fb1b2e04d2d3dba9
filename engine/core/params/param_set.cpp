/*
 * Splits a parameter string into named records, each a flag, text, pair or number according to the
 * form of its bracketed value, and hands them back by name and kind. A record is created under a
 * unique_ptr and offered to the set, which refuses a name already taken; parsed values and those
 * added by code go through that same step. Numbers carry a float and an integer form, and the
 * rounding mode is applied when a value is stored, not when it is read.
 */
#include "engine/core/params/param_set.h"

#include <cmath>
#include <cstdlib>
#include <memory>
#include <vector>

#include "engine/core/strings/string_util.h"

namespace num {

namespace {

// A float made an integer without leaving the range of int32.
int32_t ToInt(double value) {
    // Casting NaN or an out-of-range value to an integer is undefined in C++, so these cases are
    // answered before the cast.
    if (std::isnan(value)) return 0;
    if (value >= 2147483647.0) return INT32_MAX;
    if (value <= -2147483648.0) return INT32_MIN;
    return static_cast<int32_t>(value);
}

// atoi without the undefined overflow: the leading integer, held within int32.
int32_t ParseInt(const std::string& text) {
    return ToInt(static_cast<double>(std::strtoll(text.c_str(), nullptr, 10)));
}

float ParseFloat(const std::string& text) {
    return static_cast<float>(std::strtod(text.c_str(), nullptr));
}

}  // namespace

ParamSet::ParamSet(const std::string& text, int32_t roundingMode) : m_roundingMode(roundingMode) {
    // The rounding mode is already set at this point, as it must be: parsing a decimal number
    // calls Round.
    if (!text.empty()) Parse(text);
}

void ParamSet::Parse(const std::string& text) {
    for (const std::string& token : util::Tokenize(text, kSeparators, std::string(kPairs)))
        ParseParameter(token);
}

void ParamSet::ParseParameter(const std::string& token) {
    std::string name;
    std::string value;
    util::SplitEnclosed(token, name, value, '[', ']');
    if (name.empty()) return;
    auto record = NewRecord(name, kFlag);
    // Both "reverse" and "reverse[]" have an empty value and stay flags, while a value that
    // ReadValue refuses adds nothing.
    if (value.empty() || ReadValue(value, *record)) Add(std::move(record));
}

bool ParamSet::ReadValue(const std::string& value, ParamSetData& record) const {
    // Quotes are tested first, so '(1; 2)' inside quotes is a text and not a pair. Taking the
    // first and last quote keeps any quotes in between.
    const size_t firstQuote = value.find('\'');
    const size_t lastQuote = value.rfind('\'');
    if (firstQuote != std::string::npos && lastQuote > firstQuote) {
        record.kind = kText;
        record.text = value.substr(firstQuote + 1, lastQuote - firstQuote - 1);
        return true;
    }
    const size_t open = value.find('(');
    const size_t close = value.rfind(')');
    if (open != std::string::npos && close != std::string::npos && close > open) {
        const std::vector<std::string> items =
            util::Tokenize(value.substr(open + 1, close - open - 1), ",;");
        // Brackets without exactly two items, such as "(1)", drop the whole parameter; it does not
        // fall back to a number.
        if (items.size() != 2) return false;
        record.kind = kPair;
        record.x = ParseFloat(items[0]);
        record.y = ParseFloat(items[1]);
        return true;
    }
    record.kind = kNumber;
    // A leading "." does not make a decimal number: ".5" reads as the integer 0.
    if (value.find('.', 1) != std::string::npos) {
        record.value = ParseFloat(value);
        // "2.5" becomes 2 when truncating and 3 in modes 1 and 2; "-2.5" becomes -2 in all of
        // them.
        record.intValue = Round(record.value);
    } else {
        // The integer is read first because a float cannot hold every integer beyond 16777216;
        // intValue stays exact.
        record.intValue = ParseInt(value);
        record.value = static_cast<float>(record.intValue);
    }
    return true;
}

std::unique_ptr<ParamSet::ParamSetData> ParamSet::NewRecord(const std::string& name,
                                                            int32_t kind) {
    auto record = std::make_unique<ParamSetData>();
    record->name = name;
    record->kind = kind;
    return record;
}

void ParamSet::Add(std::unique_ptr<ParamSetData> record) {
    ParamSetData* raw = record.get();
    // Ownership is given up only after the set has taken the pointer; a refused record is freed
    // when the unique_ptr goes out of scope.
    if (m_params.Add(raw->name, raw)) record.release();
}

int32_t ParamSet::Round(float value) const {
    switch (m_roundingMode) {
        case 1: return ToInt(std::floor(static_cast<double>(value) + 0.5));
        case 2: return ToInt(std::ceil(static_cast<double>(value)));
        default: return ToInt(value);
    }
}

const ParamSet::ParamSetData* ParamSet::Find(const std::string& name) const {
    return m_params.Find(name);
}

const ParamSet::ParamSetData* ParamSet::FindKind(const std::string& name, int32_t kind) const {
    const ParamSetData* record = m_params.Find(name);
    return record && record->kind == kind ? record : nullptr;
}

float ParamSet::GetFloat(const std::string& name, float defaultValue) const {
    const ParamSetData* record = FindKind(name, kNumber);
    return record ? record->value : defaultValue;
}

int32_t ParamSet::GetInt(const std::string& name, int32_t defaultValue) const {
    const ParamSetData* record = FindKind(name, kNumber);
    return record ? record->intValue : defaultValue;
}

std::string ParamSet::GetText(const std::string& name, const std::string& defaultValue) const {
    const ParamSetData* record = FindKind(name, kText);
    return record ? record->text : defaultValue;
}

math::Vec2 ParamSet::GetPair(const std::string& name, float defaultX, float defaultY) const {
    const ParamSetData* record = FindKind(name, kPair);
    return record ? math::Vec2(record->x, record->y) : math::Vec2(defaultX, defaultY);
}

// "reverse[1]" is a number, so it does not count as a flag.
bool ParamSet::HasFlag(const std::string& name) const { return FindKind(name, kFlag) != nullptr; }

void ParamSet::AddText(const std::string& name, const std::string& text) {
    auto record = NewRecord(name, kText);
    record->text = text;
    Add(std::move(record));
}

void ParamSet::AddInt(const std::string& name, int32_t value) {
    auto record = NewRecord(name, kNumber);
    record->value = static_cast<float>(value);
    record->intValue = value;
    Add(std::move(record));
}

void ParamSet::AddFlag(const std::string& name) { Add(NewRecord(name, kFlag)); }

ParamSet::ParamSetData* ParamSet::Writable(const std::string& name, int32_t kind, bool replace) {
    ParamSetData* record = m_params.Find(name);
    if (record) return record->kind == kind && replace ? record : nullptr;
    auto added = NewRecord(name, kind);
    // The pointer is taken before the move, which leaves added null. A new record is returned even
    // without replace, so the caller can fill in its first value.
    record = added.get();
    Add(std::move(added));
    return record;
}

void ParamSet::SetFloat(const std::string& name, float value, bool replace) {
    if (ParamSetData* record = Writable(name, kNumber, replace)) {
        record->value = value;
        // Keeps GetInt in step with GetFloat, under the same rounding as parsed decimals.
        record->intValue = Round(value);
    }
}

void ParamSet::SetPair(const std::string& name, float x, float y, bool replace) {
    if (ParamSetData* record = Writable(name, kPair, replace)) {
        record->x = x;
        record->y = y;
    }
}

}  // namespace num
