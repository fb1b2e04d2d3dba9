#pragma once
// ui::UICalendar: a month-style grid of days. A header row names the seven weekdays, Monday
// first ("WEEKDAY_*" texts of the string table); below it WeeksCount week rows, the last of
// them holding the current week when the calendar is made. Each day cell is tinted by the
// parity of its month, today's cell carries a highlight, and the day of the month is written
// in each cell. The owner may draw over each day through DayCallback.
//
// Days are day numbers (days since 1 January 1970, util::TimeAndDate). Positions and sizes
// in screen units. Each of the four cell quads draws nothing without an image.

#include <array>
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "engine/core/math/vector.h"
#include "engine/ui/text/ui_text.h"
#include "engine/ui/quad/tr_sprite.h"
#include "engine/ui/widget/widget.h"

namespace ui {

class UICalendar : public UIWidget {
public:
    static constexpr int32_t kDaysPerWeek = 7;

    // Called for every day shown, with the cell's top-left corner and size as drawn.
    using DayCallbackFn = void (*)(const math::Vec2& cellPos, const math::Vec2& cellSize, int32_t day);

    UICalendar(UIWidget* parent, const std::string& name);
    ~UICalendar() override;

    // The range runs from the Monday of the start day's week to the Monday of the end day's
    // week, at least WeeksCount weeks long; the shown weeks end with the current week.
    void SetDateRange(int32_t startDay, int32_t endDay);
    // Cell (column, row): row 0 is the header, week rows 1 to WeeksCount.
    void GetCell(int32_t column, int32_t row, math::Vec2& size, math::Vec2& position) const;

    void SetDayCallback(DayCallbackFn callback) { m_dayCallback = callback; }
    int32_t GetWeeksCount() const { return m_weeksCount; }
    int32_t GetFirstDay() const { return m_firstDay; }
    int32_t GetLastDay() const { return m_lastDay; }
    int32_t GetScrollOffset() const { return m_scrollOffset; }
    // The day shown in the i-th day cell (row by row, Monday first).
    int32_t GetShownDay(int32_t index) const { return m_firstDay + m_scrollOffset + index; }
    int32_t GetShownDayCount() const { return kDaysPerWeek * m_weeksCount; }
    const UIText& GetWeekdayText(int32_t column) const { return *m_weekdays[static_cast<size_t>(column)]; }
    // January, March, ... (month number counted from 0 even) take the even-month cell.
    static bool IsEvenMonth(int32_t day);

    // UIWidget. A clone shows the same days, rows and cell pictures.
    bool Load(const script::LuaRef& table) override;
    bool SaveCustom(script::WriteLua& writer) override;
    UIWidget* Clone() override;
    bool Tick(float dt) override;
    bool Render(bool force) override;
    void RefreshFont() override;

private:
    // The kind's own panel-file keys, read by Load, SaveCustom and Clone.
    static const std::vector<KindField<UICalendar>>& KindFields();

    // One cell picture: an image (or none) and whether it draws this frame.
    struct CellQuad {
        TrSprite quad;
        std::string image;
        bool enabled = true;
        void SetImage(const std::string& name);
        void Draw(const math::Vec2& position, const math::Vec2& size, uint32_t colour);
    };

    // The cell as drawn: in render space, day rows moved up.
    void GetDrawnCell(int32_t column, int32_t row, bool dayRow, math::Vec2& size, math::Vec2& position) const;
    void DrawDays(int32_t today);
    void DrawHeader();

    int32_t m_weeksCount = 4;
    int32_t m_firstDay = 0;
    int32_t m_lastDay = 0;
    int32_t m_scrollOffset = 0;
    std::array<std::unique_ptr<UIText>, kDaysPerWeek> m_weekdays;
    CellQuad m_weekDayCell;
    CellQuad m_evenMonthCell;
    CellQuad m_oddMonthCell;
    CellQuad m_curDayHighlight;
    DayCallbackFn m_dayCallback = nullptr;
};

}  // namespace ui
