#pragma once
// wvh::WVHTipPopup: the level's tip window as the level drives it: ticked and drawn every
// frame, asked whether it is open, closed when the level moves on to another mode or
// resumes. The framework factory makes it (CreateTipPopup); the level owns it.

#include <string>

#include "engine/core/math/vector.h"
#include "wvh/objects/interfaces/wvh_popup_callback.h"

namespace wvh {

class WVHObj;

class WVHTipPopup {
public:
    virtual ~WVHTipPopup() = default;

    // ---- filling and opening ----
    // Lays the tip out without opening it: the dialog style, the texts, what it points at
    // (may be none), what it calls when it closes, the target point (screen units; (0, 0)
    // places it next to the attention object), the first text box width and whether the
    // screen stays undimmed. Callers call Open next.
    virtual void Show(const std::string& /*style*/, const std::u16string& /*text*/, const std::u16string& /*title*/,
                      WVHObj* /*attention*/, const WVHPopupCallback& /*callback*/, const math::Vec2& /*position*/,
                      float /*textWidth*/, bool /*noDarkening*/) {}
    // Opens the tip and pauses the level.
    virtual void Open() {}

    // ---- level ----
    virtual void Tick(float dt) {}
    virtual void Render(const math::Vec2& camera, float zoom) {}
    virtual bool IsOpen() const { return false; }
    // Closes the tip when it is open.
    virtual void Close() {}

    // ---- clicks on the scene while the tip is open ----
    // The point (screen units) lies on the tip's window; such a click goes to OnClick.
    virtual bool IsOverWindow(const math::Vec2& /*point*/) const { return false; }
    virtual void OnClick(const math::Vec2& /*point*/) {}
    // The object the tip points at; a click on it closes the tip and goes on. None when the
    // tip points at nothing.
    virtual WVHObj* GetAttentionObject() const { return nullptr; }
};

}  // namespace wvh
