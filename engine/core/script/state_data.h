#pragma once
// script::StateDataAbstract<Info>: the base of every data table read from a Lua file. The
// file assigns one global table, usually an array of entry tables; each entry table is
// handed to LoadObject, which the concrete table implements to read one record with the
// typed getters and add it to the records (usually under the entry's "Name").
//
// The records live in a name-keyed set that owns them, ignores the case of names and logs
// a refused duplicate. A table registers itself in the registry of live data tables while
// it exists.
//
// Order: a load only clears and adds (nothing is erased), and the set keeps its entries in
// the order they were added while nothing is erased, so walking the records and
// GetRecords().At(i) follow the file: the elements 1..N as read, without the entries that
// LoadObject dropped or the set refused.
//
// Entry count rule: the elements read are those at the integer keys 1 to N, where N counts
// every key/value pair of the table (hash part included). So { {..}, {..}, {..}, x = 1 }
// reads keys 1 to 4 (key 4 is nil and skipped), and a table with entries only at keys 1 and
// 3 reads keys 1 and 2.

#include <functional>
#include <string>

#include "engine/core/containers/named_set.h"
#include "engine/core/script/state_holder.h"

namespace script {

// Walks the global table of the holder's state by the entry count rule: parse is called
// for each element that is a table and, while per-entry progress is on, a progress report
// follows it. False (nothing called) when the global is not a table. A global of another
// type than table (absent is no type) and an empty entry table are bad data: each logs a
// BADDATA line naming fileName and the table or entry. An empty global table is a table
// without records.
bool WalkEntryTables(const StateHolder& holder, const std::string& fileName, const std::string& tableName,
                     const std::function<void(const LuaRef& entry)>& parse);

template <typename Info>
class StateDataAbstract : public StateHolder {
public:
    StateDataAbstract() : m_records(true, true, true) { Register(this); }
    // Leaves the registry; the records are deleted and the state closed after this.
    ~StateDataAbstract() override { Unregister(this); }

    // Each concrete table calls LoadFromFile with its file and global table name.
    void Load() override = 0;
    using StateHolder::Load;

    // One entry table, valid only during the call. The base ignores it.
    virtual void LoadObject(const LuaRef& entry) {}

    // Runs the file and parses its global table; with clearFirst the earlier records are
    // deleted first. True when the number of records grew. The state stays held until the
    // owner closes it.
    bool LoadFromFile(const std::string& fileName, const std::string& tableName, bool clearFirst);

    // The record of that name, or null.
    Info* Find(const std::string& name) const { return m_records.Find(name); }
    num::NamedSet<Info>& GetRecords() { return m_records; }
    const num::NamedSet<Info>& GetRecords() const { return m_records; }

protected:
    num::NamedSet<Info> m_records;
};

template <typename Info>
bool StateDataAbstract<Info>::LoadFromFile(const std::string& fileName, const std::string& tableName,
                                           bool clearFirst) {
    if (clearFirst) m_records.Clear();
    const size_t before = m_records.Count();
    if (!StateHolder::Load(fileName)) {
        TickLoadingProgress();
        return false;
    }
    if (!WalkEntryTables(*this, fileName, tableName, [this](const LuaRef& entry) { LoadObject(entry); })) return false;
    TickLoadingProgress();
    return m_records.Count() > before;
}

}  // namespace script
