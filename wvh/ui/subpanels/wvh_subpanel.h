#pragma once
// wvh::WVHSubpanel: one page of a slide-out menu. The menu's panel has a holder widget per
// page; the page's object fills and drives the holder's descendants. The menu makes each
// subpanel once, hands it to its holder (GiveToHolder), calls Init every time the holder
// opens and Tick every frame while it is the open one. The holder owns the subpanel: it
// deletes it, through the virtual destructor, when the holder goes or gets other user data.

#include <memory>

namespace ui {
class UIWidget;
}

namespace wvh {

class WVHSubpanel {
public:
    virtual ~WVHSubpanel() = default;
    WVHSubpanel(const WVHSubpanel&) = delete;
    WVHSubpanel& operator=(const WVHSubpanel&) = delete;

    // Fills and binds the widgets; the base does nothing.
    virtual void Init() {}
    // One frame step in seconds while the page is open; the base does nothing.
    virtual void Tick(float dt) {}

    ui::UIWidget* GetRoot() const { return m_Root; }

    // The holder's user data becomes the subpanel, owned by the holder. A null holder takes
    // nothing: the subpanel goes with the call.
    static void GiveToHolder(ui::UIWidget* holder, std::unique_ptr<WVHSubpanel> subpanel);

protected:
    explicit WVHSubpanel(ui::UIWidget* root) : m_Root(root) {}

    // The holder widget whose descendants this subpanel fills; not owned.
    ui::UIWidget* m_Root = nullptr;
};

}  // namespace wvh
