#pragma once
// gameflow::CursorRequestList: decides which named cursor is current from the requests of
// their owners (game states, the UI manager). Each entry pairs an owner id with a cursor
// name; later entries win over earlier ones. A forced request (state 2) wins over a plain
// one (state 1); when nobody asks, the default owner's cursor is used.
//
// The application installs one list for the process; without it the request functions at
// the bottom do nothing. Main thread only.

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "engine/core/containers/named_set.h"

namespace gameflow {

class WindowCursor;

struct CursorRequest {
    int32_t ownerId = -1;
    std::string cursorName;
};

class CursorRequestList {
public:
    // The list works on that cursor set (usually WindowCursor::Instance()).
    explicit CursorRequestList(WindowCursor& cursors);
    virtual ~CursorRequestList();
    CursorRequestList(const CursorRequestList&) = delete;
    CursorRequestList& operator=(const CursorRequestList&) = delete;

    // The process's list; null while none is installed. The caller keeps ownership.
    static CursorRequestList* GetInstalled();
    static void Install(CursorRequestList* list);

    // Appends an entry. False when the cursor name is already taken (ignoring case).
    bool AddRequest(int32_t ownerId, const std::string& cursorName);
    void SetDefaultOwner(int32_t ownerId) { m_defaultOwner = ownerId; }
    int32_t GetDefaultOwner() const { return m_defaultOwner; }

    // Marks the owner's first entry as asked for (forced or reselect: state 2, else 1);
    // with reselect the choice is made at once. Owner -1 and an empty list do nothing.
    void SetRequest(int32_t ownerId, bool forced, bool reselect);
    // SetRequest(default owner, forced, reselect).
    void RequestDefault();
    // Chooses among the requests made since the last choice and clears them; does nothing
    // unless some request was made since.
    void Reselect();

    // The request for that cursor name (ignoring case); null when there is none.
    const CursorRequest* FindByCursorName(const std::string& cursorName) const;
    // The entry in effect; -1 before the first choice.
    int32_t GetEffectiveIndex() const { return m_effective; }
    const CursorRequest* GetEffectiveRequest() const;
    size_t GetCount() const { return m_entries.size(); }

protected:
    // Called in this order by every Reselect that chooses. The apply hook replaces the
    // cursor change while the player has chosen the system cursor in the settings.
    virtual void OnPreSelect() {}
    virtual void OnChoose(const CursorRequest& request) { (void)request; }
    virtual void OnApplySystemCursor(const CursorRequest& request) { (void)request; }
    virtual void OnPostSelect() {}

private:
    struct Entry {
        CursorRequest request;
        int32_t state = 0;  // 0 none, 1 asked, 2 forced
    };

    // The entry to make effective from the scanned states.
    int32_t PickEntry(int32_t chosen, int32_t defaultEntry) const;
    void MakeCurrent(const CursorRequest& request);

    WindowCursor& m_cursors;
    std::vector<std::unique_ptr<Entry>> m_entries;  // the name set points into them
    num::NamedSet<CursorRequest> m_byName{false, true, false};
    bool m_dirty = false;
    int32_t m_effective = -1;
    int32_t m_defaultOwner = -1;
};

// The installed list's SetRequest, RequestDefault and Reselect; nothing without a list.
void RequestCursor(int32_t ownerId, bool forced, bool reselect);
void RequestDefaultCursor();
void ReselectCursor();

}  // namespace gameflow
