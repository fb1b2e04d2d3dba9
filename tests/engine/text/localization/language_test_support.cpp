/*
 * Makes a temporary folder the working folder for the object's lifetime, so relative paths reach
 * the tables and fonts written here.
 */
#include "tests/engine/text/localization/language_test_support.h"

#include <gtest/gtest.h>
#include <unistd.h>

#include <climits>

#include "tools/bcolpack/table_writer.h"

namespace langtest {

DataFolder::DataFolder() {
    char previous[PATH_MAX];
    if (getcwd(previous, sizeof(previous))) m_previous = previous;
    EXPECT_EQ(chdir(m_dir.Path().c_str()), 0);
}

DataFolder::~DataFolder() {
    // Empty when getcwd failed; the process then stays put. This body runs before m_dir is
    // destroyed.
    if (!m_previous.empty()) {
        EXPECT_EQ(chdir(m_previous.c_str()), 0);
    }
}

void DataFolder::AddTable(const std::string& name) {
    bcolpack::TableWriter table;
    table.AddRecord(u"LANGUAGE_NAME", std::u16string(name.begin(), name.end()));
    m_dir.Write("localization/" + name + ".bin", table.GetBytes());
}

void DataFolder::WriteFonts(const std::string& lua) { m_dir.Write("fonts/fonts.lua", lua); }

}  // namespace langtest
