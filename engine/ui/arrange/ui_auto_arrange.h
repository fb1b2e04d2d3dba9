#pragma once
// ui::UIAutoArrange: the process-wide registry of arrange groups. A group lines up widgets
// along one axis (x for "horz", y for "vert") inside the span their designed layout covered,
// by one of four methods, placing only the visible ones; hidden widgets keep their place and
// take no room. Each item remembers where it was designed (StoredPos, relative to its
// parent) and the designed gaps to its neighbours. Coordinates in screen units.

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "engine/core/containers/named_set.h"
#include "engine/core/math/vector.h"

namespace ui {

class UIWidget;

// One widget of a group, seen along the group's axis.
class UIAutoArrangeObj {
public:
    UIAutoArrangeObj(UIWidget* widget, const math::Vec2& storedPos) : Widget(widget), StoredPos(storedPos) {}
    virtual ~UIAutoArrangeObj() = default;
    // Places the widget (relative to its parent) at the coordinate on the axis and its
    // stored coordinate on the other axis.
    virtual void SetCoord(float coordinate) = 0;
    virtual float GetScreenCoord() const = 0;
    virtual float GetSize() const = 0;
    virtual float GetStoredCoord() const = 0;
    // Puts the widget back where it was designed.
    virtual void RestorePos();

    float GapBefore = 0.0f;
    float GapAfter = 0.0f;
    UIWidget* Widget;  // not owned
    math::Vec2 StoredPos;
};

class UIAutoArrangeObjVert : public UIAutoArrangeObj {
public:
    using UIAutoArrangeObj::UIAutoArrangeObj;
    void SetCoord(float coordinate) override;
    float GetScreenCoord() const override;
    float GetSize() const override;
    float GetStoredCoord() const override { return StoredPos.y; }
};

class UIAutoArrangeObjHorz : public UIAutoArrangeObj {
public:
    using UIAutoArrangeObj::UIAutoArrangeObj;
    void SetCoord(float coordinate) override;
    float GetScreenCoord() const override;
    float GetSize() const override;
    float GetStoredCoord() const override { return StoredPos.x; }
};

class UIAutoArrange {
public:
    enum AlignMethod : int32_t { kExpand = 0, kBegin = 1, kMiddle = 2, kEnd = 3 };
    enum AlignType : int32_t { kVert = 0, kHorz = 1 };

    struct ArrangeInfo {
        int32_t AlignMethod = kExpand;
        int32_t AlignType = kVert;
        float SpanStart = 0.0f;
        float SpanEnd = 0.0f;
        std::vector<std::unique_ptr<UIAutoArrangeObj>> Items;  // sorted by Prepare
    };

    // Owning, names compared without regard to case; made on first use, kept until exit.
    static num::NamedSet<ArrangeInfo>& GetRegistry();

    // Replaces any group of that name by an empty one.
    static ArrangeInfo* RegisterGroup(const std::string& name, int32_t method, int32_t type);
    static void RemoveGroup(const std::string& name);
    // Adds the widget at its current position relative to its parent; a widget already in
    // the group is skipped.
    static void AddItem(ArrangeInfo& group, UIWidget* widget);
    // Sorts the items by stored coordinate and measures the span and the designed gaps.
    static void Prepare(ArrangeInfo& group);
    // Places the visible items by the group's method.
    static void Arrange(ArrangeInfo& group);

    static void ArrangeBegin(ArrangeInfo& group);
    static void ArrangeEnd(ArrangeInfo& group);
    static void ArrangeMiddle(ArrangeInfo& group);
    static void ArrangeExpand(ArrangeInfo& group);

    // The keywords of the methods and types in their order, as panel files name them.
    static constexpr const char* kMethodNames[] = {"expand", "begin", "middle", "end"};
    static constexpr const char* kTypeNames[] = {"vert", "horz"};
};

}  // namespace ui
