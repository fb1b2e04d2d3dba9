#pragma once
// Real pointer input on an X server for tests that drive a running program: the pointer is
// moved and clicked through the server's test extension, so the program receives the same
// events a player's mouse makes.

#include <cstdint>
#include <string>

namespace testsupport {

class X11Pointer {
public:
    // Connects to the display (":<n>"); IsOpen tells whether it worked.
    explicit X11Pointer(const std::string& display);
    ~X11Pointer();
    X11Pointer(const X11Pointer&) = delete;
    X11Pointer& operator=(const X11Pointer&) = delete;

    bool IsOpen() const { return m_display != nullptr; }

    // Finds the top-level window whose title starts with the text; false when none is
    // mapped yet.
    bool FindWindow(const std::string& titlePrefix);
    // The found window's size in pixels.
    int32_t GetWindowWidth() const { return m_width; }
    int32_t GetWindowHeight() const { return m_height; }

    // Moves the pointer to (x, y) inside the found window (pixels from its top-left).
    bool MoveTo(int32_t x, int32_t y);
    // Presses and releases the left button where the pointer is.
    bool Click();

private:
    void* m_display = nullptr;  // Display*
    unsigned long m_window = 0;
    int32_t m_width = 0;
    int32_t m_height = 0;
};

}  // namespace testsupport
