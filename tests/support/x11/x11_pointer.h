#pragma once
// Real pointer and keyboard input on an X server for tests that drive a running program: the pointer is
// moved and clicked and keys are typed through the server's test extension, so the program
// receives the same events a player's mouse and keyboard make. The window's pixels can be
// read back as the server shows them.

#include <cstdint>
#include <string>
#include <vector>

namespace testsupport {

class X11Pointer {
public:
    // Connects to the display (":<n>"); IsOpen tells whether it worked.
    explicit X11Pointer(const std::string& display);
    ~X11Pointer();
    X11Pointer(const X11Pointer&) = delete;
    X11Pointer& operator=(const X11Pointer&) = delete;

    bool IsOpen() const { return m_display != nullptr; }

    // Finds the window whose title starts with the text; false when none is mapped yet.
    bool FindWindow(const std::string& titlePrefix);
    // The found window's size in pixels, as it is now (a window can change its size when
    // it goes fullscreen).
    bool GetWindowSize(int32_t& width, int32_t& height) const;

    // Moves the pointer to (x, y) inside the found window (pixels from its top-left).
    bool MoveTo(int32_t x, int32_t y);
    // The same at a fraction of the window's current width and height.
    bool MoveToFraction(double x, double y);
    // Presses and releases the left button where the pointer is.
    bool Click();
    // The left button alone, for drags: down, then up.
    bool Press();
    bool Release();
    // Turns the wheel by whole notches: positive away from the user, negative towards.
    bool Wheel(int32_t notches);

    // Keys of the keyboard, as a player types them: plain letters, digits and blanks (capitals
    // with Shift held), and a key by its X name ("Return", "BackSpace").
    bool TypeText(const std::string& text);
    bool PressKey(const std::string& keyName);
    // Keys held together, pressed in order and released in reverse ({"Control_L", "c"}).
    bool PressChord(const std::vector<std::string>& keyNames);

    // What the window shows: the pixels of the box at (x, y), w x h pixels inside it, as
    // 0xRRGGBB words row by row. False when the box is not on the screen.
    bool ReadPixels(int32_t x, int32_t y, int32_t w, int32_t h, std::vector<uint32_t>& rgb) const;

private:
    bool SendButton(unsigned int button, bool down);
    bool SendKey(unsigned long keysym, bool shifted);

    void* m_display = nullptr;  // Display*
    unsigned long m_window = 0;
};

}  // namespace testsupport
