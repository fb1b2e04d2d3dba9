#pragma once
// gameflow::UIGameLink: shows the more-games entries (game_link_data.h) in the game's UI.
//
// Every panel that loads passes through PanelLoaded: the entries whose ParentUI names the
// panel fill their image and text widgets there (and a stream widget "trailers" with their
// clips); with no entries at all, the panel's widgets tagged "upsell" are hidden. A click on
// an entry opens it: an entry with a UIFile as a popup of its own (a scroll list
// "scrolllist" of its children, a trailer stream "trailers" with the arrows "trailer_left"
// and "trailer_right", a screenshot list), any other by opening its address in the web
// browser; only plain http and https addresses are ever handed on.
//
// The music stops while a popup entry opened by name is up (when some entry has trailers)
// and resumes when the last such popup has closed. One process-wide object; main thread only.

#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include "engine/web/gamelinks/game_link_info.h"

namespace ui {
class UIManager;
class UIScrollList;
class UIStreamWidget;
class UIWidget;
}  // namespace ui

namespace gameflow {

class GameLinkData;
class UIPopup;
class UIPopupManager;

class UIGameLink {
public:
    static constexpr const char* kListName = "scrolllist";
    static constexpr const char* kStreamName = "trailers";
    static constexpr const char* kLeftArrow = "trailer_left";
    static constexpr const char* kRightArrow = "trailer_right";
    static constexpr const char* kScreenshotImage = "screenshot_image";
    static constexpr const char* kScreenshotClose = "exit_btn";
    static constexpr const char* kUpsellTag = "upsell";
    static constexpr const char* kTrailerWidget = "trailer";
    static constexpr const char* kLinkButton = "link_btn";

    // Opens an address in the web browser; the default asks the window handler.
    using UrlOpener = std::function<void(const std::string& address)>;

    // The process's object over the process's link table, popups and UI.
    static UIGameLink& Instance();

    // Null arguments stand for the process's link table and popup manager.
    explicit UIGameLink(GameLinkData* data = nullptr, UIPopupManager* popups = nullptr);
    virtual ~UIGameLink();
    UIGameLink(const UIGameLink&) = delete;
    UIGameLink& operator=(const UIGameLink&) = delete;

    // Creates the entries' popups ("ui/" + UIFile + ".ui", and their screenshot popups) and
    // follows the popups that close (ui_game_links.cpp).
    virtual void LoadPanels();
    // Opens the entry of that name (case ignored); nothing for an empty or unknown name.
    virtual void OpenByName(const std::string& name);
    virtual void OnEntryClick(ui::UIWidget* widget);
    virtual void OnTrailerClick(ui::UIStreamWidget* stream);
    // "clip_started" highlights the playing entry's widget in its popup, "clip_ended" takes
    // the highlight off.
    virtual void OnTrailerClip(int32_t eventId, ui::UIStreamWidget* stream);
    virtual void OnLinkButton();
    virtual void PreviousTrailer(ui::UIWidget* widget);
    virtual void NextTrailer(ui::UIWidget* widget);
    virtual void OnScreenshotClick(ui::UIScrollList* list);
    virtual void SetFlag(bool on) { m_flag = on; }
    virtual bool GetFlag() const { return m_flag; }
    // A valid entry: its popup, or its trailer popup, or its address in the web browser.
    virtual void OpenEntry(GameLinkInfo* entry);
    virtual void PlayTrailerInPopup(GameLinkInfo* entry);
    // Into a panel's scroll list "scrolllist" when it has one, else into its widgets.
    virtual void AttachEntry(ui::UIWidget* panel, GameLinkInfo* entry);
    virtual void FillEntryWidget(ui::UIWidget* widget, GameLinkInfo* entry);
    // The entry's clips join the stream (after emptying it, with clear).
    virtual void SetupTrailer(ui::UIStreamWidget* stream, GameLinkInfo* entry, bool clear);

    // The UI manager's hook for every panel it loads.
    void PanelLoaded(ui::UIWidget& panel);
    // The popup manager's popup-closed notification.
    void OnPopupClosed(UIPopup* popup);
    void FillListItem(ui::UIScrollList* list, ui::UIWidget* item, GameLinkInfo* entry);
    // The screenshot item `index` (from 0) shows "<base name><index + 1, two digits>".
    void FillScreenshotItem(ui::UIScrollList* list, ui::UIWidget* item, int32_t index);

    void SetUrlOpener(UrlOpener opener) { m_opener = std::move(opener); }
    // The popup that plays a single trailer; this game sets none.
    void SetTrailerPopup(UIPopup* popup) { m_trailerPopup = popup; }
    void SetReopenParent(bool on) { m_reopenParent = on; }
    const std::vector<GameLinkInfo*>& GetOpenEntries() const { return m_openEntries; }
    bool IsMusicStopped() const { return m_musicStopped; }
    bool HasTrailers() const;
    GameLinkData& GetData();

    // "http://" or "https://" (any case) followed by something: the only addresses opened.
    static bool IsWebAddress(const std::string& address);

private:
    UIPopupManager& Popups();
    void OpenAddress(const std::string& address);
    // The stream's current clip's entry, or null.
    static GameLinkInfo* CurrentClipEntry(const ui::UIStreamWidget* stream);
    void StepTrailer(ui::UIWidget* widget, int32_t step);
    void FillScreenshotList(ui::UIScrollList* list, GameLinkInfo* entry);

    static bool OnEntryReleased(void* self, int32_t eventId, ui::UIWidget* widget);
    static bool OnTrailerReleased(void* self, int32_t eventId, ui::UIWidget* widget);
    static bool OnTrailerClipEvent(void* self, int32_t eventId, ui::UIWidget* widget);
    static bool OnLinkReleased(void* self, int32_t eventId, ui::UIWidget* widget);
    static bool OnLeftReleased(void* self, int32_t eventId, ui::UIWidget* widget);
    static bool OnRightReleased(void* self, int32_t eventId, ui::UIWidget* widget);
    static bool OnScreenshotReleased(void* self, int32_t eventId, ui::UIWidget* widget);
    static bool OnListItem(ui::UIScrollList* list, ui::UIWidget* widget, uintptr_t key, uintptr_t user);
    static bool OnScreenshotItem(ui::UIScrollList* list, ui::UIWidget* widget, uintptr_t key, uintptr_t user);
    static void OnPopupClosedEvent(UIPopup* popup, void* self, uint32_t);

    GameLinkData* m_data;
    UIPopupManager* m_popups;
    UrlOpener m_opener;
    UIPopup* m_trailerPopup = nullptr;
    GameLinkInfo* m_pendingEntry = nullptr;
    std::vector<GameLinkInfo*> m_openEntries;  // last on top; the entries belong to the table
    bool m_busy = false;
    bool m_reopenParent = false;
    bool m_musicStopped = false;
    bool m_flag = false;
    bool m_subscribed = false;
};

}  // namespace gameflow
