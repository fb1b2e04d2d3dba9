#include "wvh/ui/subpanels/wvh_subpanel.h"

#include "engine/ui/widget/widget.h"

namespace wvh {

namespace {

void DeleteSubpanel(void* data) { delete static_cast<WVHSubpanel*>(data); }

}  // namespace

void WVHSubpanel::GiveToHolder(ui::UIWidget* holder, WVHSubpanel* subpanel) {
    if (!holder || !subpanel) return;
    holder->SetUserData(subpanel, &DeleteSubpanel, true);
}

}  // namespace wvh
