#pragma once
// What the language tests share: a data folder in a temporary folder that is the working
// folder while it lives, with string tables and a font-set file written into it.

#include <string>

#include "tests/support/temp_dir.h"

namespace langtest {

class DataFolder {
public:
    DataFolder();
    ~DataFolder();
    DataFolder(const DataFolder&) = delete;
    DataFolder& operator=(const DataFolder&) = delete;

    // "localization/<name>.bin" holding one record, key "LANGUAGE_NAME" with the name as text.
    void AddTable(const std::string& name);
    // "fonts/fonts.lua" with the text.
    void WriteFonts(const std::string& lua);
    const testsupport::TempDir& Dir() const { return m_dir; }

private:
    testsupport::TempDir m_dir;
    std::string m_previous;
};

}  // namespace langtest
