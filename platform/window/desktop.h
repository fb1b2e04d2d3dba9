#pragma once
// The desktop's services that need no window: the video system held open before and after
// the window (display queries, events), the system key state, the clipboard, message
// boxes, opening web pages, the player's preferred language and the one-instance lock.
//
// Headless runs (no display, or the "offscreen" or "dummy" video driver) never block and
// start nothing: boxes and addresses are only written to the log. Main thread only.

#include <cstdint>
#include <memory>
#include <string>

#include "platform/window/window.h"

namespace platform {

// Keeps the video system open while it lives; several may live at once.
class VideoSystem {
public:
    // Null, with the reason in one line, when no video driver starts.
    static std::unique_ptr<VideoSystem> Open(std::string* reason);
    ~VideoSystem();
    VideoSystem(const VideoSystem&) = delete;
    VideoSystem& operator=(const VideoSystem&) = delete;

    // The mode the display runs now; false for a display that does not exist.
    bool GetCurrentDisplayMode(int32_t display, DisplayMode& out) const;

private:
    VideoSystem() = default;
};

// Whether the system's key state has the key down, by Windows virtual-key code. The
// modifier codes tell the sides apart: 0xA0/0xA1 left/right Shift, 0xA2/0xA3 Ctrl,
// 0xA4/0xA5 Alt; 16, 17 and 18 are either side.
bool IsVirtualKeyDown(uint32_t virtualKey);

// The clipboard's text as UTF-8; false when it holds none (the string is then left alone).
bool GetClipboardText(std::string& text);
bool SetClipboardText(const std::string& text);

// Whether windows of other programs can be shown: a display is there and the video driver
// is not a headless one.
bool HasInteractiveDisplay();

// Why a window opened now could not be seen, in one line; empty when it can, or when the
// environment asks for a headless driver on purpose (SDL_VIDEODRIVER=offscreen or dummy, as
// tests and benchmarks do). Without a display SDL falls back to its offscreen driver, and a
// game would run where nobody sees it. Asked once the video system is open.
std::string GetMissingDisplayReason();

// A modal box with an OK button and no owner window. False without a display (or where the
// X server has no fonts to draw it with), where it is not shown; the caller logs it. While the box is
// up a SIGTERM or SIGINT ends the process at once (exit code 128 + the signal) and takes the
// box with it: the modal wait would otherwise hold the signal until someone clicks OK.
// Outside boxes the video system's own handler turns those signals into a quit request the
// game answers in order.
bool ShowMessageBox(const std::string& caption, const std::string& text);

// A web address in the one form that is ever opened: "http" or "https" (any case), "://",
// a host of letters, digits, '-' and '.', an optional port, then a path, query and
// fragment in which every byte outside the characters a web address may carry is
// percent-encoded. Refused (false): other schemes, user names ("user@host"), control
// characters, malformed percent signs, empty or odd hosts, bad ports.
bool NormaliseWebAddress(const std::string& address, std::string& normalised);

// Opens a normalised address in the player's browser through the system's URL opener,
// with the address as one argument (never a command line). Refused addresses are logged
// and not opened; without a display the address is only logged. True when it was handed
// to the opener.
bool OpenWebAddress(const std::string& address);

// The ISO 639 code (two or three lower-case letters) of the player's preferred language;
// empty when the system does not say.
std::string GetPreferredLanguageCode();

// An exclusive lock on a file, held until the object goes (or the process ends). A second
// lock on the same file, from this process or another, is refused.
class InstanceLock {
public:
    enum class Result { Acquired, HeldElsewhere, Failed };
    // Creates the file when missing (readable by the user only). `result` says why there
    // is no lock; Failed comes with a log line.
    static std::unique_ptr<InstanceLock> Acquire(const std::string& path, Result& result);
    ~InstanceLock();
    InstanceLock(const InstanceLock&) = delete;
    InstanceLock& operator=(const InstanceLock&) = delete;

private:
    explicit InstanceLock(int descriptor) : m_descriptor(descriptor) {}
    int m_descriptor;
};

}  // namespace platform
