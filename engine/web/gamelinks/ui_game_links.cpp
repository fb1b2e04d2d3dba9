// The two steps whose reports name "ui_game_links": building the tree of the more-games
// entries with its check of what can be shown, and making the entries' popups.

#include <algorithm>
#include <deque>
#include <set>
#include <string>

#include "engine/core/log/logger.h"
#include "engine/gameflow/popup/ui_popup.h"
#include "engine/gameflow/popup/ui_popup_manager.h"
#include "engine/web/gamelinks/game_link_data.h"
#include "engine/web/gamelinks/ui_game_link.h"

namespace gameflow {

namespace {

constexpr const char* kDebug = "[game links debug] ";

// Names the first reason that fits, so the order of the tests matters: an entry with neither
// children nor URL gets the first message even when its parent is missing too. It must run after
// validity has settled, because the third message blames the children for what the climb did not
// reach.
void ReportInvalid(const GameLinkData& data, const GameLinkInfo& entry) {
    if (entry.Children.empty() && !entry.HasUrl()) {
        LOG_WARNING << kDebug << entry.Name << " entry will not show because it doesnt have any children or URL";
    } else if (!entry.Parent.empty() && !data.FindEntry(entry.Parent)) {
        LOG_ERROR << kDebug << entry.Name << " entry will not show because cannot find parent entry "
                  << entry.Parent;
    } else if (!entry.Parent.empty() || !entry.ParentUI.empty()) {
        LOG_WARNING << kDebug << entry.Name << " entry will not show because all its children are invalid";
    } else {
        LOG_WARNING << kDebug << entry.Name
                    << " have neither Parent nor ParentUI and will be disabled unless assigned in the code. Is "
                       "this intentional?";
    }
}

}  // namespace

// Works in three passes: the first links entries to the parents it can find and marks those with a
// URL, the second carries validity upwards through a queue, the third reports what stayed invalid.
// For example, A has a URL and parent B, while B has only a UIFile and parent C: A makes B valid
// and queues it, then B makes C valid.
void GameLinkData::AddChildren() {
    const std::vector<GameLinkInfo*> entries = GetEntries();
    std::deque<GameLinkInfo*> queue;
    std::set<GameLinkInfo*> queued;  // in the queue now
    std::set<GameLinkInfo*> seen;    // queued at some time
    const auto enqueue = [&](GameLinkInfo* entry) {
        queue.push_back(entry);
        queued.insert(entry);
        seen.insert(entry);
    };
    for (GameLinkInfo* entry : entries) {
        if (!entry->Parent.empty()) {
            GameLinkInfo* parent = FindEntry(entry->Parent);
            // An entry whose parent is not found joins no Children list and is not queued.
            if (!parent) continue;
            entry->Valid = entry->HasUrl();
            auto& children = parent->Children;
            // The search keeps a repeated call from listing the same child twice.
            if (std::find(children.begin(), children.end(), entry) == children.end()) children.push_back(entry);
            // An entry with a UIFile but no URL waits: it is queued only when one of its children
            // is handled.
            if (entry->HasUrl() || entry->UIFile.empty()) enqueue(entry);
        } else if (!entry->ParentUI.empty() && entry->HasUrl()) {
            entry->Valid = true;
        }
    }
    // Validity climbs from the entries with addresses to their parents. A parent goes round
    // again when a later child makes it valid; it never goes round otherwise, so a loop of
    // parents ends.
    while (!queue.empty()) {
        GameLinkInfo* entry = queue.front();
        queue.pop_front();
        // The set must match the deque, or a later child that makes this entry valid could not
        // queue it again.
        queued.erase(entry);
        GameLinkInfo* parent = FindEntry(entry->Parent);
        if (parent) {
            bool madeValid = false;
            if (entry->Valid && (!entry->UIFile.empty() || entry->HasUrl()) && !parent->Valid) {
                parent->Valid = true;
                madeValid = true;
            }
            // A parent still waiting needs no second place, as its turn will read the new Valid
            // flag. An unseen one is queued even while invalid, so that its children get sorted.
            if (!queued.count(parent) && (madeValid || !seen.count(parent))) enqueue(parent);
        }
        // Linking ended with the first loop, so the list is complete here; equal Index values keep
        // the order of linking.
        std::stable_sort(entry->Children.begin(), entry->Children.end(),
                         [](const GameLinkInfo* a, const GameLinkInfo* b) { return a->Index < b->Index; });
    }
    for (const GameLinkInfo* entry : entries) {
        if (!entry->Valid) ReportInvalid(*this, *entry);
    }
}

// Makes popups for entries whether or not they are valid; one that cannot be made is logged and
// the loop goes on.
void UIGameLink::LoadPanels() {
    UIPopupManager& popups = Popups();
    for (GameLinkInfo* entry : GetData().GetEntries()) {
        if (!entry->UIFile.empty()) {
            const std::string path = std::string(GameLinkFolders::kPanelFolder) + entry->UIFile + ".ui";
            UIPopup* popup = popups.CreatePopup(path, entry->CloseBtn);
            if (!popup || !popup->GetPanel()) {
                LOG_ERROR << path << " file for " << entry->Name << " entry doesn't exist and will be ignored!";
            }
        }
        // A screenshot popup the manager already finds by name is not created again, so entries
        // can share one.
        if (!entry->ScreenshotPopup.empty() && !popups.FindPopup(entry->ScreenshotPopup)) {
            const std::string path = std::string(GameLinkFolders::kPanelFolder) + entry->ScreenshotPopup + ".ui";
            UIPopup* popup = popups.CreatePopup(path, UIGameLink::kScreenshotClose);
            if (!popup || !popup->GetPanel()) {
                LOG_ERROR << path << " screenshot popup for " << entry->Name << " entry doesn't exist!";
            }
        }
    }
    // The flag keeps a second call from subscribing again.
    if (!m_subscribed) {
        popups.GetEvent(UIPopupManager::kClosed).Subscribe(this, &OnPopupClosedEvent);
        m_subscribed = true;
    }
}

}  // namespace gameflow
