/*
 * Draws weeks of days as a grid and marks today. SetDateRange fixes the first day and a scroll
 * offset, and a cell index added to both gives the day shown; index modulo 7 is the column and
 * index / 7 + 1 the row, row 0 being the header. Render goes through the days, the highlight, the
 * owner's callbacks and then the header. GetCell works in the widget's own space, and GetDrawnCell
 * turns its result into render space for pictures, day numbers and callbacks.
 */
#include "engine/ui/calendar/ui_calendar.h"

#include <algorithm>

#include "engine/core/script/scripthelper.h"
#include "engine/core/script/write_lua.h"
#include "engine/core/time/time_and_date.h"
#include "engine/text/fonts/font_manager.h"
#include "engine/ui/widget/kind_fields.h"

namespace ui {

using namespace script::ScriptHelper;

namespace {

constexpr std::array<const char16_t*, UICalendar::kDaysPerWeek> kWeekdayKeys = {
    u"WEEKDAY_MONDAY", u"WEEKDAY_TUESDAY",  u"WEEKDAY_WEDNESDAY", u"WEEKDAY_THURSDAY",
    u"WEEKDAY_FRIDAY", u"WEEKDAY_SATURDAY", u"WEEKDAY_SUNDAY"};

// Day rows sit this far above their grid cell, tucked under the header; the header's
// names sit a little below their cell's top.
constexpr float kDayRowLift = 0.05f;
constexpr float kHeaderTextDrop = 0.01f;
// Where the day of the month is centred within its cell, as fractions of the cell.
constexpr float kNumberX = 0.225f;
constexpr float kNumberY = 0.15f;
// The header row is shorter than a week row: the rows share the height as WeeksCount + 0.8.
constexpr float kHeaderRowShare = 0.8f;

}  // namespace

void UICalendar::CellQuad::SetImage(const std::string& name) {
    image = name;
    if (name.empty())
        quad.ReleaseImage();
    else
        quad.Init(name, {0.0f, 0.0f}, {1.0f, 1.0f});
}

void UICalendar::CellQuad::Draw(const math::Vec2& position, const math::Vec2& size, uint32_t colour) {
    if (!enabled || image.empty()) return;
    // One quad serves many cells, so its place and colour are set afresh before each Render.
    quad.SetRect(position, size);
    quad.SetColours(colour);
    quad.Render();
}

UICalendar::UICalendar(UIWidget* parent, const std::string& name) : UIWidget(parent, name) {
    m_kind = kKindCalendar;
    // SetDateRange below writes to these texts, so they must exist first.
    for (auto& text : m_weekdays) text = std::make_unique<UIText>();
    const int32_t today = util::TimeAndDate::Today();
    SetDateRange(today - 60, today + 30);
}

UICalendar::~UICalendar() = default;

bool UICalendar::IsEvenMonth(int32_t day) { return util::TimeAndDate::GetMonth(day) % 2 == 0; }

void UICalendar::SetDateRange(int32_t startDay, int32_t endDay) {
    m_firstDay = util::TimeAndDate::WeekStart(startDay);
    m_lastDay = util::TimeAndDate::WeekStart(endDay);
    // A range shorter than the rows is lengthened: four rows from first day 935 need a last day of
    // 935 + 28 - 7 = 956, the Monday of the fourth week.
    if ((m_lastDay - m_firstDay) / kDaysPerWeek + 1 < m_weeksCount)
        m_lastDay = m_firstDay + kDaysPerWeek * m_weeksCount - kDaysPerWeek;
    const int32_t thisWeek = util::TimeAndDate::WeekStart(util::TimeAndDate::Today());
    // Puts the current week in the last row. With first day 935, four rows and a current week
    // starting on day 998, the offset is 998 + 7 - 28 - 935 = 42, so days 977 to 1004 show. A
    // range that starts too late for this shows from its first day.
    m_scrollOffset = std::max(0, thisWeek + kDaysPerWeek - kDaysPerWeek * m_weeksCount - m_firstDay);
    for (size_t i = 0; i < m_weekdays.size(); ++i) {
        m_weekdays[i]->SetFont(m_text.GetFontName());
        m_weekdays[i]->SetText(kWeekdayKeys[i]);
    }
}

void UICalendar::GetCell(int32_t column, int32_t row, math::Vec2& size, math::Vec2& position) const {
    // Header and week rows step by the same height: 0.48 with four weeks gives 0.48 / 4.8 = 0.1,
    // so row 1 begins 0.1 below the widget's top.
    size = {m_size.x / kDaysPerWeek, m_size.y / (static_cast<float>(m_weeksCount) + kHeaderRowShare)};
    position = {m_pos.x + static_cast<float>(column) * size.x, m_pos.y + static_cast<float>(row) * size.y};
}

void UICalendar::GetDrawnCell(int32_t column, int32_t row, bool dayRow, math::Vec2& size,
                              math::Vec2& position) const {
    GetCell(column, row, size, position);
    // A fixed distance in the widget's own units, not a share of the cell; taken off before
    // ToRenderSpace so that it is transformed with the rest.
    if (dayRow) position.y -= kDayRowLift;
    position = ToRenderSpace(position);
    size = size * m_renderScale;
}

const KindFieldTable<UICalendar>& UICalendar::KindFields() {
    using C = UICalendar;
    // The rows are read and copied, never written; the cell pictures have rules of their own,
    // in Load, SaveCustom and Clone.
    static const KindFieldTable<C> kFields = {
        {"WeeksCount", &C::m_weeksCount, int32_t{4}, FieldSave::kNever},
    };
    return kFields;
}

bool UICalendar::Load(const script::LuaRef& table) {
    UIWidget::Load(table);
    // Changes the rows drawn only: the first day and the scroll stay.
    LoadKindFields(*this, table, KindFields());
    m_weekDayCell.SetImage(GetTableString(table, "WeekDayCellImage", ""));
    m_evenMonthCell.SetImage(GetTableString(table, "EvenMonthCellImage", ""));
    m_oddMonthCell.SetImage(GetTableString(table, "OddMonthCellImage", ""));
    // SaveCustom writes the same spelling; changing it in one place alone would lose the picture
    // on reload.
    m_curDayHighlight.SetImage(GetTableString(table, "CurDayHightlightImage", ""));
    for (auto& text : m_weekdays) text->SetFont(m_text.GetFontName());
    return true;
}

bool UICalendar::SaveCustom(script::WriteLua& writer) {
    UIWidget::SaveCustom(writer);
    SaveKindFields(*this, writer, KindFields());
    // A saved calendar has no mouse-off image of its own.
    writer.WriteString("MouseOff", "");
    writer.WriteString("WeekDayCellImage", m_weekDayCell.image);
    writer.WriteString("EvenMonthCellImage", m_evenMonthCell.image);
    writer.WriteString("OddMonthCellImage", m_oddMonthCell.image);
    writer.WriteString("CurDayHightlightImage", m_curDayHighlight.image);
    return true;
}

UIWidget* UICalendar::Clone() {
    auto* clone = new UICalendar(m_parent, NextCloneName());
    clone->m_host = m_host;
    clone->CopyFieldsFrom(*this);
    CopyKindFields(*clone, *this, KindFields());
    // The constructor has already chosen a range around today for its default rows, so the copied
    // days and offset must be written after it.
    clone->m_firstDay = m_firstDay;
    clone->m_lastDay = m_lastDay;
    clone->m_scrollOffset = m_scrollOffset;
    clone->m_dayCallback = m_dayCallback;
    clone->m_weekDayCell.SetImage(m_weekDayCell.image);
    clone->m_evenMonthCell.SetImage(m_evenMonthCell.image);
    clone->m_oddMonthCell.SetImage(m_oddMonthCell.image);
    clone->m_curDayHighlight.SetImage(m_curDayHighlight.image);
    for (auto& text : clone->m_weekdays) text->SetFont(m_text.GetFontName());
    return clone;
}

bool UICalendar::Tick(float dt) {
    UIWidget::Tick(dt);
    return true;
}

void UICalendar::RefreshFont() {
    UIWidget::RefreshFont();
    for (auto& text : m_weekdays) text->SetFont(m_text.GetFontName());
}

bool UICalendar::Render(bool force) {
    if (!UIWidget::Render(force)) return false;
    // Read on each draw, so the highlight moves on with the date while the weeks shown stay as
    // SetDateRange left them.
    const int32_t today = util::TimeAndDate::Today();
    DrawDays(today);
    fonts::FontManager::Instance().RenderCache();
    DrawHeader();
    fonts::FontManager::Instance().RenderCache();
    return true;
}

void UICalendar::DrawDays(int32_t today) {
    fonts::FontManager& fonts = fonts::FontManager::Instance();
    math::Vec2 size;
    math::Vec2 pos;
    const int32_t shown = GetShownDayCount();
    for (int32_t i = 0; i < shown; ++i) {
        const int32_t day = GetShownDay(i);
        GetDrawnCell(i % kDaysPerWeek, i / kDaysPerWeek + 1, true, size, pos);
        const bool even = IsEvenMonth(day);
        m_evenMonthCell.enabled = even;
        m_oddMonthCell.enabled = !even;
        (even ? m_evenMonthCell : m_oddMonthCell).Draw(pos, size, m_colour);
        fonts.SetPrintColour(0xFFFFFFFFu);
        fonts.PrintfCenteredFont(m_text.GetFont(), {pos.x + kNumberX * size.x, pos.y + kNumberY * size.y}, "%i",
                                 util::TimeAndDate::GetDayOfMonth(day));
    }
    // Day 1000 with first day 935 and offset 42 has index 23: column 2, row 4. The range test
    // comes before the modulo, which would give a negative column for many earlier days.
    const int32_t todayIndex = today - m_firstDay - m_scrollOffset;
    m_curDayHighlight.enabled = todayIndex >= 0 && todayIndex < shown;
    if (m_curDayHighlight.enabled) {
        GetDrawnCell(todayIndex % kDaysPerWeek, todayIndex / kDaysPerWeek + 1, true, size, pos);
        m_curDayHighlight.Draw(pos, size, m_colour);
    }
    if (!m_dayCallback) return;
    // A pass of its own, so the callbacks run after the pictures of all days and the highlight.
    for (int32_t i = 0; i < shown; ++i) {
        GetDrawnCell(i % kDaysPerWeek, i / kDaysPerWeek + 1, true, size, pos);
        m_dayCallback(pos, size, GetShownDay(i));
    }
}

void UICalendar::DrawHeader() {
    math::Vec2 size;
    math::Vec2 pos;
    for (int32_t column = 0; column < kDaysPerWeek; ++column) {
        GetCell(column, 0, size, pos);
        UIText& text = *m_weekdays[static_cast<size_t>(column)];
        // The text gets the untransformed cell because its Render is handed the offset and scale;
        // this must come before GetDrawnCell, which overwrites size and pos.
        text.SetRect({pos.x, pos.y + kHeaderTextDrop}, size);
        GetDrawnCell(column, 0, false, size, pos);
        m_weekDayCell.Draw(pos, size, m_colour);
        text.Render(m_renderOffset, m_renderScale);
    }
}

}  // namespace ui
