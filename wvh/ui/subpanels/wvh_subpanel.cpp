#include "wvh/ui/subpanels/wvh_subpanel.h"

#include "engine/ui/widget/widget.h"

namespace wvh {

namespace {

void DeleteSubpanel(void* data) { delete static_cast<WVHSubpanel*>(data); }

}  // namespace

void WVHSubpanel::GiveToHolder(ui::UIWidget* holder, std::unique_ptr<WVHSubpanel> subpanel) {
    if (!holder || !subpanel) return;
    // The widget keeps C user data with a deleter: it takes the subpanel over here.
    holder->SetUserData(subpanel.release(), &DeleteSubpanel, true);
}

}  // namespace wvh
