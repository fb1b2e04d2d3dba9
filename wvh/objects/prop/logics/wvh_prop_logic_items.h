#pragma once
// Item logics: an auto-form completer ("autoform_combo_completor") collects the items handed
// to it while its prop is in the accept state and, once they spell an item's AutoForm
// recipe, makes that item the grant item of its kind and enters the target state; an item
// provider ("prop_item_provider") hands its kind's grant item to the first prop of a target
// kind that can receive items, at the end of each activation.

#include <cstdint>
#include <string>
#include <vector>

#include "engine/core/names/hashed_lists.h"
#include "wvh/objects/prop/logics/wvh_prop_logic.h"
#include "wvh/objects/wvh_obj_ref.h"

namespace wvh {

class WVHPropLogicAutoformCompletor : public WVHPropLogic {
public:
    using WVHPropLogic::WVHPropLogic;

    // Exactly two parameters: accept state, target state; otherwise false, logged.
    bool Init(const std::string& params) override;
    bool CanReceiveItems() override { return true; }
    // Outside the accept state: false. A null item abandons a collection in progress. The
    // first item must start some recipe (false otherwise); later items narrow the recipes
    // down until one completes or none is left (the collection then starts over). True
    // whenever the item was looked at.
    bool ReceiveItem(const WVHItemInfo* item) override;

    const names::HashedNameList& GetCollected() const { return m_Collected; }
    size_t CountCandidates() const { return m_Candidates.size(); }

private:
    struct Candidate {
        const names::HashedNameList* recipe;  // the item's AutoForm list
        const WVHItemInfo* item;
    };

    bool StartCollection(const WVHItemInfo& item);
    void AddToCollection(const WVHItemInfo& item);
    void Complete(const Candidate& candidate);
    // The kind's record, shared by every prop of the kind: its grant item is what the prop
    // hands out.
    void WriteGrantItem(const std::string& item);
    std::vector<std::string> CollectedNames() const;

    names::HashedNameList m_Collected;
    std::vector<Candidate> m_Candidates;
    names::HashedName m_TargetState;
    names::HashedName m_AcceptState;
};

class WVHPropLogicPropItemProvider : public WVHPropLogic {
public:
    using WVHPropLogic::WVHPropLogic;

    // The parameter text names the target kind; false, logged, when no prop of it exists,
    // none can receive items, or the kind's grant item is not an item.
    bool Init(const std::string& params) override;
    // The item goes to the target (shown flying when taken). True: the provider's own
    // completion set never runs.
    bool OnActivationDone() override;
    // Any other prop than a provider for the same target abandons the target's collection.
    void OnOtherPropActivated(WVHProp* prop) override;

    WVHProp* GetTarget() const;
    const WVHItemInfo* GetItem() const { return m_Item; }

private:
    WVHObjRef m_Target;
    const WVHItemInfo* m_Item = nullptr;  // the Items table's
};

}  // namespace wvh
