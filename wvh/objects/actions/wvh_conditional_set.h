#pragma once
// The prop selection: a prop chosen when the action starts becomes the issuing prop of the
// action and of every later action of its set, each of which is restarted for it (an
// activation then expects the new prop's state, a conditional rebuilds its outcomes).
//   "set[name]"        a prop of that kind (after the controller's alias and prop-name maps),
//                      else one whose logic keyword is the name; the special names "table"
//                      (a customer's group table, or the table of the group using the issuing
//                      prop) and "seat" (a customer's own seat) come first
//   "set_random[a, b]" one name drawn at random, then a prop of that kind or logic
// Among several matching props one is drawn with the C library's rand(). When nothing
// matches the action logs and answers false, which drops the rest of its set.

#include <string>
#include <vector>

#include "wvh/objects/actions/wvh_action.h"

namespace wvh {

class WVHSetRef : public WVHAction {
public:
    using WVHAction::WVHAction;
    void DescribeParams() override;
    bool OnStart() override;

protected:
    // The props of that kind name (also by the kind they were first made as), else those whose
    // logic keyword is the name; empty without a level.
    std::vector<WVHProp*> FindCandidates(const std::string& kind, const std::string& logic) const;
    // The prop becomes the issuing prop of the rest of the set (each restarted) and of this
    // action, which is then done.
    void Redirect(WVHProp* prop);

private:
    // "table" and "seat"; null when the rule does not apply or yields no prop.
    WVHProp* FindSpecialProp(const std::string& name) const;
};

class WVHSetRefRandom : public WVHSetRef {
public:
    using WVHSetRef::WVHSetRef;
    void DescribeParams() override;
    // No special names and no name maps here: the drawn name is looked up as written.
    bool OnStart() override;
};

}  // namespace wvh
