#pragma once
// gameflow::CreditState: the credits screen. A UI state over "ui/credits.ui" that rolls an
// endless list of credit lines up the screen. The lines come from a Lua file the game names
// (globals CREDITS, FONTS, AUDIO); the panel's rows "Credits0", "Credits1", ... are
// recycled: each crosses the screen from bottom to top in GetLineDuration seconds and then
// takes the next line, wrapping to the first after the last. A line beginning with "#" is
// a big header, one beginning with "*" a small header (the mark is not shown); a trailing
// "[tag]" limits a line to builds that pass the version test of the tag. Entering can play
// a sting and select a music set, which then starts when the sting ends.
//
// The game derives its own state, giving the file and what the return widget does
// (OnReturn). Files: credit_state.cpp (entering, the roll), credit_state_data.cpp (the
// credits file and the row styles). Main thread only.

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "engine/core/math/counter.h"
#include "engine/gameflow/flow/ui_state.h"

namespace gameflow {

class CreditState : public UIState {
public:
    static constexpr const char* kPanelFile = "ui/credits.ui";
    // Line kinds, which are also the indexes of the styles.
    static constexpr int32_t kKindDefault = 0;
    static constexpr int32_t kKindSmallHeader = 1;
    static constexpr int32_t kKindBigHeader = 2;
    static constexpr int32_t kStyleCount = 3;

    struct CreditRow {
        ui::UIWidget* widget = nullptr;  // owned by the panel
        math::Counter counter;           // one crossing of the screen
    };
    // The look of one line kind; in use only when the font name is not empty.
    struct CreditStyle {
        std::string font;
        float scale = 1.0f;
        float colour[4] = {1.0f, 1.0f, 1.0f, 1.0f};  // r, g, b, a
    };
    struct CreditLine {
        std::string text;         // without the header mark and the tag
        std::u16string expanded;  // the credit tag's text; empty when the line has none
        int32_t kind = kKindDefault;
    };

    // The camera is not owned (null: the game-flow manager's). The credits file is read on
    // entering.
    CreditState(camera::AbstractCamera* camera, const std::string& creditsFile);
    ~CreditState() override;

    // Finds the rows on the first entry, loads the file (again, by default), plays the sting
    // and selects the music, and starts the roll from the first line. True.
    bool OnEnter() override;
    // Leaves the state; the next entry starts from the first line again. True.
    bool OnExit() override;
    // Moves every row up; a row that has left the top takes the next line. Nothing moves
    // while the screenshot tool is open. dt in seconds.
    bool Tick(float dt) override;
    std::string GetTypeName() const override { return "credit_state"; }

    // ---- Virtual operations of the credits screen ----------------------------------------

    // Applies the style of the line kind to the row's widget: font, scale and colour when
    // the style is in use, else only the colour (light yellow for headers, white otherwise).
    virtual void FormatEntry(CreditRow* row, int32_t kind);
    // The return widget was clicked (event "lmb_release"). Nothing here; the game leaves.
    virtual void OnReturn(int32_t eventId, ui::UIWidget* widget) {}
    virtual std::string GetReturnWidgetName() const { return "ReturnWidget"; }
    virtual std::string GetTimePlayedWidgetName() const { return "TimePlayed"; }
    virtual std::string GetTimePlayedText() const { return "00:00"; }
    // Seconds a row takes to cross the screen.
    virtual float GetLineDuration() const { return 7.0f; }
    // Reads the credits file on every entry, not only when no lines are held.
    virtual bool ReloadOnEnter() const { return true; }
    // Finds the return, time-played and row widgets in the first panel (first entry only).
    virtual void InitUI();
    // Reads the credits file. False (logged) when it cannot be run; the lines are then empty.
    virtual bool LoadData();
    // Spreads the rows over the screen and deals them the first lines.
    virtual void ResetScroll();
    // The last line has been dealt to a row.
    virtual void OnLastLineAssigned() {}
    // The row holding the last line has left the screen.
    virtual void OnCreditsFinished() {}

    // ---- State -----------------------------------------------------------------------------

    const std::vector<std::unique_ptr<CreditRow>>& GetRows() const { return m_rows; }
    const std::vector<CreditLine>& GetLines() const { return m_lines; }
    const CreditStyle& GetStyle(int32_t kind) const { return m_styles[kind]; }
    ui::UIWidget* GetReturnWidget() const { return m_returnWidget; }
    ui::UIWidget* GetTimePlayedWidget() const { return m_timePlayedWidget; }
    // The index of the line the next recycled row receives.
    int32_t GetNextLine() const { return m_nextLine; }
    const CreditRow* GetLastLineRow() const { return m_lastLineRow; }
    // Minus the largest row height: the y at which a row has left the top.
    float GetEndPosition() const { return m_endPosition; }
    // The y at which a row enters from below.
    float GetStartPosition() const { return m_startPosition; }
    const std::string& GetStingName() const { return m_stingName; }
    const std::string& GetMusicName() const { return m_musicName; }
    const std::string& GetCreditsFile() const { return m_creditsFile; }

protected:
    // Shows the next line on the row and moves on; nothing for an index outside the rows, a
    // row without a widget, or when no line is left to deal.
    void AssignLine(int32_t rowIndex);

private:
    static bool OnReturnEvent(void* userData, int32_t eventId, ui::UIWidget* widget);
    // Parses one element of CREDITS; false when the line is left out.
    static bool ParseLine(const std::string& element, CreditLine& line);
    void PlayAudio();
    // The row's widget follows its counter's progress from the start to the end position.
    void PlaceRow(CreditRow& row) const;

    std::vector<std::unique_ptr<CreditRow>> m_rows;
    ui::UIWidget* m_returnWidget = nullptr;
    ui::UIWidget* m_timePlayedWidget = nullptr;
    float m_endPosition = 0.0f;
    float m_startPosition = 1.0f;
    CreditStyle m_styles[kStyleCount];
    std::vector<CreditLine> m_lines;
    int32_t m_nextLine = 0;
    CreditRow* m_lastLineRow = nullptr;
    bool m_firstEntry = true;
    std::string m_stingName;
    std::string m_musicName;
    std::string m_creditsFile;
};

}  // namespace gameflow
