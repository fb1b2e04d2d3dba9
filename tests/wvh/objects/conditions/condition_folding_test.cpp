// The condition language's folding: words, joiners without precedence and the malformed
// texts, over an evaluator that knows "t" (true) and "f" (false) and records each statement.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "tests/support/log_capture.h"
#include "wvh/objects/conditions/condition_folding.h"

namespace condition_folding_test {

using Statements = std::vector<std::string>;

struct Case {
    std::string condition;
    bool result;
    Statements evaluated;  // "variable|operator|constant", in order
    std::string message;   // a fragment the log must contain, or empty for no message
};

TEST(ConditionFoldingTest, FoldsLeftToRightAndHandlesMalformedTexts) {
    const std::string misplaced = "precedes any valid condition statement. Ignoring.";
    const std::string invalid = "statement is invalid. Returning current status of eval (last eval: ";
    const std::vector<Case> cases = {
        {"", false, {}, ""},
        {"    ", false, {}, ""},
        {"t", true, {"t||"}, ""},
        {"  t   =   1  ", true, {"t|=|1"}, ""},
        // No precedence: (t OR f) AND f, then (f AND f) OR t.
        {"t or f and f", false, {"t||", "f||", "f||"}, ""},
        {"f and f or t", true, {"f||", "f||", "t||"}, ""},
        // Every statement is evaluated; nothing short-circuits.
        {"t or t", true, {"t||", "t||"}, ""},
        // "AND" is a statement word, not a joiner.
        {"t AND", true, {"t|AND|"}, ""},
        {"or t > 5", true, {"t|>|5"}, "or or and operator in condition or t > 5 " + misplaced},
        // The dropped joiner leaves the last one in force.
        {"f or and t", true, {"f||", "t||"}, misplaced},
        // A fourth word: the statement so far joins the result (by AND without a joiner).
        {"t > 5 7", false, {"t|>|5"}, "t > 5 7 " + invalid + "t>5"},
        {"t = busy or t > 5 7", true, {"t|=|busy", "t|>|5"}, invalid + "ort>5"},
        {"f = busy or f > 5 7", false, {"f|=|busy", "f|>|5"}, invalid + "orf>5"},
        {"t and t > 5 7 or t", true, {"t||", "t|>|5"}, invalid + "andt>5"},
        {"t = x y z", false, {"t|=|x"}, invalid},
        // A trailing joiner evaluates an empty statement.
        {"t and", false, {"t||", "||"}, ""},
        {"t or", true, {"t||", "||"}, ""},
        {"or", false, {"||"}, misplaced},
    };
    for (const Case& c : cases) {
        Statements evaluated;
        testsupport::LogCapture log;
        const bool result = wvh::FoldCondition(
            c.condition, [&evaluated](const std::string& variable, const std::string& op, const std::string& constant) {
                evaluated.push_back(variable + "|" + op + "|" + constant);
                return variable == "t";
            });
        EXPECT_EQ(result, c.result) << c.condition;
        EXPECT_EQ(evaluated, c.evaluated) << c.condition;
        if (c.message.empty()) {
            EXPECT_TRUE(log.Entries().empty()) << c.condition << ": " << log.Text();
        } else {
            EXPECT_TRUE(log.Contains(c.message)) << c.condition << ": " << log.Text();
        }
    }
}

}  // namespace condition_folding_test
