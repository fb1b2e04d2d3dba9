#include "wvh/ui/foldouts/wvh_foldout_pages.h"

namespace wvh {

namespace {

// A page that fills nothing yet: its holder opens and closes empty.
class EmptyPage : public WVHSubpanel {
public:
    explicit EmptyPage(ui::UIWidget* holder) : WVHSubpanel(holder) {}
};

}  // namespace

std::unique_ptr<WVHSubpanel> MakeExtrasPage(ExtrasPage kind, ui::UIWidget* holder, WVHLevel* level) {
    (void)kind;
    (void)level;
    if (!holder) return nullptr;
    return std::make_unique<EmptyPage>(holder);
}

}  // namespace wvh
