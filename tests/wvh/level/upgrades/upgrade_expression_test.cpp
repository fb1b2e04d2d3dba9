// Upgrade effect expressions: "add x", "sub x", "scale x" or a plain value, read exactly as
// written and inverted for undoing, on every kind of field an effect can reach.
#include <gtest/gtest.h>

#include <cstdint>
#include <string>
#include <vector>

#include "engine/core/log/logger.h"
#include "tests/support/log_capture.h"
#include "wvh/level/upgrades/wvh_upgrade_system.h"

namespace upgrade_expression_test {

using Operation = wvh::WVHUpgradeSystem::Operation;

// These overloads let Entries handle all three list types. Keyed and indexed entries keep their
// bracketed part, as in "walker[slow]", so a changed key or index shows up in a comparison.
std::string Text(const names::HashedName& entry) { return entry.name; }
std::string Text(const names::KeyedName& entry) { return entry.ToString(); }
std::string Text(const names::IndexedName& entry) { return entry.ToString(); }

// Keeps the list's order and duplicates, so comparing the result also checks where an entry was
// added or removed.
template <typename List>
std::vector<std::string> Entries(const List& list) {
    std::vector<std::string> entries;
    for (const auto& entry : list) entries.push_back(Text(entry));
    return entries;
}

// A list parsed from start, the expression run on it, and the entries expected.
struct ListCase {
    const char* start;
    const char* expression;
    bool invert;
    // In list order and in the stored spelling: adding "Cheese" to a list with "cheese" must leave
    // "cheese".
    std::vector<std::string> expected;
};

// The list type appears in no parameter, so callers have to name it explicitly. Each case parses a
// new list, so no case depends on the one before.
template <typename List>
void CheckListCases(const std::vector<ListCase>& cases) {
    for (const ListCase& c : cases) {
        SCOPED_TRACE(std::string("'") + c.start + "' with '" + c.expression + "' invert " + (c.invert ? "on" : "off"));
        List list;
        list.Parse(c.start);
        wvh::WVHUpgradeSystem::Instance().ProcessEffect(list, c.expression, c.invert);
        EXPECT_EQ(Entries(list), c.expected);
    }
}

// The number of entries at MSG_BADDATA holding the fragment.
int BadData(const testsupport::LogCapture& log, const std::string& fragment) {
    // The level is checked as well as the text, so the same words logged at another level do not
    // count.
    int count = 0;
    for (const auto& entry : log.Entries())
        if (entry.level == util::MSG_BADDATA && entry.text.find(fragment) != std::string::npos) ++count;
    return count;
}

// Tests the parser alone, without a field, so a failure here points at reading the text and not at
// the arithmetic. The one blank after the word belongs to the prefix: "add" without it is a value
// to set, and a second blank stays in the value. Inverting exchanges add with subtract and
// multiply with divide, while a set has no opposite.
TEST(UpgradeExpression, PrefixesAreExactAndInvertSwapsTheOperation) {
    struct Case {
        const char* text;
        bool invert;
        Operation operation;
        // The rest of the text after the prefix, untrimmed; for a set, the whole text.
        const char* value;
    };
    const Case cases[] = {
        {"add 5", false, Operation::kAdd, "5"},
        {"add 5", true, Operation::kSubtract, "5"},
        {"sub cake", false, Operation::kSubtract, "cake"},
        {"sub cake", true, Operation::kAdd, "cake"},
        {"scale 0.5", false, Operation::kMultiply, "0.5"},
        {"scale 0.5", true, Operation::kDivide, "0.5"},
        // Whatever does not begin exactly with a prefix is a value to set, inverted or not.
        {"7", true, Operation::kSet, "7"},
        {"Add 5", false, Operation::kSet, "Add 5"},
        {"add", false, Operation::kSet, "add"},
        {"scale", true, Operation::kSet, "scale"},
        {" add 5", false, Operation::kSet, " add 5"},
        {"add  5", false, Operation::kAdd, " 5"},
        {"", true, Operation::kSet, ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string("'") + c.text + "' invert " + (c.invert ? "on" : "off"));
        const auto parsed = wvh::WVHUpgradeSystem::ParseEffectExpression(c.text, c.invert);
        EXPECT_EQ(parsed.operation, c.operation);
        EXPECT_EQ(parsed.value, c.value);
    }
}

TEST(UpgradeExpression, NumbersOnIntAndFloatFields) {
    struct IntCase {
        const char* expression;
        bool invert;
        int32_t start;
        int32_t expected;
    };
    // The negative amount shows the order of truncation: -2.9 becomes -2 first, so 10 gives 8,
    // whereas adding first would give 7.1 and then 7. The positive 2.9 gives 12 either way. An
    // inverted scale divides, so 3 with 0.5 becomes 6. In the last row the sum would be
    // 5147483000, so the field stops at 2147483647.
    const IntCase intCases[] = {
        {"add 5", false, 10, 15},
        {"add 5", true, 10, 5},
        {"sub 3", false, 10, 7},
        {"sub 3", true, 10, 13},
        {"add 2.9", false, 10, 12},  // the amount is truncated before it is added
        {"add -2.9", false, 10, 8},  // toward zero
        {"scale 1.5", false, 3, 4},  // 4.5 truncated
        {"scale 0.5", true, 3, 6},
        {"scale -1.5", false, 3, -4},
        {"scale 0", false, 9, 0},  // multiplying by 0 is a plain zero
        {"7", false, 1, 7},
        {"7", true, 1, 7},
        {"Add 5", false, 10, 0},                            // a set: atoi of "Add 5"
        {"add cake", false, 10, 10},                        // atof of "cake" is 0
        {"add 3000000000", false, 2147483000, 2147483647},  // held at the int range, no overflow
    };
    auto& system = wvh::WVHUpgradeSystem::Instance();
    for (const IntCase& c : intCases) {
        SCOPED_TRACE(std::string("int '") + c.expression + "' invert " + (c.invert ? "on" : "off"));
        // ProcessEffect changes the field in place, so every case works on its own copy of the
        // start value.
        int32_t field = c.start;
        system.ProcessEffect(field, c.expression, c.invert);
        EXPECT_EQ(field, c.expected);
    }

    struct FloatCase {
        const char* expression;
        bool invert;
        float start;
        float expected;
    };
    // Fractions survive here, where an int field would drop them: 3 scaled by 0.5 is 1.5. "Scale
    // 2" has no valid prefix because of its capital, so it is a set whose text reads as 0.
    const FloatCase floatCases[] = {
        {"scale 0.5", false, 3.0f, 1.5f}, {"scale 0.5", true, 3.0f, 6.0f},  {"add 10", false, 1.0f, 11.0f},
        {"sub 0.25", false, 1.0f, 0.75f}, {"sub 0.25", true, 1.0f, 1.25f},  {"2.5", true, 1.0f, 2.5f},
        {"scale 0", false, 3.0f, 0.0f},   {"scale  2 ", false, 3.0f, 6.0f},  // blanks around the factor are fine
        {"Scale 2", false, 3.0f, 0.0f},
    };
    for (const FloatCase& c : floatCases) {
        SCOPED_TRACE(std::string("float '") + c.expression + "' invert " + (c.invert ? "on" : "off"));
        float field = c.start;
        system.ProcessEffect(field, c.expression, c.invert);
        EXPECT_FLOAT_EQ(field, c.expected);
    }
}

// A factor that is no number, or a 0 to divide by (also 1e-40, whose inverse is beyond the
// float range), would make garbage of the field (and is undefined for an int): the field
// stays and the data is reported. Adding or setting such a text keeps reading it as 0.
TEST(UpgradeExpression, UnusableScaleFactorsLeaveTheFieldAndAreReported) {
    struct Case {
        const char* expression;
        bool invert;
    };
    // A factor of 0 appears only inverted, because multiplying by it is allowed. The others fail
    // for their text or size: letters, a number with something after it, nothing at all,
    // not-a-number, and 1e400, which is beyond even a double.
    const Case cases[] = {
        {"scale 0", true}, {"scale 0.0", true},  {"scale abc", false},  {"scale abc", true},   {"scale 2x", false},
        {"scale ", false}, {"scale nan", false}, {"scale 1e400", true}, {"scale 1e-40", true},
    };
    auto& system = wvh::WVHUpgradeSystem::Instance();
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string("'") + c.expression + "' invert " + (c.invert ? "on" : "off"));
        // A new capture for each case keeps the count below to this case's own reports.
        testsupport::LogCapture log;
        // Neither start value is 0, so a factor wrongly read as 0 would show as a changed field.
        int32_t count = 7;
        float seconds = 2.5f;
        system.ProcessEffect(count, c.expression, c.invert);
        system.ProcessEffect(seconds, c.expression, c.invert);
        EXPECT_EQ(count, 7);
        EXPECT_FLOAT_EQ(seconds, 2.5f);
        // Two reports are expected, one from the int field and one from the float field.
        EXPECT_EQ(BadData(log, std::string("Expression ") + c.expression + " has no usable scale factor"), 2);
    }
}

TEST(UpgradeExpression, SingleTextsOnlyTakeASet) {
    auto& system = wvh::WVHUpgradeSystem::Instance();
    // One capture serves the whole test; each message quotes its expression, which keeps the
    // counts apart.
    testsupport::LogCapture log;

    std::string onClick = "serve()";
    system.ProcessEffect(onClick, "scale 2", false);
    system.ProcessEffect(onClick, "add more()", false);
    EXPECT_EQ(onClick, "serve()");
    EXPECT_EQ(BadData(log, "Expression scale 2 is unsupported for string data."), 1);
    EXPECT_EQ(BadData(log, "Expression add more() is unsupported for string data."), 1);
    // An inverted set still writes the text it is given; it does not bring back the earlier value.
    system.ProcessEffect(onClick, "shine(); serve()", true);
    EXPECT_EQ(onClick, "shine(); serve()");

    names::HashedName target("Counter");
    system.ProcessEffect(target, "sub Counter", false);
    EXPECT_EQ(target.name, "Counter");
    EXPECT_EQ(BadData(log, "Expression sub Counter is unsupported for string data."), 1);
    system.ProcessEffect(target, "Shelf", false);
    EXPECT_EQ(target.name, "Shelf");
    // The hash has to change together with the name. It is compared with the key of the lower-case
    // spelling, since hashing ignores case.
    EXPECT_EQ(target.hash, names::HashedNameKey("shelf"));

    names::KeyedName keyed;
    keyed.Parse("tray[small]");
    system.ProcessEffect(keyed, "add tray[big]", false);
    EXPECT_EQ(keyed.key, "small");
    EXPECT_EQ(BadData(log, "Expression add tray[big] is unsupported for string[x] data."), 1);
    // A set replaces both parts, the name and the key in brackets.
    system.ProcessEffect(keyed, "plate[big]", false);
    EXPECT_EQ(keyed.name.name, "plate");
    EXPECT_EQ(keyed.key, "big");
}

TEST(UpgradeExpression, NameListsAddOnceRemoveTheFirstAndReplaceOnSet) {
    auto& system = wvh::WVHUpgradeSystem::Instance();
    // An add and its inverse do not always cancel out: "add Cheese" changes nothing when cheese is
    // already there, yet its inverse removes that entry. Removal takes one match only, so "tea,
    // cheese, tea" keeps its second tea. A set splits its text at both commas and bars, and an
    // empty text empties the list.
    CheckListCases<names::HashedNameList>({
        {"cheese, tea", "add Cheese", false, {"cheese", "tea"}},  // names compare ignoring case
        {"cheese, tea", "sub Cheese", false, {"tea"}},
        {"cheese, tea", "add Cheese", true, {"tea"}},
        {"cheese, tea", "add cake", false, {"cheese", "tea", "cake"}},
        {"cheese, tea", "sub cake", false, {"cheese", "tea"}},
        {"tea, cheese, tea", "sub TEA", false, {"cheese", "tea"}},
        {"cheese, tea", "cake | pie,jam", false, {"cake", "pie", "jam"}},
        {"cheese", "", false, {}},
        {"cheese", "add ", false, {"cheese"}},  // a list never holds an empty name
    });

    testsupport::LogCapture log;
    names::HashedNameList likes;
    likes.Parse("cheese");
    // Lists have no scaling in either direction, so both calls are reported and the entry stays.
    system.ProcessEffect(likes, "scale 2", false);
    system.ProcessEffect(likes, "scale 2", true);
    EXPECT_EQ(Entries(likes), std::vector<std::string>{"cheese"});
    EXPECT_EQ(BadData(log, "Expression scale 2 is unsupported for string list data."), 2);
}

TEST(UpgradeExpression, KeyedAndIndexedListsMatchEntriesByName) {
    auto& system = wvh::WVHUpgradeSystem::Instance();
    // The key plays no part in matching: "add WALKER[quick]" finds walker[slow] and leaves its key
    // alone, and "sub server[other]" removes server[fast]. Inverted, "sub cook[grill]" adds the
    // entry with its key.
    CheckListCases<names::KeyedNameList>({
        {"walker[slow], server[fast]", "add WALKER[quick]", false, {"walker[slow]", "server[fast]"}},
        {"walker[slow], server[fast]", "add cook[grill]", false, {"walker[slow]", "server[fast]", "cook[grill]"}},
        {"walker[slow], server[fast]", "sub Server", false, {"walker[slow]"}},
        {"walker[slow], server[fast]", "sub server[other]", false, {"walker[slow]"}},
        {"walker[slow], server[fast]", "sub cook[grill]", true, {"walker[slow]", "server[fast]", "cook[grill]"}},
        {"walker[slow]", "cook[grill], waiter[calm]", false, {"cook[grill]", "waiter[calm]"}},
    });
    // The same rule holds with numbers: "add CHAIR[9]" does not turn chair[2] into chair[9], and
    // "sub stool" needs no index to remove stool[1].
    CheckListCases<names::IndexedNameList>({
        {"chair[2], stool[1]", "add bench[3]", false, {"chair[2]", "stool[1]", "bench[3]"}},
        {"chair[2], stool[1]", "add CHAIR[9]", false, {"chair[2]", "stool[1]"}},
        {"chair[2], stool[1]", "sub stool", false, {"chair[2]"}},
        {"chair[2], stool[1]", "sofa[4]", true, {"sofa[4]"}},
    });

    names::IndexedNameList props;
    props.Parse("chair[2]");
    testsupport::LogCapture log;
    names::KeyedNameList logic;
    logic.Parse("walker[slow]");
    system.ProcessEffect(logic, "scale 2", false);
    system.ProcessEffect(props, "scale 2", true);
    EXPECT_EQ(Entries(logic), std::vector<std::string>{"walker[slow]"});
    EXPECT_EQ(props.size(), 1u);
    // Both calls use the same expression, so only the type named in the message, string[x] or
    // string[i], shows which list reported it.
    EXPECT_EQ(BadData(log, "Expression scale 2 is unsupported for string[x] list data."), 1);
    EXPECT_EQ(BadData(log, "Expression scale 2 is unsupported for string[i] list data."), 1);
}

}  // namespace upgrade_expression_test
