#pragma once
// The cat's actions:
//   "apply_cat_influence": the customer group at the issuing prop reacts to the cat at its
//        table: a group that likes cats is charmed (its seated members play a smitten
//        animation, one heart more), one that dislikes them is annoyed (agitated animation, a
//        tip, one heart less); the cat's logic counts either;
//   "remove_cat_influence": the same action with apply off, which leaves everything as it is;
//   "reset_cat_patience": the actor's cat logic gets its full patience back.
// Each finishes inside OnStart.

#include "wvh/objects/actions/wvh_action.h"

namespace wvh {
class WVHActor;
}

namespace wv1 {

// What the cat actions need of the cat's logic (keyword "wv1_cat"); the logic implements it.
class WV1CatInfluenceTarget {
public:
    static constexpr const char* kLogicKeyword = "wv1_cat";

    virtual ~WV1CatInfluenceTarget() = default;
    // The remaining patience back to its full duration.
    virtual void RefillPatience() = 0;
    virtual void AddCharmed() = 0;
    virtual void AddAnnoyed() = 0;

    // The actor's first "wv1_cat" logic, or null.
    static WV1CatInfluenceTarget* Find(const wvh::WVHActor* actor);
};

class WV1ApplyCatInfluence : public wvh::WVHAction {
public:
    static constexpr const char* kCatGroup = "cat";
    static constexpr const char* kCharmedAnimation = "idle1_smitten|2";
    static constexpr const char* kAnnoyedAnimation = "idle1_agitated|2";
    static constexpr const char* kDislikeTip = "tip_cat_dislike";

    WV1ApplyCatInfluence(wvh::WVHActor* owner, bool apply) : WVHAction(owner), m_apply(apply) {}
    // False, dropping the rest of the set, when no customer group uses the issuing prop.
    bool OnStart() override;
    bool IsApply() const { return m_apply; }

private:
    bool m_apply;
};

class WV1ResetCatPatience : public wvh::WVHAction {
public:
    using WVHAction::WVHAction;
    bool OnStart() override;
};

}  // namespace wv1
