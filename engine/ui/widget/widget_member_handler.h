#pragma once
// ui::CallMember: a widget event handler that calls a member function
// of the object given as the handler's user data. The member takes the event's two arguments
// (event id, widget) or none; the handler always reports the event as handled.
//
//     button->SetEventHandler(kEventLmbRelease, {&ui::CallMember<&Popup::OnPlayClicked>, this});

#include <cstdint>
#include <type_traits>

#include "engine/ui/widget/widget.h"

namespace ui {

namespace detail {
template <class Member>
struct MemberOwner;
template <class Owner, class Result, class... Args>
struct MemberOwner<Result (Owner::*)(Args...)> {
    using Type = Owner;
};
}  // namespace detail

// Owner is the class whose pointer the user data holds; by default the class that declares
// the member (name it when the member is inherited).
template <auto Method, class Owner = typename detail::MemberOwner<decltype(Method)>::Type>
bool CallMember(void* object, int32_t eventId, UIWidget* widget) {
    auto* self = static_cast<Owner*>(object);
    if constexpr (std::is_invocable_v<decltype(Method), Owner*, int32_t, UIWidget*>)
        (self->*Method)(eventId, widget);
    else
        (self->*Method)();
    return true;
}

}  // namespace ui
