#pragma once
// num::ParamSet: named, typed values parsed from a short parameter string of the data
// files, read by code with defaults. "time[0.5], delay[2], name['a, b'], offset[(1; -2.5)],
// reverse" gives two numbers, a text, a pair and a flag. Names ignore case; the first value
// of a name stays.

#include <cstdint>
#include <memory>
#include <string>

#include "engine/core/containers/named_set.h"
#include "engine/core/math/vector.h"

namespace num {

class ParamSet {
public:
    // Parameters separate at any of these, except inside the quote and bracket pairs.
    static constexpr const char* kSeparators = ",:|";
    static constexpr const char* kPairs = "''[]()";

    enum Kind : int32_t {
        kText = 0,
        kNumber = 1,
        kPair = 2,
        kFlag = 3,  // a name without a value
    };

    struct ParamSetData {
        std::string name;
        int32_t kind = kFlag;
        std::string text;    // kText
        float value = 0.0f;  // kNumber
        int32_t intValue = 0;
        float x = 0.0f;  // kPair
        float y = 0.0f;
    };

    // roundingMode makes the integer form of a number: 1 rounds half up, 2 rounds up, any
    // other value truncates toward zero.
    explicit ParamSet(const std::string& text = std::string(), int32_t roundingMode = 0);
    ParamSet(const ParamSet&) = delete;
    ParamSet& operator=(const ParamSet&) = delete;

    // The record of the name, or null; FindKind only when the kind matches.
    const ParamSetData* Find(const std::string& name) const;
    const ParamSetData* FindKind(const std::string& name, int32_t kind) const;

    // The field of a parameter of the matching kind, else the default.
    float GetFloat(const std::string& name, float defaultValue) const;
    int32_t GetInt(const std::string& name, int32_t defaultValue) const;
    std::string GetText(const std::string& name, const std::string& defaultValue) const;
    math::Vec2 GetPair(const std::string& name, float defaultX, float defaultY) const;
    bool HasFlag(const std::string& name) const;

    // Nothing happens when the name is taken.
    void AddText(const std::string& name, const std::string& text);
    void AddInt(const std::string& name, int32_t value);
    void AddFlag(const std::string& name);

    // Adds the parameter when the name is new; with replace, updates one of the same kind.
    void SetFloat(const std::string& name, float value, bool replace);
    void SetPair(const std::string& name, float x, float y, bool replace);

    void Clear() { m_params.Clear(); }
    size_t Count() const { return m_params.Count(); }

private:
    void Parse(const std::string& text);
    void ParseParameter(const std::string& token);
    // Reads a value part into the record; false when it makes no parameter.
    bool ReadValue(const std::string& value, ParamSetData& record) const;
    static std::unique_ptr<ParamSetData> NewRecord(const std::string& name, int32_t kind);
    // Stores the record unless the name is taken (the record is then dropped).
    void Add(std::unique_ptr<ParamSetData> record);
    // A new record of the kind when the name is free; the existing one when it is of that
    // kind and replace is set; else null.
    ParamSetData* Writable(const std::string& name, int32_t kind, bool replace);
    int32_t Round(float value) const;

    int32_t m_roundingMode;
    NamedSet<ParamSetData> m_params{true, true, false};
};

}  // namespace num
