#pragma once
// wvh::WVHDataTable<Table, Info>: what the framework's read-only data tables
// ("infos/*.lua") have in common. Each table is a class of its own over this base, exists
// once per process (Instance) and keys its records by the entry's "Name" (case ignored).
//
// Loading: the set is cleared, the file runs in a fresh Lua state made by the script layer
// (its trust rules apply), and elements 1..N of the global table are read, N counting every
// key/value pair of the global; elements that are not tables are skipped. The Lua state
// lives only for the load. Every record pointer taken before a Load is invalid after it.
//
// Order: records keep the order of the file (elements 1..N as read, dropped entries and
// duplicates left out), also after a reload. GetByIndex and ForEach follow it; look-ups by
// name are hash look-ups.

#include <cstdint>
#include <memory>
#include <string>

#include "engine/core/script/state_data.h"

namespace wvh {

// The one object of a table: built, loaded and its Lua state closed on the first call;
// destroyed at program exit, tables in the reverse order of their creation.
template <typename Table>
Table& TableInstance() {
    struct Owner {
        Owner() : table(std::make_unique<Table>()) {
            table->Load();
            table->Close();
        }
        std::unique_ptr<Table> table;
    };
    static Owner owner;
    return *owner.table;
}

// Table is the concrete class (it names its file and global in kFileName and kGlobalName
// and reads one entry in LoadObject); Info its record, which names itself in NameText.
template <typename Table, typename Info>
class WVHDataTable : public script::StateDataAbstract<Info> {
public:
    static Table& Instance() { return TableInstance<Table>(); }

    // Reads the table's file afresh (the load loop with the clear flag set).
    void Load() override { LoadTable(Table::kFileName, Table::kGlobalName); }

    // The record of that name (case ignored), or null.
    Info* FindByName(const std::string& name) const { return this->m_records.Find(name); }
    // The record whose name has that case-insensitive hash, or null.
    Info* FindByHash(int32_t hash) const { return this->m_records.Find(hash); }
    int32_t GetCount() const { return static_cast<int32_t>(this->m_records.Count()); }
    // The record at position index in file order; null when index is negative or not below
    // the count.
    Info* GetByIndex(int32_t index) const {
        return index < 0 ? nullptr : this->m_records.At(static_cast<size_t>(index));
    }
    // Calls fn(const Info&) for every record in file order.
    template <typename Fn>
    void ForEach(Fn fn) const {
        for (const auto item : this->m_records) fn(*item.value);
    }

protected:
    // The load loop with the clear flag set; the Lua state is closed at the end. True when
    // the number of records grew.
    bool LoadTable(const char* fileName, const char* globalName) {
        const bool grew = this->LoadFromFile(fileName, globalName, true);
        this->Close();
        return grew;
    }

    // Files a record read by LoadObject under its name (Info::NameText). An empty name drops
    // the record without a message; a name already taken keeps the first record (the set
    // logs the duplicate) and drops this one. The filed record, or null when it was dropped.
    Info* FileRecord(std::unique_ptr<Info> record) {
        const std::string& name = record->NameText();
        if (name.empty()) return nullptr;
        if (!this->m_records.Add(name, record.get())) return nullptr;
        return record.release();
    }
};

}  // namespace wvh
