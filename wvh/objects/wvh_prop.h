#pragma once
// wvh::WVHProp: an interactive object of the shop (a work station, a shelf, a table or seat,
// the cashier, a pickup counter). Its kind is a Props record and its current state a copy
// of a PropStates record; the state's action sets run at fixed moments, its target actor
// comes to use the prop after a click, and its animation is drawn at the anchor, the
// bottom centre of the prop's tile cell.

#include <string>

#include "wvh/data/object_tables.h"
#include "wvh/objects/wvh_obj.h"

namespace wvh {

class WVHPropLogic;

class WVHProp : public WVHObj {
public:
    explicit WVHProp(WVHLevel* level);
    ~WVHProp() override;

    // Takes the Props record of the data name and its first state; false when either is
    // missing.
    bool Init(const std::string& dataName) override;

    // ---- State and kind (read by actions and conditions) --------------------------------
    // The Props record of the data name; null before Init or when the name is unknown.
    const WVHPropInfo* GetPropInfo() const { return m_propInfo; }
    // The current state: a copy of its PropStates record (upgrade effects applied).
    const WVHPropStateInfo& GetStateRecord() const { return m_state; }
    const HashedName& GetStateName() const { return m_state.name; }
    // The prop's logic, made on first request from the kind's ActiveLogic; null when none.
    WVHPropLogic* GetLogic();

    // ---- Conditions (wvh_prop_condition.cpp) ---------------------------------------------
    // With a logic, "psc_has_progress" and "refill_hasitems" (the logic's progress above 0)
    // and their "!" forms (below 1) answer from the logic when they are the whole text; any
    // other text is folded (conditions/condition_folding.h) with every statement going to
    // the level. False without a level.
    virtual bool EvaluateCondition(const std::string& condition);

protected:
    const WVHPropInfo* m_propInfo = nullptr;
    WVHPropStateInfo m_state;
    WVHPropLogic* m_logic = nullptr;  // owned
    bool m_logicRequested = false;
};

}  // namespace wvh
