#pragma once
// BootLoader: the boot pages shown before the assets load (logos, notices). Each page is
// faded in from black, held and faded out, may play a sound, and may be skipped by a key
// or a click. The pages come from a Lua file (global "Pages"); the boot loader owns the
// current page object (a BootLoaderState made by kind through BootStateFactory), ticks and
// draws it, and moves on to the next page when it is done.
//
// Use (the loading screen does this):
//   auto boot = std::make_unique<gameflow::BootLoader>(canSkip, true);  // the caller ticks the clock
//   boot->Load(app.GetDistroFile());
//   every frame: boot->Tick(); boot->Render(); if (boot->IsDone()) boot.reset();
//
// Keys and clicks are only listened to from the first Tick to the end of the last page,
// so input made before the boot pages never skips them. Main thread only.

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "engine/ui/input/keyboard_listener.h"
#include "engine/ui/input/mouse_listener.h"

namespace gameflow {

class BootLoaderState;

class BootLoader : public input::KeyboardListener, public input::MouseListener {
public:
    // One page of the file, as read. Negative times mean "the page object's own value".
    struct PageInfo {
        std::string kind = "sprite";   // "Type": the factory keyword
        std::string image;             // "Image", or the "ExtraImages" entry that fits the window
        std::string sound;             // "Sound": played once, see soundTime
        float stayTime = -1.0f;        // "StayTime", seconds
        float fadeInTime = -1.0f;      // "FadeIn", seconds
        float fadeOutTime = -1.0f;     // "FadeOut", seconds
        float soundTime = -1.0f;       // "SoundTime": seconds before the sound; negative: at the end of the fade-in
        bool allowSkip = true;         // "AllowSkip"
        bool playDuringFadeIn = false; // "PlayDuringFadeIn" (clip pages)
        bool fullscreen = false;       // "Fullscreen"; forced on by a fitting "ExtraImages" entry
        int32_t fullscreenMode = 1;    // "FullscreenMode": 1 stretched, 2 covering with the overflow cut
    };

    // Called at the start of every drawn frame, before the page (the loading screen draws
    // its own panel under the pages).
    using FrameCallback = void (*)(void* user);

    // skipAllowed: keys and clicks may skip pages. externallyClocked: the caller ticks the
    // frame clock (util::Clock) itself; when false, Tick does.
    BootLoader(bool skipAllowed, bool externallyClocked);
    ~BootLoader() override;
    BootLoader(const BootLoader&) = delete;
    BootLoader& operator=(const BootLoader&) = delete;

    // Reads the pages of the Lua file (through the virtual file system). A file that does
    // not run logs "Unable to load bootloader files from file <file>!" and gives no pages;
    // the first Tick then ends the sequence.
    void Load(const std::string& file);
    void SetFrameCallback(FrameCallback callback, void* user);

    // One frame: the clock (unless externally clocked), the audio device, the current page,
    // the change to the next page, then the window's frame pacing and message pump. Ends the
    // sequence past the last page or when the window is closing.
    void Tick();
    // Draws and presents one whole frame; nothing once done, without a page, or while the
    // application does not draw.
    void Render();
    // All pages shown, or the window is closing. Final.
    bool IsDone() const { return m_done; }

    // Sends the current page to its fade-out, once per page; nothing when the page does not
    // allow skipping. Keys and clicks call it when skipping is allowed.
    void Skip();

    // Makes the page object of that index current, dropping pages whose object cannot be
    // made; past the last page the sequence is done.
    void GoToPage(int32_t index);
    // A page object of that kind showing the image; null (page dropped) for a kind the
    // factory does not know or an image that cannot be shown.
    std::unique_ptr<BootLoaderState> AddPage(const std::string& kind, const std::string& image);

    // ---- Inspection ----
    const std::vector<std::unique_ptr<PageInfo>>& GetPages() const { return m_pages; }
    BootLoaderState* GetCurrentPage() const { return m_page.get(); }
    // -1 before the first Tick.
    int32_t GetCurrentIndex() const { return m_current; }
    bool IsSkipAllowed() const { return m_skipAllowed; }
    bool IsSkipRequested() const { return m_skipRequested; }
    bool IsExternallyClocked() const { return m_externallyClocked; }

    // ---- Input (active from the first Tick until the last page ends) ----
    void OnKeyUp(const input::KeyState& key) override;
    void OnMouseUp(const input::MouseButtonState& button, const input::MousePointer& pointer) override;
    using input::MouseListener::OnMouseUp;

private:
    void SetListening(bool on);
    // Gives the new page object the page's times, sound and flags, then starts it.
    void ApplyPage(BootLoaderState& state, PageInfo& page);

    std::vector<std::unique_ptr<PageInfo>> m_pages;
    std::unique_ptr<BootLoaderState> m_page;
    int32_t m_current = -1;
    bool m_externallyClocked = false;
    bool m_done = false;
    bool m_skipAllowed = false;
    bool m_skipRequested = false;
    float m_lastTickTime = -1.0f;  // clock seconds; negative until the first Tick
    FrameCallback m_frameCallback = nullptr;
    void* m_frameUser = nullptr;
};

}  // namespace gameflow
