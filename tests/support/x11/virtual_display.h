#pragma once
// An X server of its own on a free display, started with Xvfb and stopped when the object
// goes. A game runs on it as on a player's desktop: its window gets the input focus there
// (a fullscreen game without the focus draws nothing).

#include <sys/types.h>
#include <string>

namespace testsupport {

class VirtualDisplay {
public:
    // The screen's size as Xvfb takes it ("1280x1024"). A font folder (one with a
    // "fonts.dir") is added to the server's core fonts, as a desktop has them: SDL's
    // message boxes draw only with a core font.
    explicit VirtualDisplay(const std::string& size = "1280x1024", const std::string& fontFolder = "");
    ~VirtualDisplay();
    VirtualDisplay(const VirtualDisplay&) = delete;
    VirtualDisplay& operator=(const VirtualDisplay&) = delete;

    // ":<n>", or empty when no server could be started.
    const std::string& Name() const { return m_display; }

private:
    pid_t m_pid = -1;
    std::string m_display;
};

}  // namespace testsupport
