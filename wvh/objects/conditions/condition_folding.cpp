#include "wvh/objects/conditions/condition_folding.h"

#include <vector>

#include "engine/core/log/logger.h"

namespace wvh {
namespace {

std::vector<std::string> SplitWords(const std::string& text) {
    std::vector<std::string> words;
    std::string word;
    for (const char c : text) {
        if (c == ' ') {
            if (!word.empty()) words.push_back(std::move(word));
            word.clear();
        } else {
            word += c;
        }
    }
    if (!word.empty()) words.push_back(std::move(word));
    return words;
}

// The fold's state: the result so far, the statement being read and the last joiner.
struct Fold {
    bool result = false;
    std::string variable, op, constant;
    std::string joiner;

    bool Pending() const { return !variable.empty(); }
    bool Evaluate(const WVHVariableEvaluator& evaluate) const { return evaluate(variable, op, constant); }
    // The pending statement's value joined to the result by the last joiner; none: replaces it.
    void Combine(bool value) {
        if (joiner == "or") {
            result = result || value;
        } else if (joiner == "and") {
            result = result && value;
        } else {
            result = value;
        }
        variable.clear();
        op.clear();
        constant.clear();
    }
    // False when the statement already has its three words.
    bool Fill(const std::string& word) {
        for (std::string* place : {&variable, &op, &constant}) {
            if (place->empty()) {
                *place = word;
                return true;
            }
        }
        return false;
    }
};

}  // namespace

bool FoldCondition(const std::string& condition, const WVHVariableEvaluator& evaluate) {
    const std::vector<std::string> words = SplitWords(condition);
    if (words.empty()) return false;
    Fold fold;
    for (const std::string& word : words) {
        if (word == "or" || word == "and") {
            if (fold.Pending()) {
                fold.Combine(fold.Evaluate(evaluate));
                fold.joiner = word;
            } else {
                LOG_BADDATA << "or or and operator in condition " << condition
                            << " precedes any valid condition statement. Ignoring.";
            }
            continue;
        }
        if (fold.Fill(word)) continue;
        LOG_BADDATA << condition
                    << " statement is invalid. Returning current status of eval (last eval: " << fold.joiner
                    << fold.variable << fold.op << fold.constant;
        const bool value = fold.Evaluate(evaluate);
        // Here a missing joiner counts as "and": with nothing before it the answer is false.
        return fold.joiner == "or" ? (fold.result || value) : (fold.result && value);
    }
    // A text ending with a joiner evaluates an empty statement here (the evaluator logs it).
    fold.Combine(fold.Evaluate(evaluate));
    return fold.result;
}

}  // namespace wvh
