// The credits screen: entering and leaving, the rows and the roll.
#include "engine/gameflow/credits/credit_state.h"

#include <algorithm>

#include "engine/audio/manager/audio_manager.h"
#include "engine/core/log/logger.h"
#include "engine/ui/widget/widget_names.h"

namespace gameflow {

namespace {

// The colours of rows whose kind has no style in use.
constexpr float kHeaderColour[4] = {1.0f, 1.0f, 0.5f, 1.0f};  // light yellow
constexpr float kLineColour[4] = {1.0f, 1.0f, 1.0f, 1.0f};

}  // namespace

CreditState::CreditState(camera::AbstractCamera* camera, const std::string& creditsFile)
    : UIState(camera, kPanelFile), m_creditsFile(creditsFile) {}

CreditState::~CreditState() = default;

bool CreditState::OnEnter() {
    m_nextLine = 0;
    m_lastLineRow = nullptr;
    UIState::OnEnter();
    // InitUI appends to m_rows, so running it on a later entry would list the same widgets twice.
    if (m_firstEntry) {
        InitUI();
        m_firstEntry = false;
    }
    // Loading comes before the audio and the roll: PlayAudio reads the sting and music names, and
    // ResetScroll deals out the lines.
    if (m_lines.empty() || ReloadOnEnter()) LoadData();
    PlayAudio();
    ResetScroll();
    const std::vector<ui::UIWidget*> panels = GetPanels();
    // InitUI left the panel hidden; it is shown only now, when the rows already hold their first
    // lines.
    if (!panels.empty()) panels.front()->Show();
    return true;
}

bool CreditState::OnExit() {
    UIState::OnExit();
    m_nextLine = 0;
    m_lastLineRow = nullptr;
    return true;
}

void CreditState::PlayAudio() {
    if (m_stingName.empty() && m_musicName.empty()) return;
    audio::AudioManager& audio = audio::AudioManager::Instance();
    if (!m_stingName.empty()) audio.PlaySting(m_stingName);
    // After a sting the music is only selected: the scheduler starts it when the sting ends.
    if (!m_musicName.empty()) audio.SetMusic(m_musicName, m_stingName.empty());
}

void CreditState::InitUI() {
    const std::vector<ui::UIWidget*> panels = GetPanels();
    if (panels.empty()) {
        LOG_FATAL << "--- PROGRAMMER ASSERT!!! ---";
        return;
    }
    ui::UIWidget* panel = panels.front();
    m_returnWidget = panel->FindChild(GetReturnWidgetName());
    // The state travels as the handler's user data; OnReturnEvent casts it back and calls the
    // virtual OnReturn, so a derived state's version runs.
    if (m_returnWidget) m_returnWidget->SetEventHandler(ui::kEventLmbRelease, {&CreditState::OnReturnEvent, this});
    m_timePlayedWidget = panel->FindChild(GetTimePlayedWidgetName());
    if (m_timePlayedWidget) m_timePlayedWidget->SetText(std::string());
    float tallest = 0.0f;
    for (int32_t i = 0;; ++i) {
        ui::UIWidget* widget = panel->FindChildF("Credits%i", i);
        // The first missing number ends the search: with Credits0, Credits1 and Credits3 in the
        // panel, only two rows are used.
        if (!widget) break;
        auto row = std::make_unique<CreditRow>();
        row->widget = widget;
        row->counter.Start(GetLineDuration());
        tallest = std::max(tallest, widget->GetSize().y);
        m_rows.push_back(std::move(row));
    }
    // All rows share one end position, far enough up for the tallest to be fully off the screen: a
    // largest height of 0.05 gives -0.05.
    m_endPosition = -tallest;
    panel->Hide();
}

bool CreditState::OnReturnEvent(void* userData, int32_t eventId, ui::UIWidget* widget) {
    static_cast<CreditState*>(userData)->OnReturn(eventId, widget);
    return true;
}

void CreditState::ResetScroll() {
    const auto count = static_cast<int32_t>(m_rows.size());
    for (int32_t i = 0; i < count; ++i) {
        CreditRow& row = *m_rows[static_cast<size_t>(i)];
        // Spaces the rows evenly in time. With 7 seconds and four rows the remaining times are 0,
        // 1.75, 3.5 and 5.25, so lower indexes are further up, run out first, and take new lines
        // in reading order. Without rows the loop does not run and nothing is divided by zero.
        row.counter.m_remaining = GetLineDuration() * static_cast<float>(i) / static_cast<float>(count);
        AssignLine(i);
        // Whole-pixel text would shake as the row moves by fractions of a pixel.
        if (row.widget) row.widget->GetTextBlock().SetPixelSnap(false);
    }
    if (m_timePlayedWidget) m_timePlayedWidget->SetText(GetTimePlayedText());
}

void CreditState::AssignLine(int32_t rowIndex) {
    if (rowIndex < 0 || rowIndex >= static_cast<int32_t>(m_rows.size())) return;
    CreditRow* row = m_rows[static_cast<size_t>(rowIndex)].get();
    // With no lines loaded, the row keeps the text it has.
    if (!row->widget || m_nextLine >= static_cast<int32_t>(m_lines.size())) return;
    const CreditLine& line = m_lines[static_cast<size_t>(m_nextLine)];
    if (!line.expanded.empty())
        row->widget->SetText(line.expanded);
    else
        row->widget->SetText(line.text);
    FormatEntry(row, line.kind);
    // With three lines, dealing index 2 makes the counter 3: this row is remembered as the last
    // line's holder and the next deal starts at 0. OnLastLineAssigned runs before the wrap, so an
    // override still sees the index equal to the line count.
    if (++m_nextLine == static_cast<int32_t>(m_lines.size())) {
        m_lastLineRow = row;
        OnLastLineAssigned();
        m_nextLine = 0;
    }
}

void CreditState::FormatEntry(CreditRow* row, int32_t kind) {
    if (!row) {
        LOG_FATAL << "--- PROGRAMMER ASSERT!!! ---";
        return;
    }
    if (!row->widget) return;
    // The range test guards the array; a kind outside 0 to 2 gets no style and ends up with the
    // header colour.
    const CreditStyle* style = kind >= 0 && kind < kStyleCount ? &m_styles[kind] : nullptr;
    if (style && !style->font.empty()) {
        row->widget->GetTextBlock().SetFont(style->font);
        row->widget->SetFontScale(style->scale);
        row->widget->SetTextColor(style->colour[0], style->colour[1], style->colour[2], style->colour[3]);
        return;
    }
    const float* colour = kind == kKindDefault ? kLineColour : kHeaderColour;
    row->widget->SetTextColor(colour[0], colour[1], colour[2], colour[3]);
}

bool CreditState::Tick(float dt) {
    UIState::Tick(dt);
    // The base state has already ticked at this point; only the roll stands still.
    if (HasScreenshotTool()) return true;
    for (size_t i = 0; i < m_rows.size(); ++i) {
        CreditRow& row = *m_rows[i];
        row.counter.Advance(dt);
        if (row.counter.m_remaining < 0.0f) {
            // Tested before AssignLine, which may deal the last line to this same row again;
            // clearing the pointer afterwards would lose that new mark. OnCreditsFinished can
            // still read the row through GetLastLineRow.
            if (&row == m_lastLineRow) {
                OnCreditsFinished();
                m_lastLineRow = nullptr;
            }
            row.counter.Restart();
            AssignLine(static_cast<int32_t>(i));
        }
        // Placed after a possible restart, so a recycled row moves to the bottom in the same tick
        // as it takes its new text.
        PlaceRow(row);
    }
    return true;
}

void CreditState::PlaceRow(CreditRow& row) const {
    if (!row.widget) return;
    const float progress = row.counter.GetProgress();
    // With a start of 1, an end of -0.05 and progress 0.5, y is 1 + 0.5 * -1.05 = 0.475. The x
    // position stays as it was.
    const float y = m_startPosition + progress * (m_endPosition - m_startPosition);
    row.widget->SetScreenPos(math::Vec2(row.widget->GetPos().x, y));
}

}  // namespace gameflow
