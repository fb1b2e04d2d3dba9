#pragma once
// One text field of every entry of a Lua table file's global array, by the entry's Name: what
// the data tests compare the names a file refers to against.

#include <gtest/gtest.h>

#include <map>
#include <string>

#include "engine/core/script/read_lua.h"

namespace scripttest {

// The Name and the named text field of every entry of a table file's global array; fails the
// test when the file or its array cannot be read.
inline std::map<std::string, std::string> FieldOf(const std::string& file, const std::string& global,
                                                  const std::string& field) {
    std::map<std::string, std::string> values;
    script::ReadLua reader;
    EXPECT_TRUE(reader.Open(file)) << file;
    EXPECT_TRUE(reader.BeginTable(global)) << file;
    if (reader.StartTableIteration(0)) {
        do {
            std::string name, value;
            reader.ReadString("Name", name, "");
            reader.ReadString(field, value, "");
            values[name] = value;
        } while (reader.NextTableElement());
        reader.EndTableIteration();
    }
    reader.EndTable();
    return values;
}

}  // namespace scripttest
