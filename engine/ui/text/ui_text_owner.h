#pragma once
// ui::UITextOwner: what a text block asks of the widget that owns it. The widget derives
// from it and hands itself to UIText::SetOwner; the text block never sees the widget's own
// header, so the two can change apart.

#include <cstdint>

#include "engine/core/math/vector.h"

namespace ui {

class UIWidget;

// The widget events a text block raises on its owner (the widget's event ids).
enum UITextEvent : int32_t {
    kTextEventEnter = 22,      // "text_enter": the return key
    kTextEventInput = 23,      // "text_input": an editing key changed text or caret
    kTextEventCharInput = 24,  // "char_input": a typed character
};

class UITextOwner {
public:
    virtual ~UITextOwner() = default;

    // The widget itself, for callers that hold only the text block.
    virtual UIWidget* GetTextOwnerWidget() = 0;
    // The widget's own hit test (screen units).
    virtual bool TextOwnerHitTest(const math::Vec2& point) = 0;
    // Raises one of the events above on the widget.
    virtual void TextOwnerFireEvent(UITextEvent event) = 0;
    // True while movers still move the widget; the return key is ignored then.
    virtual bool TextOwnerHasRunningMovers() = 0;
};

}  // namespace ui
