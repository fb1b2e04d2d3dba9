#pragma once
// wvh::WVHPopupCallback: what a popup calls back when its player is done with it, an owner
// object and a function of that object taking the two event arguments of the click that
// ended the popup (event id, widget). The function has the shape of a widget's event
// handler, so a popup can hand it to a button as it is.

#include <cstdint>

namespace ui {
class UIWidget;
}

namespace wvh {

struct WVHPopupCallback {
    using Method = bool (*)(void* object, int32_t eventId, ui::UIWidget* widget);

    void* object = nullptr;
    Method method = nullptr;

    // An object or a method was given.
    bool IsSet() const { return object || method; }
    // Calls the method on the object; nothing without a method.
    void Call(int32_t eventId, ui::UIWidget* widget) const {
        if (method) method(object, eventId, widget);
    }
};

}  // namespace wvh
