#pragma once
// gameflow::Achievements: the achievement stores with their screens. Each frame Tick runs
// the play timers (one second at a time) and shows the next queued award pop-up; on
// request OpenListPanel opens a list of every listed achievement with its level and its
// progress toward the counter goals of its triggers. The framework's achievements screen
// reads the same progress through FillEntryRecord.
//
// Panels come from ".ui" files through the popup manager; their texts are string keys,
// made from the record's "Header" and "Body" keys and a level suffix ("_2" from level 2 up).
// The list panel holds either a scroll list whose items are the records, or numbered rows
// ("achievement_header01", ...) paged with two scroll buttons.
//
// Most operations are virtual with the base behaviour described here, so that a game
// changes the panels by overriding them. Main thread only.
//
// Files: achievements.cpp (frame, award pop-up queue), achievement_popup.cpp (award
// pop-up), achievement_list.cpp (list panel), achievement_progress.cpp (progress texts,
// levels and the entry record).

#include <array>
#include <cstdint>
#include <string>
#include <vector>

#include "engine/core/containers/notify_event.h"
#include "engine/gameflow/achievements/achievement_store.h"
#include "engine/ui/widget/widget.h"

namespace ui {
class UIScrollList;
}

namespace gameflow {

class UIPopup;
class UIPopupManager;

class Achievements : public AchievementStore {
public:
    static constexpr const char* kAwardPopupFile = "ui/achievement.ui";
    static constexpr const char* kListPanelFile = "ui/show_achievement.ui";
    static constexpr const char* kCloseWidget = "achievement_close";
    static constexpr const char* kScrollUpWidget = "achievement_scrollup";
    static constexpr const char* kScrollDownWidget = "achievement_scrolldown";
    static constexpr const char* kServiceWidget = "google_play_achievement";

    // The widgets of one list row, by role. Numbered rows have the first four only.
    enum RowWidget : int32_t {
        kRowHeader = 0,
        kRowBody,
        kRowProgress,
        kRowIcon,
        kRowReward,
        kRowRewardIcon,
        kRowRewardAmount,
        kRowRewardClaim,
        kRowFb,
        kRowTweet,
        kRowWidgetCount
    };
    static constexpr int32_t kRowFormatCount = kRowIcon + 1;

    // One row of the list panel and the record it shows (null for an empty row).
    struct ListRow {
        std::array<ui::UIWidget*, kRowWidgetCount> widgets{};
        AchievementInfo* record = nullptr;
        ui::UIWidget* Get(RowWidget role) const { return widgets[role]; }
    };

    // What the framework's achievements screen shows of one achievement. The caller sets
    // name and the start value of highestLevel.
    struct EntryRecord {
        std::string name;
        AchievementInfo* record = nullptr;
        int32_t total = 0;          // the counters toward the goals, each counted once
        int32_t goal = 0;           // the largest goal
        int32_t level = 0;          // awarded level
        int32_t highestLevel = 0;   // raised to the highest trigger level
        int32_t remaining = 0;      // to the nearest unreached goal; 0 when none
        std::string progressText;
        std::string levelSuffix;
        std::string nextLevelSuffix;  // only when one step is left before the next level
    };

    // Null managers and tables mean the process-wide ones, reached on first use.
    explicit Achievements(UIPopupManager* popups = nullptr, AchievementData* data = nullptr,
                          AchievementTriggerData* triggers = nullptr);
    ~Achievements() override;

    // ---- Frame and award pop-ups (achievements.cpp) -------------------------------------
    // step in seconds: makes the award pop-up on the first call with pop-ups on, advances
    // the current profile's active timers once per whole second (at most one per call, the
    // rest carried) and shows the next pop-up unless paused or unable.
    virtual void Tick(float step);
    // The highest-Priority queued award, once the award pop-up is neither open nor about
    // to open: plays its sound, fills and opens the pop-up and fires the pop-up event.
    virtual void ShowNextPopup();

    // ---- Progress and levels (achievement_progress.cpp) ---------------------------------
    // The progress texts of the record's triggers' counter goals; fraction receives 0..1,
    // or -1 without goals.
    virtual void FormatProgress(std::string& out, const AchievementInfo* record, float* fraction);
    virtual void GetProgressText(std::string& out, const AchievementInfo* record);
    // "value/goal " with the value clamped into 0..goal; empty for a goal below 1. trigger
    // is null and perTrigger false for the combined text.
    virtual void FormatProgressText(std::string& out, const AchievementInfo* record,
                                    const AchievementTriggerInfo* trigger, int32_t value, int32_t goal,
                                    bool perTrigger);
    // The awarded level (0 when not awarded) and, when asked, its suffix.
    virtual int32_t GetAwardLevel(const AchievementInfo* record, std::string* suffix);
    // Empty below level 2, else "_<level>".
    virtual void GetLevelSuffix(std::string& out, int32_t level);

    // ---- Award pop-up (achievement_popup.cpp) -------------------------------------------
    // Without the popup, award pop-ups are switched off.
    virtual void CreateAwardPopup();

    // ---- List panel layout queries (achievement_list.cpp) -------------------------------
    // printf formats of the numbered rows' widgets (header, body, progress, icon), row
    // numbers from 1.
    virtual std::string GetRowFormat(RowWidget role) const;
    // The names of a scroll-list item's widgets.
    virtual std::string GetItemWidgetName(RowWidget role) const;
    virtual std::string GetListPanelFile() const { return kListPanelFile; }
    virtual void OnListOpened() {}
    virtual bool ListPopupStartsImmediately() const { return true; }
    virtual int32_t GetScrollStep() const { return 1; }
    // Numbered rows are found by their icon instead of their header.
    virtual bool RowsKeyedByIcon() const { return false; }
    // One text for all goals instead of one per goal.
    virtual bool CombinedProgress() const { return false; }
    virtual bool AddsOneToGoal(const AchievementInfo* record) const { return false; }
    virtual std::string GetListName() const { return "scrolllist"; }
    virtual void FillListRows();
    virtual bool LockedIconWhenUnawarded() const { return false; }
    virtual bool LockedBodyWhenUnawarded() const { return false; }
    virtual bool ClampProgress() const { return true; }

    // ---- Award pop-up (achievement_popup.cpp) -------------------------------------------
    virtual void FillAwardPopup(const AchievementInfo* record);
    virtual void ShowAwardPopup();

    // ---- List panel (achievement_list.cpp) ----------------------------------------------
    // Unless hidden and not yet awarded; false for no record.
    virtual bool IsListed(const AchievementInfo* record) const;
    virtual void OnFbClick(const AchievementInfo* record) {}
    virtual void OnTweetClick(const AchievementInfo* record) {}
    virtual void FillListEntry(ListRow& row, AchievementInfo* record);
    virtual void OnListItemDeselected() {}

    // Opens the list panel (made on the first call), filled afresh.
    void OpenListPanel();
    // Fills the entry for entry.name; false for an empty name or one without record.
    bool FillEntryRecord(EntryRecord& entry);

    // ---- Access -------------------------------------------------------------------------
    num::NotifyEvent<AchievementInfo>& PopupEvent() { return m_popupEvent; }
    UIPopup* GetAwardPopup() const;
    UIPopup* GetListPopup() const;
    ui::UIScrollList* GetScrollList() const { return m_scrollList; }
    const std::vector<ListRow>& GetListRows() const { return m_rows; }
    int32_t GetFirstShown() const { return m_firstShown; }
    float GetTimerAccumulator() const { return m_timerAccumulator; }

protected:
    UIPopupManager& Popups() const;
    // The listed records in load order.
    std::vector<AchievementInfo*> ListedRecords() const;
    // Applies the dialog and back-closable flags to a created popup.
    void MakeDialog(UIPopup& popup) const;

private:
    void AdvanceTimers();
    // The list popup's one-time set-up; false when it or its panel is missing.
    bool CreateListPopup();
    void FindNumberedRows(ui::UIWidget& panel);
    void FillScrollList();
    void ScrollRows(int32_t direction);
    void BindShareButtons(const ListRow& row);
    // The record of the scroll-list item holding the widget; null outside the list.
    AchievementInfo* ItemRecordOf(const ui::UIWidget* widget) const;
    // For an "Icon" of the form base[alt1|alt2]: base + suffix + the second alternative
    // when awarded, the first when not (each only when present). False for other icons.
    static bool AlternativeIcon(const AchievementInfo& record, const std::string& suffix, bool awarded,
                                std::string& image);

    static bool OnFillItem(ui::UIScrollList* list, ui::UIWidget* widget, uintptr_t key, uintptr_t user);
    static bool OnItemReleased(ui::UIScrollList* list, ui::UIWidget* widget, uintptr_t key, uintptr_t user);
    static bool OnScrollUp(void* self, int32_t eventId, ui::UIWidget* widget);
    static bool OnScrollDown(void* self, int32_t eventId, ui::UIWidget* widget);
    static bool OnServiceClick(void* self, int32_t eventId, ui::UIWidget* widget);
    static bool OnFbClicked(void* self, int32_t eventId, ui::UIWidget* widget);
    static bool OnTweetClicked(void* self, int32_t eventId, ui::UIWidget* widget);

    UIPopupManager* m_popups;
    num::NotifyEvent<AchievementInfo> m_popupEvent;
    float m_timerAccumulator = 0.0f;  // seconds not yet counted by the timers
    // The popups are kept by name: the popup manager owns them and may drop them.
    std::string m_awardPopupName;
    std::string m_listPopupName;
    ui::UIWidget* m_scrollUp = nullptr;
    ui::UIWidget* m_scrollDown = nullptr;
    int32_t m_firstShown = 0;
    ui::UIScrollList* m_scrollList = nullptr;
    std::vector<ListRow> m_rows;    // numbered rows
    EntryRecord* m_entry = nullptr;  // filled by FormatProgress while set
};

}  // namespace gameflow
