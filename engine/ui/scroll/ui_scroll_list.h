#pragma once
// ui::UIScrollList: a long list of caller-defined items shown in a grid of cells that
// scrolls. The list never makes one widget per item: it clones one template widget of its
// panel (the sample) into a few cell widgets and, as the view moves, gives items to cells
// and asks the caller (item callback 0) to fill each cell widget for its item. An item is
// only a key of the caller's (an integer or a pointer) with an optional function that
// frees it.
//
// The grid is row-major, or column-major with UseMaxRowCount; in resizable mode every item
// has its own measured size and gets a widget of its own while it is in view. Control
// widgets of the same panel are linked by name on the first Tick: horizontal and vertical
// scroll bars, next and previous buttons per axis and a touch-scroll widget.
//
// The scroll position is a pair of fractions (0 to 1) of the overflow, the part of the
// content that does not fit; the scroll offset is position x overflow, in screen units.
// Scrolling moves through a queue of requests played by Tick at ScrollSpeed.
//
// Units: normalised screen units for positions and sizes, seconds for times. Main thread.

#include <array>
#include <cstdint>
#include <deque>
#include <memory>
#include <string>
#include <unordered_map>
#include <vector>

#include "engine/core/containers/notify_event.h"
#include "engine/core/math/counter.h"
#include "engine/ui/scroll/ui_touch_scroll.h"
#include "engine/ui/widget/widget.h"

namespace ui {

class UISliderBase;

// A linked touch-scroll widget drives the list through TouchScrollTarget.
class UIScrollList : public UIWidget, public TouchScrollTarget {
public:
    // ---- Option bits, each a boolean key of the panel file ----
    enum Option : uint32_t {
        kCanScrollVert = 0x1,
        kCanScrollHorz = 0x2,
        kCanSort = 0x4,
        kUseMaxRowCount = 0x8,  // column-major grid
        kSmoothScroll = 0x10,
        kHideControls = 0x20,
        kDisableControls = 0x40,
        kAutoVisColC = 0x80,
        kAutoVisRowC = 0x100,
        kUseMouseWheel = 0x200,
        kSelectOnMouseDown = 0x400,
        kResizableHorz = 0x800,
        kResizableVert = 0x1000,
        kCenterItemHorz = 0x2000,
        kCenterItemVert = 0x4000,
        kCyclic = 0x8000,
        kChildrenBlock = 0x10000
    };
    // What the widget factory builds before Load replaces it.
    static constexpr uint32_t kFactoryOptions = kCanScrollVert | kCanSort | kSmoothScroll | kUseMouseWheel;

    // ---- Control slots ----
    enum Control : int32_t {
        kSample = 0,
        kHorzScrollBar = 1,
        kVertScrollBar = 2,
        kHorzNextBtn = 3,
        kHorzPrevBtn = 4,
        kVertNextBtn = 5,
        kVertPrevBtn = 6,
        kTouchScroll = 7,
        kControlCount = 8
    };

    // ---- Item callbacks, by index ----
    enum ItemEvent : int32_t {
        kItemFill = 0,         // give the widget the item's look; also used to measure items
        kItemSelected = 1,     // the default for 5 to 7; fires notification 0
        kItemReleased = 2,     // deselected, or a SelectOnMouseDown press ended
        kItemInteractive = 3,  // never raised: only makes the list interactive
        kItemDraggedOut = 4,
        kItemChosenLeft = 5,
        kItemChosenRight = 6,
        kItemChosenLong = 7,  // never raised: long presses do not select
        kItemEventCount = 8
    };

    // ---- Notifications ----
    enum Notification : int32_t {
        kNotifySelected = 0,  // value: the item's key
        kNotifyUnused = 1,
        kNotifyScrollStarted = 2,
        kNotifyScrollStopped = 3,
        kNotifyScrolling = 4,
        kNotifyCount = 5
    };
    using Notify = num::NotifyEventEx<UIScrollList, uintptr_t>;

    using ItemFree = void (*)(uintptr_t key);
    // (list, widget showing the item, item key, user value); the result is not used.
    using ItemCallback = bool (*)(UIScrollList* list, UIWidget* widget, uintptr_t key, uintptr_t user);
    // True when key A may follow key B: A is placed before B exactly when this answers
    // false, so it must answer true for equal keys.
    using SortFunction = bool (*)(uintptr_t keyA, uintptr_t keyB, uintptr_t user);

    struct Cell;

    struct Item {
        UIScrollList* owner = nullptr;
        uintptr_t key = 0;
        ItemFree freeFunction = nullptr;
        Cell* cell = nullptr;  // resizable mode: the cell showing it
        math::Vec2 size;       // resizable mode: the measured size
        math::Vec2 pos;        // resizable mode: relative to the list
        bool needsFill = true;
        bool needsMeasuring = true;
        bool visible = false;  // resizable mode: in view
    };

    struct Cell {
        Cell() = default;
        Cell(const Cell&) = delete;
        Cell& operator=(const Cell&) = delete;
        UIWidget* widget = nullptr;          // a clone of the sample
        std::unique_ptr<UIWidget> detached;  // holds the widget while it is pooled
        bool visible = false;
        Item* item = nullptr;
        math::Vec2 clipMin{0.0f, 0.0f};  // fractions of the widget's size inside the list
        math::Vec2 clipMax{1.0f, 1.0f};
    };

    struct ScrollRequest {
        int32_t stepColumns = 0;  // relative: cells to move; both 0 for an absolute request
        int32_t stepRows = 0;
        math::Vec2 target;     // scroll position, computed when the request starts
        math::Vec2 offset;     // absolute: scroll offset in content units
        math::Vec2 direction;  // -1, 0 or +1 per axis
        bool started = false;
        bool immediate = false;
        bool automatic = false;
    };

    UIScrollList(UIWidget* parent, const std::string& name, uint32_t options = kFactoryOptions);
    ~UIScrollList() override;

    // ---- Items ----
    // Inserted at the index when 0 <= index < count, else appended. A key already present
    // is refused with a warning. An insertion before the view keeps the visible items in
    // place.
    void AddItem(uintptr_t key, int32_t index, ItemFree freeFunction);
    // Frees every item (free function once per non-zero key) and scrolls back to the start.
    void ClearItems();
    void SelectItem(uintptr_t key);
    void SetItemCallback(int32_t event, ItemCallback callback, uintptr_t user);
    void SetSortFunction(SortFunction function, uintptr_t user);
    size_t GetItemCount() const { return m_items.size(); }
    Item* GetItem(int32_t index) const;
    Item* FindItem(uintptr_t key) const;
    int32_t FindItemIndex(uintptr_t key) const;
    UIWidget* GetItemWidget(int32_t index) const;
    UIWidget* GetItemWidgetByKey(uintptr_t key) const;
    Item* GetSelectedItem() const { return m_selected; }
    Notify& GetNotification(int32_t index) { return m_notify[index]; }

    // ---- Controls ----
    // Links a control; a widget of the wrong kind for its slot is ignored.
    void SetControl(int32_t slot, UIWidget* widget);
    UIWidget* GetControl(int32_t slot) const { return m_controls[slot]; }
    const std::string& GetControlName(int32_t slot) const { return m_controlNames[slot]; }

    // ---- Grid indexing ----
    // The grid cell (row, column) of an item index.
    void GetCellOf(int32_t index, int32_t& row, int32_t& column) const;
    // -1 outside the grid.
    int32_t CellIndex(int32_t row, int32_t column) const;
    // Wraps negative and too large rows and columns around (cyclic lists).
    int32_t WrapCellIndex(int32_t row, int32_t column) const;
    int32_t ClampCellIndex(int32_t row, int32_t column) const;

    // ---- Scrolling (ui_scroll_list_scrolling.cpp) ----
    // Drops the pending requests and queues one to the offset (content units), travelling
    // the given way (0 per axis: the shorter way).
    void ScrollToOffset(const math::Vec2& offset, const math::Vec2& direction);
    // Scrolls the least needed to bring the item into view.
    void ScrollToItem(int32_t index);
    // Scrolls to the item nearest the view's start, one further in the direction given.
    void SnapToNearestItem(const math::Vec2& direction) override;
    // Queues a relative request of whole cells without dropping the queue.
    void StepBy(int32_t columns, int32_t rows, bool automatic);
    math::Vec2 GetScrollOffset() const;
    const math::Vec2& GetScrollPosition() const { return m_position; }
    void GetFirstVisibleCell(int32_t& column, int32_t& row) const;
    math::Vec2 GetItemOffset(int32_t index) const;
    math::Vec2 GetItemSize(int32_t index) const;
    size_t GetPendingRequestCount() const { return m_requests.size(); }

    // ---- State ----
    uint32_t GetOptions() const { return m_options; }
    bool HasOption(uint32_t option) const { return (m_options & option) != 0; }
    uint32_t GetRowCount() const { return m_rowCount; }
    uint32_t GetColumnCount() const { return m_columnCount; }
    uint32_t GetVisibleRows() const { return m_visibleRows; }
    uint32_t GetVisibleColumns() const { return m_visibleColumns; }
    const math::Vec2& GetSpacing() const { return m_spacing; }
    const math::Vec2& GetCellSize() const { return m_cellSize; }
    math::Vec2 GetContentSize() const override { return m_contentSize; }
    math::Vec2 GetOverflow() const override { return m_overflow; }
    math::Vec2 GetViewSize() const override { return GetSize(); }
    bool IsCyclic() const override { return HasOption(kCyclic); }
    const math::Vec2& GetOrigin() const { return m_origin; }
    const std::vector<std::unique_ptr<Cell>>& GetActiveCells() const { return m_cells; }
    size_t GetPooledCellCount() const { return m_pool.size(); }
    UIWidget* GetItemContainer() const { return m_container; }
    bool IsMoving() const { return m_moving; }
    float GetScrollSpeed() const override { return m_scrollSpeed; }
    int32_t GetMouseWheelSpeed() const { return m_wheelSpeed; }
    float GetAutoscrollTime() const { return m_autoscrollTime; }

    // ---- UIWidget ----
    bool Create(const std::string& name, const math::Vec2& position, const math::Vec2& size) override;
    bool Load(const script::LuaRef& table) override;
    void Save(script::WriteLua& writer) override;
    bool SaveCustom(script::WriteLua& writer) override;
    bool Tick(float dt) override;
    bool Render(bool force) override;
    void UnloadImages() override;
    void CollectImageUse(ImageCensus& census, bool hidden) override;
    void ReloadLocalizedImages() override;
    void RefreshFont() override;
    void GetChildren(std::vector<UIWidget*>& list, bool recursive) const override;
    void GrowBounds(math::Vec2& min, math::Vec2& max) const override;
    UIWidget* Clone() override;
    UIWidget* CloneTree() override;
    bool OnMouseMove(const math::Vec2& previous, const math::Vec2& point) override;
    bool OnMouseDown(const math::Vec2& point, int32_t button) override;
    bool OnMouseUp(const math::Vec2& point, int32_t button) override;
    bool OnMouseLongPress(const math::Vec2& point, int32_t button) override;
    bool OnMouseWheel(int32_t sign, const math::Vec2& point) override;
    bool IsMouseOver(const math::Vec2& point) override;
    UIWidget* GetHoveredWidget() override;
    bool IsInteractive() const override;

private:
    // The list's own panel-file keys, read by Load, SaveCustom and Clone.
    static const std::vector<KindField<UIScrollList>>& KindFields();

    // ---- Controls (ui_scroll_list_controls.cpp) ----
    void LinkControls();
    void Subscribe();
    static void OnWidgetDestroyed(UIWidget* widget, void* self, uint32_t user);
    static bool OnStepButton(void* self, int32_t eventId, UIWidget* button);
    UISliderBase* Slider(int32_t slot) const;
    void LinkTouchScroll(UITouchScroll* touch);
    // The linked touch-scroll widget takes the list's position and stops moving by itself.
    void PlaceTouchScroll();
    // The linked touch-scroll widget's position becomes the list's, per scrolling axis.
    void FollowTouchScroll();
    void UpdateControlState(int32_t slot, bool active);
    void UpdateControlStates();

    // ---- Items (ui_scroll_list_items.cpp) ----
    void Sort();
    void DeleteItems();
    void FireItemCallback(int32_t event, Item* item, UIWidget* widget);
    void SetSelection(Item* item, int32_t event);
    bool HasItem(const Item* item) const;

    // ---- Grid (ui_scroll_list_grid.cpp) ----
    void Relayout();
    void ComputeGrid();
    void FitLines(bool columns, float available, uint32_t wanted);
    void ComputeSpacing();
    void ComputeContentSize();
    void RebuildCells();
    void EnsureContainer();
    Cell* AcquireCell();
    void ReleaseCell(Cell* cell);
    void UpdateWidgets();
    void UpdateFixedWidgets();
    void UpdateResizableWidgets();
    void PlaceResizableItems();
    void MeasureItem(Item& item);
    math::Vec2 Inner() const;
    bool IsResizable() const { return HasOption(kResizableHorz | kResizableVert); }

    // ---- Scrolling (ui_scroll_list_scrolling.cpp) ----
    bool ScrollStep(float dt);
    void FollowScrollBars();
    bool PlayRequests(float dt);
    void PlayRequest(ScrollRequest& request, const math::Vec2& step, bool& done);
    void ComputeRequestTarget(ScrollRequest& request);
    void Autoscroll(float dt, bool playedAutomatic);
    void PushRequest(std::unique_ptr<ScrollRequest> request);
    void ClipCells();
    bool ClipCell(Cell& cell);
    void NotifyMovement(bool before);

    // ---- Input (ui_scroll_list_input.cpp) ----
    Cell* CellAt(const math::Vec2& point) const;

    std::deque<std::unique_ptr<ScrollRequest>> m_requests;  // played from the front
    std::vector<std::unique_ptr<Item>> m_items;
    std::unordered_map<uintptr_t, Item*> m_itemsByKey;  // the same items, found by key
    std::vector<std::unique_ptr<Cell>> m_cells;         // active
    std::vector<std::unique_ptr<Cell>> m_pool;
    uint32_t m_options;
    uint32_t m_rowC = 0, m_colC = 0, m_visRowC = 0, m_visColC = 0;
    std::array<UIWidget*, kControlCount> m_controls{};
    std::array<std::string, kControlCount> m_controlNames;
    float m_scrollSpeed = 0.2f;
    int32_t m_wheelSpeed = 1;
    float m_autoscrollTime = -1.0f;
    std::array<ItemCallback, kItemEventCount> m_callbacks{};
    std::array<uintptr_t, kItemEventCount> m_callbackUsers{};
    SortFunction m_sortFunction = nullptr;
    uintptr_t m_sortUser = 0;
    std::array<Notify, kNotifyCount> m_notify;
    Item* m_pressedItem = nullptr;
    Item* m_selected = nullptr;
    Cell* m_pressedCell = nullptr;
    math::Vec2 m_pressPoint;
    uint32_t m_rowCount = 0, m_columnCount = 0;
    uint32_t m_visibleRows = 0, m_visibleColumns = 0;
    uint32_t m_extraRows = 0, m_extraColumns = 0;
    math::Vec2 m_position;
    math::Vec2 m_spacing;
    math::Vec2 m_cellSize;
    math::Vec2 m_contentSize;
    math::Vec2 m_overflow;
    math::Vec2 m_origin;
    math::Vec2 m_border;
    bool m_pressActive = false;
    bool m_spacingGivenX = false, m_spacingGivenY = false;
    math::Counter m_autoscroll;
    std::vector<float> m_rowHeights, m_columnWidths;
    std::unique_ptr<UIWidget> m_measuring;
    bool m_cellsDirty = true;
    bool m_widgetsDirty = true;
    bool m_relayoutNeeded = false;
    bool m_sortPending = false;
    bool m_linkPending = false;
    bool m_itemsAdded = false;
    bool m_longPressed = false;
    bool m_moving = false;
    bool m_movingOrUpdated = false;
    UIWidget* m_container = nullptr;  // owned as a child
    bool m_subscribed = false;
};

// Tolerant comparisons of the list: a < b + 0.00001, and IntPart, the whole part of a / b
// (0 when b is within 0.00001 of 0; a quotient within 0.00001 below a whole number counts
// as that number).
int32_t ScrollListIntPart(float a, float b);

}  // namespace ui
