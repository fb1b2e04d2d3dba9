/*
 * Fills a name-to-number table from a Lua file once and answers lookups from it afterwards. Get
 * goes through Instance, whose first call runs Load and LoadConstants; they copy each usable entry
 * into m_values and close the Lua state, so later lookups touch no Lua.
 */
#include "engine/core/script/script_constants.h"

#include <cmath>
#include <memory>

namespace script {

namespace {

constexpr float kTolerance = 0.00001f;

}  // namespace

ScriptConstants& ScriptConstants::Instance() {
    // Static initialisation lets one thread load while others wait. The object is made with new
    // and not deleted, so code running at process exit can still read it.
    static ScriptConstants& constants = [] () -> ScriptConstants& {
        static ScriptConstants& loaded = *new ScriptConstants();
        loaded.Load();
        return loaded;
    }();
    return constants;
}

float ScriptConstants::Get(const std::string& name, float defaultValue) {
    return Instance().GetValue(name, defaultValue);
}

ScriptConstants::ScriptConstants() : m_values(true, true, false) {}

void ScriptConstants::Load() { LoadConstants(kFileName); }

void ScriptConstants::LoadConstants(const std::string& fileName) {
    StateHolder::Load(fileName);
    m_values.Clear();
    if (GetState()) {
        const LuaRef table = ScriptHelper::GetGlobalTable(GetState(), "Constants");
        const int32_t count = ScriptHelper::CountEntries(table);
        // The count covers all keys, but the loop looks up 1..count: with keys 1, 2 and 5 it is 3,
        // and entry 5 is not reached.
        for (int32_t i = 1; i <= count; ++i) {
            const LuaRef entry = ScriptHelper::GetTableElement(table, i);
            if (!entry.IsTable()) continue;
            const std::string name = ScriptHelper::GetTableString(entry, "Name", "");
            if (name.empty()) continue;
            auto value = std::make_unique<ValueSet>();
            value->ValueStr = ScriptHelper::GetTableString(entry, "ValueStr", "");
            value->Data = ScriptHelper::GetTableFloat(entry, "Data", 0.0f);
            // An entry that says nothing but its name is no constant; one that sets either
            // field, even to an empty text or 0, is.
            const bool blank = value->ValueStr.empty() && std::fabs(value->Data) <= kTolerance;
            if (blank && ScriptHelper::GetSubTable(entry, "ValueStr").IsNil() &&
                ScriptHelper::GetSubTable(entry, "Data").IsNil())
                continue;
            // Ownership passes on only when Add accepts the record; a refused one is freed here.
            if (m_values.Add(name, value.get())) value.release();
        }
    }
    Close();
}

float ScriptConstants::GetValue(const std::string& name, float defaultValue) const {
    const ValueSet* value = m_values.Find(name);
    return value ? value->Data : defaultValue;
}

}  // namespace script
