// The shared round trip of a widget kind's own panel-file keys.

#include "tests/support/ui/field_round_trip.h"

#include <gtest/gtest.h>

#include <memory>

#include "engine/core/files/memory_file.h"
#include "engine/core/script/write_lua.h"
#include "engine/core/strings/string_util.h"
#include "engine/ui/widget/widget.h"

namespace fieldtest {

// Joins the pairs as table fields: A with 1 and B with 2 give "A = 1, B = 2, ". Values go in
// verbatim, so a string value must bring its own quotes; Lua accepts the trailing comma.
std::string EntryText(const Keys& keys) {
    std::string text;
    for (const auto& [key, value] : keys) text += key + " = " + value + ", ";
    return text;
}

LoadKind InOwnPanels(const std::string& type, const LoadPanel& loadPanel) {
    // Shared by copies of the returned function, so each load through any of them gets a new
    // number, and with it a new file name and panel name.
    auto count = std::make_shared<int>(0);
    return [type, loadPanel, count](const std::string& entryKeys) -> ui::UIWidget* {
        const std::string id = std::to_string(++*count);
        ui::UIWidget* panel = loadPanel("ui/fields_" + type + id + ".ui",
                                        "{ Type = \"panel\", Name = \"FieldsPanel" + id +
                                            "\", Size = { 1, 1 }, Children = { { Type = \"" + type +
                                            "\", Name = \"W\", Pos = { 0.1, 0.1 }, Size = { 0.3, 0.3 }, " +
                                            entryKeys + " } } }");
        return panel ? panel->FindChild("W") : nullptr;
    };
}

std::string SavedCustom(ui::UIWidget& widget) {
    script::WriteLua writer;
    writer.OpenMemory();
    widget.SaveCustom(writer);
    util::MemoryFile* file = writer.GetMemoryFile();
    // Copied out by length before the local writer goes out of scope.
    return std::string(reinterpret_cast<const char*>(file->GetData()), file->GetSize());
}

// Reads saved text line by line into key and value, so that two saves can be compared field by
// field whatever their order. A last line without a newline still counts, and a repeated key keeps
// its last value.
std::map<std::string, std::string> SavedValues(const std::string& saved) {
    std::vector<std::string> lines;
    for (size_t start = 0; start < saved.size();) {
        size_t end = saved.find('\n', start);
        if (end == std::string::npos) end = saved.size();
        lines.push_back(util::Trim(saved.substr(start, end - start)));
        start = end + 1;
    }
    std::map<std::string, std::string> values;
    for (size_t i = 0; i < lines.size(); ++i) {
        const std::string& line = lines[i];
        if (line.size() > 2 && line.compare(line.size() - 2, 2, " =") == 0) {
            // A table: its lines up to the matching brace make the value.
            std::string value;
            // Depth follows the braces that begin a line: "{", "{", "}", "}" gives 1, 2, 1, 0. At
            // 0 the index moves to the closing line, so the outer loop goes on after the table and
            // its inner fields don't become keys of their own.
            int depth = 0;
            for (size_t k = i + 1; k < lines.size(); ++k) {
                if (lines[k].empty()) continue;
                value += lines[k] + " ";
                if (lines[k].front() == '{') ++depth;
                if (lines[k].front() == '}' && --depth == 0) {
                    i = k;
                    break;
                }
            }
            values[line.substr(0, line.size() - 2)] = value;
            continue;
        }
        const size_t equals = line.find(" = ");
        if (equals == std::string::npos) continue;
        std::string value = line.substr(equals + 3);
        // "Alpha = 0.5," is stored as Alpha with "0.5", so a field's comma makes no difference.
        if (!value.empty() && value.back() == ',') value.pop_back();
        values[line.substr(0, equals)] = value;
    }
    return values;
}

// Compares four saves: a widget with no keys for the defaults, one with the keys, its clone, and
// one loaded from the saved text. Each test value must differ from its default, or a key that was
// ignored could not be told from one that was read.
void ExpectKindFieldsRoundTrip(const Keys& keys, const LoadKind& load, const std::vector<std::string>& notCloned) {
    ui::UIWidget* plain = load("");
    ASSERT_NE(plain, nullptr);
    const std::map<std::string, std::string> defaults = SavedValues(SavedCustom(*plain));

    ui::UIWidget* widget = load(EntryText(keys));
    ASSERT_NE(widget, nullptr);
    const std::string saved = SavedCustom(*widget);
    const std::map<std::string, std::string> values = SavedValues(saved);
    for (const auto& [key, value] : keys) {
        const auto written = values.find(key);
        if (written == values.end()) {
            ADD_FAILURE() << key << " is not written:\n" << saved;
            continue;
        }
        // A key the plain widget doesn't write needs no comparison, as its presence here already
        // shows a difference.
        const auto plainValue = defaults.find(key);
        if (plainValue != defaults.end()) {
            EXPECT_NE(written->second, plainValue->second) << key << " = " << value << " was not read";
        }
    }
    std::unique_ptr<ui::UIWidget> clone(widget->Clone());
    ASSERT_NE(clone, nullptr);
    std::map<std::string, std::string> expected = values;
    // These keys must be back at their defaults in the clone, or absent where the plain widget
    // writes none; the others must match the source.
    for (const std::string& key : notCloned) {
        const auto plainValue = defaults.find(key);
        if (plainValue != defaults.end())
            expected[key] = plainValue->second;
        else
            expected.erase(key);
    }
    EXPECT_EQ(SavedValues(SavedCustom(*clone)), expected) << "the clone differs";

    // The saved text serves as entry keys itself, so it must be valid inside the panel's table.
    // Here the raw text is compared, so order and layout count too.
    ui::UIWidget* again = load(saved);
    ASSERT_NE(again, nullptr);
    EXPECT_EQ(SavedCustom(*again), saved) << "the written text read again differs";
}

}  // namespace fieldtest
