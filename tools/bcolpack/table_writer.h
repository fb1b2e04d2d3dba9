#pragma once
// Builds "bcol" string tables (layout in engine/text/localization/bcol_format.h). Records
// are written as they are added, unchecked: the packer checks its source first
// (source_text.h), and tests add damaged records on purpose.

#include <cstdint>
#include <string>

namespace bcolpack {

class TableWriter {
public:
    TableWriter();

    // One record: the key's and the text's lengths and units.
    void AddRecord(const std::u16string& key, const std::u16string& text);
    // Loose pieces of a record, for tables that end or break mid-record.
    void AddLength(uint32_t length);
    void AddUnits(const std::u16string& units);

    // The magic and the records so far.
    const std::string& GetBytes() const { return m_bytes; }
    // Writes the table through a temporary file renamed into place, so a reader (or a
    // second packer writing the same file) never sees half a table. False with the
    // reason in error.
    bool Write(const std::string& path, std::string& error) const;

private:
    std::string m_bytes;
};

}  // namespace bcolpack
