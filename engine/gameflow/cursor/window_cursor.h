#pragma once
// gameflow::WindowCursor: the process-wide set of mouse cursors, chosen by name.
//
// Cursors come from the "cursors/" folder of the working folder. Hardware cursors are
// ".ani" and ".cur" files (or, when there are none, ".png" pictures, which only get a
// software form) shown by the window system; software cursors are sprites drawn by the
// game at the mouse position, given in "cursors/cursors.lua". The set picks one of the
// two modes, keeps the system cursor shown or hidden to match, applies the current cursor
// every frame (Update) and draws the software cursor after the UI (Render).
//
// Until Init and after Shutdown every operation does nothing. Main thread only.

#include <cstdint>
#include <memory>
#include <string>

#include "engine/core/containers/named_set.h"
#include "engine/core/math/vector.h"
#include "engine/ui/sprite/ui_sprite.h"
#include "platform/window/cursor.h"

namespace gameflow {

class WindowCursor {
public:
    struct CursorData {
        // Base name of the cursor file (no folder, no extension).
        std::string name;
        // The file whose picture the hardware cursor was made from; empty when none read.
        std::string file;
        // The software form; shows no image when the cursor has none.
        ui::UISprite sprite;
        // Hotspot from the sprite's corner, in screen units.
        math::Vec2 hotspot{0.0f, 0.0f};
        // Null for a software-only cursor or when the window system refused the picture.
        platform::SystemCursor* hardwareCursor = nullptr;
    };

    // Something the application may hang on the cursor (a trail, a held item). The set
    // calls it in the order documented on each operation.
    class CursorAttachment {
    public:
        virtual ~CursorAttachment() = default;
        // Not called by the cursor set.
        virtual void Reserved() {}
        virtual void Tick(float dt, bool visible) = 0;
        virtual void PreRender(bool visible) = 0;
        virtual void PostRender(bool visible) = 0;
        virtual void Release() = 0;
        virtual void OnCursorChanged(CursorData* cursor) = 0;
        // Where the cursor's corner is (mouse position minus hotspot), in screen units.
        virtual bool SetPosition(const math::Vec2& position) = 0;
    };

    // The process's set, built on first use.
    static WindowCursor& Instance();

    WindowCursor();
    virtual ~WindowCursor();
    WindowCursor(const WindowCursor&) = delete;
    WindowCursor& operator=(const WindowCursor&) = delete;

    // Once at start-up: loads the cursors, shows the system cursor, reads the software
    // cursors and applies the current cursor. Logs "No valid cursors loaded!!" when the
    // folder gives none.
    void Init();
    // Once per frame; a second call before the next Render does nothing.
    void Update(float dt);
    // After the UI: draws the software cursor at the mouse position.
    void Render();
    // Destroys the hardware cursors and the attachment and lets the software cursors'
    // pictures go; the records stay until destruction.
    void Shutdown();

    // The sprite set "cursors/sprites.lua", then "cursors/cursors.lua".
    void LoadSoftwareCursors();
    void UseSoftwareCursors();
    // Repeats the show/hide call until the system counter says shown (or hidden).
    void SetSystemCursorVisible(bool shown);
    // The current cursor's hardware cursor, else the default one, else the system arrow.
    void ApplyHardwareCursor();

    // The cursor of that name (ignoring case); null when there is none.
    CursorData* FindCursor(const std::string& name) const;
    CursorData* GetCurrent() const { return m_current; }
    void SetCurrent(CursorData* cursor) { m_current = cursor; }
    CursorData* GetDefaultHardware() const { return m_defaultHardware; }
    size_t GetCursorCount() const { return m_cursors.Count(); }

    // The player's choice in the settings: off shows the plain system cursor.
    bool GetCustomCursorsOn() const { return m_customCursorsOn; }
    void SetCustomCursorsOn(bool on) { m_customCursorsOn = on; }
    bool IsSystemCursorShown() const { return m_systemCursorShown; }
    bool IsSoftwareMode() const { return m_softwareMode; }
    bool IsSoftwareVisible() const { return m_softwareVisible; }
    void SetSoftwareVisible(bool on) { m_softwareVisible = on; }
    bool GetAllowToggle() const { return m_allowToggle; }
    bool HasSoftwareCursors() const { return m_hasSoftwareCursors; }
    bool IsShutDown() const { return m_shutDown; }

    // Takes over the attachment (the previous one is deleted).
    void SetAttachment(std::unique_ptr<CursorAttachment> attachment);
    CursorAttachment* GetAttachment() const { return m_attachment.get(); }

private:
    // Adds a cursor for every listed file of the pattern whose name is new; answers how
    // many were added.
    int32_t AddCursorFiles(const std::string& pattern, bool hardware, bool largeVariants);
    // Reads the file and makes its hardware cursor; false when either step fails.
    bool LoadHardwareCursor(CursorData& cursor, const std::string& path);
    void ReadSoftwareEntries();
    // Back to the state before Init, without touching the window system.
    void DestroyHardwareCursors();

    CursorData* m_current = nullptr;
    CursorData* m_defaultHardware = nullptr;
    num::NamedSet<CursorData> m_cursors{true, true, false};
    bool m_customCursorsOn = true;
    bool m_systemCursorShown = true;
    bool m_softwareMode = false;
    bool m_allowToggle = false;
    bool m_softwareVisible = false;
    std::unique_ptr<CursorAttachment> m_attachment;
    bool m_shutDown = true;
    bool m_updatedThisFrame = false;
    bool m_hasSoftwareCursors = false;
};

}  // namespace gameflow
