/*
 * Turns link-table entries into widgets and popups and reacts to clicks on them. PanelLoaded and
 * OpenEntry both pass entries to AttachEntry, which leaves the entry pointer in a list key or in a
 * widget's user data; the static callbacks at the end lead from there back to OpenEntry. OpenEntry
 * pushes each popup entry on m_openEntries, and OnPopupClosed pops it, reopens the parent when
 * that is switched on and resumes the music once the stack is empty. The entries belong to the
 * table, so it must outlive the widgets that hold their pointers.
 */
#include "engine/web/gamelinks/ui_game_link.h"

#include <strings.h>

#include <algorithm>
#include <cstdio>

#include "engine/audio/manager/audio_manager.h"
#include "engine/core/log/logger.h"
#include "engine/core/strings/string_util.h"
#include "engine/gameflow/popup/ui_popup.h"
#include "engine/gameflow/popup/ui_popup_manager.h"
#include "engine/graphics/window/window_handler.h"
#include "engine/ui/scroll/ui_scroll_list.h"
#include "engine/ui/video/ui_stream_widget.h"
#include "engine/ui/widget/widget.h"
#include "engine/ui/widget/widget_names.h"
#include "engine/web/gamelinks/game_link_data.h"

namespace gameflow {

namespace {

constexpr int32_t kScreenshotStates = 3;

ui::UIScrollList* FindList(ui::UIWidget* widget, const std::string& name) {
    return widget ? static_cast<ui::UIScrollList*>(widget->FindOfKind(name, ui::kKindScrollList)) : nullptr;
}

ui::UIStreamWidget* FindStream(ui::UIWidget* widget, const std::string& name) {
    return widget ? static_cast<ui::UIStreamWidget*>(widget->FindOfKind(name, ui::kKindStream)) : nullptr;
}

ui::UIWidget* FindNamed(ui::UIWidget* widget, const std::string& name) {
    return widget && !name.empty() ? widget->FindChild(name) : nullptr;
}

// Absent widgets are skipped here, so callers can pass the result of a look-up straight in. self
// comes back as the first argument of the static callbacks.
void Handle(ui::UIWidget* widget, int32_t eventId, ui::UIWidget::EventCallback callback, void* self) {
    if (!widget) return;
    ui::UIWidget::EventHandler handler;
    handler.callback = callback;
    handler.userData = self;
    widget->SetEventHandler(eventId, handler);
}

}  // namespace

UIGameLink& UIGameLink::Instance() {
    static UIGameLink link;
    return link;
}

// The popup manager is made first, so that it outlives this object at exit.
UIGameLink::UIGameLink(GameLinkData* data, UIPopupManager* popups)
    : m_data(data), m_popups(popups ? popups : &UIPopupManager::Instance()) {}

// Takes the close callback off the popup manager, which would otherwise keep a pointer to a
// destroyed object.
UIGameLink::~UIGameLink() {
    if (m_subscribed) m_popups->GetEvent(UIPopupManager::kClosed).Unsubscribe(this);
}

GameLinkData& UIGameLink::GetData() {
    if (!m_data) m_data = &GameLinkData::Instance();
    return *m_data;
}

UIPopupManager& UIGameLink::Popups() { return *m_popups; }

// Does not fetch the table itself: on an object made without one, the answer is false until
// GetData has run.
bool UIGameLink::HasTrailers() const { return m_data && m_data->HasTrailers(); }

bool UIGameLink::IsWebAddress(const std::string& address) {
    const std::string lower = util::ToLower(address);
    for (const char* scheme : {"http://", "https://"}) {
        const std::string prefix = scheme;
        if (lower.size() > prefix.size() && lower.compare(0, prefix.size(), prefix) == 0) return true;
    }
    return false;
}

// An address from the data, or from a pack, is only ever a web page: anything else (a
// program, a file, another scheme) would be started by the desktop.
void UIGameLink::OpenAddress(const std::string& address) {
    if (!IsWebAddress(address)) {
        LOG_ERROR << "Refused to open a more-games address that is not an http or https address: \"" << address
                  << "\"";
        return;
    }
    if (m_opener) {
        m_opener(address);
    } else if (graphics::WindowHandler* window = graphics::WindowHandler::Instance()) {
        window->OpenURL(address);
    }
}

// ---- Opening entries ----

void UIGameLink::OpenByName(const std::string& name) {
    if (name.empty()) return;
    // The stack depth tells whether OpenEntry put up a popup; an unknown name, an invalid entry, a
    // failed start or an opened address leaves it unchanged.
    const size_t before = m_openEntries.size();
    OpenEntry(GetData().FindEntry(name));
    // The music makes way for the trailers only while a popup is up: an entry that only
    // opened the browser leaves it playing, since no closing popup would bring it back.
    if (m_openEntries.size() > before && HasTrailers() && !m_musicStopped) {
        audio::AudioManager::Instance().StopMusic();
        m_musicStopped = true;
    }
}

// Sets up the popup in a fixed order: start it, empty what an earlier opening left, wire the
// handlers, attach the children, then judge the stream by the clips they brought. Nothing goes on
// the stack until the popup and its panel are found, so a failure leaves the stack as it was.
void UIGameLink::OpenEntry(GameLinkInfo* entry) {
    if (!entry) return;
    if (!entry->Valid) {
        LOG_ERROR << "Attempt to show an invalid entry!";
        return;
    }
    if (entry->UIFile.empty()) {
        // m_busy is set while OnLinkButton runs, which sends the entry to its address instead of
        // back into the trailer popup it was just shown in.
        if (m_trailerPopup && !m_busy && !entry->Trailer.empty()) {
            PlayTrailerInPopup(entry);
        } else {
            OpenAddress(entry->GetUrl());
        }
        return;
    }
    UIPopup* popup = Popups().StartPopup(entry->UIFile);
    if (!popup) {
        LOG_ERROR << "Cannot start " << entry->UIFile << " popup!";
        return;
    }
    ui::UIWidget* panel = popup->GetPanel();
    if (!panel) {
        LOG_ERROR << "Cannot find " << entry->UIFile << " panel!";
        return;
    }
    if (ui::UIScrollList* list = FindList(panel, kListName)) {
        list->ClearItems();
        list->SetItemCallback(ui::UIScrollList::kItemFill, &OnListItem, reinterpret_cast<uintptr_t>(this));
    }
    ui::UIStreamWidget* stream = FindStream(panel, kStreamName);
    if (stream) {
        // Clips from an earlier opening would otherwise stay beside the new ones, as
        // FillEntryWidget adds the children's without clearing.
        stream->ClearStreams();
        stream->SetRandom(true);
        Handle(stream, ui::kEventLmbRelease, &OnTrailerReleased, this);
        Handle(stream, ui::kEventClipStarted, &OnTrailerClipEvent, this);
        Handle(stream, ui::kEventClipEnded, &OnTrailerClipEvent, this);
    }
    ui::UIWidget* left = panel->FindChild(kLeftArrow);
    ui::UIWidget* right = panel->FindChild(kRightArrow);
    Handle(left, ui::kEventLmbRelease, &OnLeftReleased, this);
    Handle(right, ui::kEventLmbRelease, &OnRightReleased, this);
    for (GameLinkInfo* child : entry->Children) AttachEntry(panel, child);
    // Counted after the children are attached, since that is when their clips are added. No clip
    // hides the stream, one shows it without arrows, two or more show both, which matches
    // StepTrailer's refusal to move with fewer than two.
    const size_t clips = stream ? stream->GetStreams().size() : 0;
    if (stream) stream->SetVisible(clips >= 1);
    for (ui::UIWidget* arrow : {left, right}) {
        if (arrow) arrow->SetVisible(clips >= 2);
    }
    if (ui::UIScrollList* shots = FindList(panel, entry->ScreenshotList)) {
        Handle(shots, ui::kEventLmbRelease, &OnScreenshotReleased, this);
        FillScreenshotList(shots, entry);
    }
    GameLinkInfo* previous = m_openEntries.empty() ? nullptr : m_openEntries.back();
    // Pushed before the previous popup is closed: OnPopupClosed compares the closed name with the
    // top of the stack, so closing the parent finds a differently named child there and leaves
    // both in place for the later return.
    m_openEntries.push_back(entry);
    if (!m_subscribed) {
        Popups().GetEvent(UIPopupManager::kClosed).Subscribe(this, &OnPopupClosedEvent);
        m_subscribed = true;
    }
    if (previous && m_reopenParent) Popups().ClosePopup(previous->UIFile);
}

void UIGameLink::PlayTrailerInPopup(GameLinkInfo* entry) {
    if (!m_trailerPopup || !entry || !entry->Valid || !entry->UIFile.empty() || entry->Trailer.empty()) return;
    // Kept for the link button, whose handler receives no entry.
    m_pendingEntry = entry;
    Popups().StartPopup(m_trailerPopup->GetName());
    if (auto* stream = dynamic_cast<ui::UIStreamWidget*>(m_trailerPopup->GetWidget(kTrailerWidget))) {
        SetupTrailer(stream, entry, true);
    }
    Handle(m_trailerPopup->GetWidget(kLinkButton), ui::kEventLmbRelease, &OnLinkReleased, this);
}

// The entry is copied out and the field cleared before the popup closes, so a repeated click finds
// nothing to do. For an entry without a UIFile, m_busy then makes OpenEntry open the address. The
// old value is put back at the end, so a nested call does not clear the flag early.
void UIGameLink::OnLinkButton() {
    if (!m_pendingEntry) return;
    GameLinkInfo* entry = m_pendingEntry;
    const bool wasBusy = m_busy;
    m_busy = true;
    m_pendingEntry = nullptr;
    if (m_trailerPopup) Popups().ClosePopup(m_trailerPopup->GetName());
    OpenEntry(entry);
    m_busy = wasBusy;
}

// Only the top entry is compared, so closing a popup of another name leaves the stack alone. With
// reopening on and a stack of A, B, closing B pops both and OpenEntry pushes A again; were A left
// in place, it would be on the stack twice.
void UIGameLink::OnPopupClosed(UIPopup* popup) {
    if (m_openEntries.empty() || !popup) return;
    if (SamePopupName(popup->GetName(), m_openEntries.back()->UIFile)) {
        m_openEntries.pop_back();
        if (m_reopenParent && !m_openEntries.empty()) {
            GameLinkInfo* parent = m_openEntries.back();
            m_openEntries.pop_back();
            OpenEntry(parent);
        }
    }
    // Reached with an empty stack only when this close took the last entry off or the parent could
    // not be reopened. Music that is already playing is left as it is.
    if (m_openEntries.empty()) {
        audio::AudioManager& music = audio::AudioManager::Instance();
        if (!music.IsMusicPlaying()) music.ResumeMusic(false);
        m_musicStopped = false;
    }
}

// ---- Entries in panels ----

void UIGameLink::PanelLoaded(ui::UIWidget& panel) {
    GameLinkData& data = GetData();
    if (data.GetRecords().IsEmpty()) {
        std::vector<ui::UIWidget*> upsell;
        panel.FindByTag(upsell, kUpsellTag, nullptr, true);
        for (ui::UIWidget* widget : upsell) widget->SetVisible(false);
        return;
    }
    for (GameLinkInfo* entry : data.GetEntries()) {
        if (strcasecmp(entry->ParentUI.c_str(), panel.GetName().c_str()) == 0) AttachEntry(&panel, entry);
    }
}

void UIGameLink::AttachEntry(ui::UIWidget* panel, GameLinkInfo* entry) {
    if (!panel || !entry) return;
    if (ui::UIScrollList* list = FindList(panel, kListName)) {
        // The pointer itself is the item's key, and OnListItem casts it back to fill the item. The
        // visibility and Valid checks below are not made for list entries.
        list->AddItem(reinterpret_cast<uintptr_t>(entry), -1, nullptr);
        return;
    }
    ui::UIWidget* image = FindNamed(panel, entry->ImageWidgetName);
    ui::UIWidget* text = FindNamed(panel, entry->TextWidgetName);
    // A hidden image settles it: the entry is left out, and an image that an invalid entry has
    // hidden stays hidden for a later entry naming the same widget.
    if (image && !image->IsVisible()) return;
    if (entry->Valid) {
        if (image) image->SetVisible(true);
        FillEntryWidget(panel, entry);
    } else {
        if (image) image->SetVisible(false);
        if (text) text->SetVisible(false);
    }
}

void UIGameLink::FillEntryWidget(ui::UIWidget* widget, GameLinkInfo* entry) {
    if (!widget || !entry) return;
    if (ui::UIWidget* image = FindNamed(widget, entry->ImageWidgetName)) {
        // State 0 is the normal image and state 1 the mouse-over one; an empty name keeps what the
        // widget already has.
        if (!entry->ImageOff.empty()) image->SetStateImage(0, entry->ImageOff);
        if (!entry->ImageOver.empty()) image->SetStateImage(1, entry->ImageOver);
        image->SetUserData(entry, nullptr, false);
        Handle(image, ui::kEventLmbRelease, &OnEntryReleased, this);
    }
    if (ui::UIWidget* text = FindNamed(widget, entry->TextWidgetName)) {
        text->SetVisible(true);
        text->SetText(entry->Text);
    }
    if (entry->Trailer.empty()) return;
    if (ui::UIStreamWidget* stream = FindStream(widget, kStreamName)) {
        // With a trailer popup the trailers play there, one entry at a time.
        if (m_trailerPopup) {
            stream->ClearStreams();
        } else {
            SetupTrailer(stream, entry, false);
        }
    }
}

void UIGameLink::FillListItem(ui::UIScrollList* list, ui::UIWidget* item, GameLinkInfo* entry) {
    if (list && item && entry) FillEntryWidget(item, entry);
}

void UIGameLink::OnEntryClick(ui::UIWidget* widget) {
    if (widget) OpenEntry(static_cast<GameLinkInfo*>(widget->GetUserData()));
}

// ---- Trailers ----

void UIGameLink::SetupTrailer(ui::UIStreamWidget* stream, GameLinkInfo* entry, bool clear) {
    if (!stream || !entry) return;
    if (clear) stream->ClearStreams();
    // Each clip carries its entry as stream data, so CurrentClipEntry can tell whose clip is
    // playing when several entries share the stream.
    for (const std::string& clip : SplitTrailers(entry->Trailer)) stream->AddStream(clip, entry);
}

GameLinkInfo* UIGameLink::CurrentClipEntry(const ui::UIStreamWidget* stream) {
    return stream ? static_cast<GameLinkInfo*>(stream->GetStreamData(stream->GetCurrentIndex())) : nullptr;
}

void UIGameLink::OnTrailerClick(ui::UIStreamWidget* stream) {
    if (GameLinkInfo* entry = CurrentClipEntry(stream)) OpenEntry(entry);
}

void UIGameLink::OnTrailerClip(int32_t eventId, ui::UIStreamWidget* stream) {
    if (eventId != ui::kEventClipStarted && eventId != ui::kEventClipEnded) return;
    // A null stream also gives a null entry, so the return below comes before the stream is used.
    GameLinkInfo* entry = CurrentClipEntry(stream);
    if (!entry) return;
    UIPopup* popup = Popups().FindPopupByPanel(stream->GetRoot());
    if (popup && popup->IsOpen()) {
        popup->SetWidgetHeld(entry->ImageWidgetName, eventId == ui::kEventClipStarted, true);
    }
}

// The stream is looked up from the root of the clicked arrow, so both must sit in the same panel.
void UIGameLink::StepTrailer(ui::UIWidget* widget, int32_t step) {
    ui::UIStreamWidget* stream = widget ? FindStream(widget->GetRoot(), kStreamName) : nullptr;
    if (!stream) return;
    const int32_t count = static_cast<int32_t>(stream->GetStreams().size());
    if (count < 2) return;
    const int32_t current = std::max(stream->GetCurrentIndex(), 0);
    // Adding count keeps the sum from going negative, where % would give a negative result: with 3
    // clips, stepping back from 0 gives (0 - 1 + 3) % 3 = 2, and stepping on from 2 gives 0.
    stream->QueueStream((current + step + count) % count);
}

void UIGameLink::PreviousTrailer(ui::UIWidget* widget) { StepTrailer(widget, -1); }

void UIGameLink::NextTrailer(ui::UIWidget* widget) { StepTrailer(widget, 1); }

// ---- Screenshots ----

void UIGameLink::OnScreenshotClick(ui::UIScrollList* list) {
    GameLinkInfo* entry = list ? static_cast<GameLinkInfo*>(list->GetUserData()) : nullptr;
    if (!entry || entry->ScreenshotPopup.empty()) return;
    if (entry->ScreenshotBaseName.empty()) {
        LOG_ERROR << "No screenshot base name provided for " << entry->Name;
        return;
    }
    if (entry->ScreenshotCount <= 0) {
        LOG_ERROR << "Screenshot count is not set for " << entry->Name;
        return;
    }
    UIPopup* popup = Popups().StartPopup(entry->ScreenshotPopup);
    if (popup && popup->GetPanel()) FillScreenshotList(FindList(popup->GetPanel(), entry->ScreenshotList), entry);
}

void UIGameLink::FillScreenshotList(ui::UIScrollList* list, GameLinkInfo* entry) {
    if (!list) return;
    // Set before the items are added, so that FillScreenshotItem finds the entry however early an
    // item is filled. OnScreenshotClick reads it from here too.
    list->SetUserData(entry, nullptr, false);
    list->SetItemCallback(ui::UIScrollList::kItemFill, &OnScreenshotItem, reinterpret_cast<uintptr_t>(this));
    list->ClearItems();
    // Keys count from 1: the item of key k shows screenshot k.
    for (int32_t i = 0; i < entry->ScreenshotCount; ++i) list->AddItem(static_cast<uintptr_t>(i + 1), -1, nullptr);
}

void UIGameLink::FillScreenshotItem(ui::UIScrollList* list, ui::UIWidget* item, int32_t index) {
    const GameLinkInfo* entry = list ? static_cast<const GameLinkInfo*>(list->GetUserData()) : nullptr;
    ui::UIWidget* image = item ? item->FindChild(kScreenshotImage) : nullptr;
    if (!entry || !image) return;
    char name[512];
    // With the base name "shot", index 0 gives "shot01" and index 11 gives "shot12"; from index 99
    // on the number takes three digits.
    std::snprintf(name, sizeof(name), "%s%02d", entry->ScreenshotBaseName.c_str(), index + 1);
    for (int32_t state = 0; state < kScreenshotStates; ++state) image->SetStateImage(state, name);
}

// ---- Widget and popup callbacks ----

bool UIGameLink::OnEntryReleased(void* self, int32_t, ui::UIWidget* widget) {
    static_cast<UIGameLink*>(self)->OnEntryClick(widget);
    return true;
}

bool UIGameLink::OnTrailerReleased(void* self, int32_t, ui::UIWidget* widget) {
    static_cast<UIGameLink*>(self)->OnTrailerClick(dynamic_cast<ui::UIStreamWidget*>(widget));
    return true;
}

bool UIGameLink::OnTrailerClipEvent(void* self, int32_t eventId, ui::UIWidget* widget) {
    static_cast<UIGameLink*>(self)->OnTrailerClip(eventId, dynamic_cast<ui::UIStreamWidget*>(widget));
    return true;
}

bool UIGameLink::OnLinkReleased(void* self, int32_t, ui::UIWidget*) {
    static_cast<UIGameLink*>(self)->OnLinkButton();
    return true;
}

bool UIGameLink::OnLeftReleased(void* self, int32_t, ui::UIWidget* widget) {
    static_cast<UIGameLink*>(self)->PreviousTrailer(widget);
    return true;
}

bool UIGameLink::OnRightReleased(void* self, int32_t, ui::UIWidget* widget) {
    static_cast<UIGameLink*>(self)->NextTrailer(widget);
    return true;
}

bool UIGameLink::OnScreenshotReleased(void* self, int32_t, ui::UIWidget* widget) {
    static_cast<UIGameLink*>(self)->OnScreenshotClick(dynamic_cast<ui::UIScrollList*>(widget));
    return true;
}

bool UIGameLink::OnListItem(ui::UIScrollList* list, ui::UIWidget* widget, uintptr_t key, uintptr_t user) {
    // key is the entry pointer that AttachEntry passed to AddItem, and user is the object given to
    // SetItemCallback.
    reinterpret_cast<UIGameLink*>(user)->FillListItem(list, widget, reinterpret_cast<GameLinkInfo*>(key));
    return true;
}

bool UIGameLink::OnScreenshotItem(ui::UIScrollList* list, ui::UIWidget* widget, uintptr_t key, uintptr_t user) {
    // Turns the key, counted from 1, into an index from 0: key 1 becomes index 0, which
    // FillScreenshotItem shows as 01.
    reinterpret_cast<UIGameLink*>(user)->FillScreenshotItem(list, widget, static_cast<int32_t>(key) - 1);
    return true;
}

void UIGameLink::OnPopupClosedEvent(UIPopup* popup, void* self, uint32_t) {
    static_cast<UIGameLink*>(self)->OnPopupClosed(popup);
}

}  // namespace gameflow
