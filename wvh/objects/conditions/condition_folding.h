#pragma once
// The condition language shared by actors and props: a condition text is a row of
// statements ("variable operator constant", up to three words) joined by the words "and" and
// "or". The joiners have no precedence: the statements are folded from left to right, so
// "a or b and c" reads (a OR b) AND c. Each statement goes to a variable evaluator, which
// knows the variables of whoever asks (an actor's, a prop's, the level's).

#include <functional>
#include <string>

namespace wvh {

// Answers one statement; the texts are empty where the statement has fewer words.
using WVHVariableEvaluator =
    std::function<bool(const std::string& variable, const std::string& op, const std::string& constant)>;

// Folds the condition text (see above). An empty text, or one of blanks only, is false
// without a statement evaluated. A joiner before any statement is logged and dropped; a
// fourth word in a statement is logged and ends the folding with that statement combined.
bool FoldCondition(const std::string& condition, const WVHVariableEvaluator& evaluate);

}  // namespace wvh
