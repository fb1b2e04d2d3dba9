#pragma once
// script::ScriptConstants: the named numeric constants of "infos/constants.lua", read once on
// the first Get and kept for the life of the process. The file assigns the global table
// "Constants", an array of { Name = string, ValueStr = string, Data = number }. Names match
// without regard to case; the first definition of a name wins.

#include <string>

#include "engine/core/containers/named_set.h"
#include "engine/core/script/state_holder.h"

namespace script {

class ScriptConstants : public StateHolder {
public:
    static constexpr const char* kFileName = "infos/constants.lua";

    struct ValueSet {
        std::string ValueStr;  // kept with the record; nothing reads it back
        float Data = 0.0f;
    };

    // The process-wide table, loaded on first use.
    static ScriptConstants& Instance();
    // The Data of the named constant, or the default when there is none.
    static float Get(const std::string& name, float defaultValue);

    // The process uses Instance(); tests may build tables of their own.
    ScriptConstants();

    // Reads kFileName.
    void Load() override;
    using StateHolder::Load;
    // Replaces the records with those of the file; the Lua state is closed afterwards.
    void LoadConstants(const std::string& fileName);

    float GetValue(const std::string& name, float defaultValue) const;
    size_t GetCount() const { return m_values.Count(); }

private:
    num::NamedSet<ValueSet> m_values;
};

}  // namespace script
