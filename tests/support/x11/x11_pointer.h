#pragma once
// Real pointer and keyboard input on an X server for tests that drive a running program: the pointer is
// moved and clicked and keys are typed through the server's test extension, so the program
// receives the same events a player's mouse and keyboard make. The window's pixels can be
// read back as the server shows them.

#include <chrono>
#include <cstdint>
#include <functional>
#include <string>
#include <vector>

namespace testsupport {

// What a program tells of the input it has taken: its counts of pointer moves, presses,
// releases and wheel turns and of key downs and ups, and where it has the pointer (window
// pixels). `ended` once the program is gone: no event is waited for then.
struct InputTaken {
    int64_t moves = 0;
    int64_t presses = 0;
    int64_t releases = 0;
    int64_t wheels = 0;
    int64_t keys = 0;
    int32_t x = -1;
    int32_t y = -1;
    bool ended = false;
};

class X11Pointer {
public:
    // Reads what the program has taken so far; false while it has told nothing.
    using Witness = std::function<bool(InputTaken&)>;

    // Connects to the display (":<n>"); IsOpen tells whether it worked.
    explicit X11Pointer(const std::string& display);
    ~X11Pointer();
    X11Pointer(const X11Pointer&) = delete;
    X11Pointer& operator=(const X11Pointer&) = delete;

    bool IsOpen() const { return m_display != nullptr; }

    // A program that tells what input it took: after each event the pointer waits until the
    // program counts it, so the next event comes in a later frame (a program reading its
    // input once a frame may miss an event that comes in the same frame as the next one,
    // a key chord or a step of a drag). An event the program did not count within the
    // patience fails the call that sent it. Without a witness events follow one another as
    // fast as the server takes them.
    void SetWitness(Witness witness, std::chrono::milliseconds patience = std::chrono::seconds(10));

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
    // What the witness tells now; all zero without a witness or before its first word.
    InputTaken Taken() const;
    // Waits until the witness's word passes the test; true at once without a witness.
    bool AwaitTaken(const std::function<bool(const InputTaken&)>& taken) const;
    // Waits until the program counted a key more than it had before a batch of keys was sent.
    bool AwaitKeys(const InputTaken& before) const;

    Witness m_witness;
    std::chrono::milliseconds m_patience{0};

    void* m_display = nullptr;  // Display*
    unsigned long m_window = 0;
};

}  // namespace testsupport
