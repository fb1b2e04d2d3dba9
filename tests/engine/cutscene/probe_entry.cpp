/*
 * Backs a small test-only entry kind whose whole saved state is three plain values. Registration
 * hands the factory a lambda that builds a new entry, and from then on loading, restarting,
 * resetting and releasing any entry adds to one shared set of counters, so calls made by other
 * code can be observed.
 */
#include "tests/engine/cutscene/probe_entry.h"

#include "engine/core/script/scripthelper.h"
#include "engine/core/script/write_lua.h"
#include "engine/cutscene/entries/entry_factory.h"

namespace cutscenetest {

void ProbeEntry::Register() {
    cutscene::EntryFactory::Instance().Register(kKeyword, []() -> std::unique_ptr<cutscene::VFXEntry> {
        return std::make_unique<ProbeEntry>();
    });
}

// A function-local static, built on first use and shared by all instances, so counts carry over
// from test to test until someone resets them.
ProbeCalls& ProbeEntry::Calls() {
    static ProbeCalls calls;
    return calls;
}

bool ProbeEntry::Clear() {
    m_value = 0.0f;
    m_name.clear();
    m_flag = false;
    return true;
}

bool ProbeEntry::SaveState(script::WriteLua& writer) {
    writer.BeginTable("Probe");
    writer.WriteFloat("Value", m_value);
    writer.WriteString("Name", m_name);
    writer.WriteInt("Flag", m_flag ? 1 : 0);
    writer.EndTable(false);
    return true;
}

bool ProbeEntry::LoadState(lua_State* state) {
    ++Calls().loads;
    const script::LuaRef table = script::ScriptHelper::GetGlobalTable(state, "Probe");
    // The fallbacks -1 and "none" differ from the 0 and empty name that Clear leaves, so a load
    // that found nothing can be told from a cleared entry.
    m_value = script::ScriptHelper::GetTableFloat(table, "Value", -1.0f);
    m_name = script::ScriptHelper::GetTableString(table, "Name", "none");
    m_flag = script::ScriptHelper::GetTableBool(table, "Flag", false);
    return table.IsTable();
}

void ProbeEntry::Restart() {
    ++Calls().restarts;
    m_time = 0.0f;
}

void ProbeEntry::OnRelease() { ++Calls().releases; }

void ProbeEntry::ResetState() { ++Calls().resets; }

void ProbeEntry::ReleaseResources() { ++Calls().releasedResources; }

std::unique_ptr<cutscene::VFXEntry> ProbeEntry::Clone() const {
    // Carries over the three saved values; m_time is not copied.
    auto copy = std::make_unique<ProbeEntry>();
    copy->m_value = m_value;
    copy->m_name = m_name;
    copy->m_flag = m_flag;
    return copy;
}

}  // namespace cutscenetest
