#include "tests/support/x11/x11_pointer.h"

#include <X11/Xlib.h>
#include <X11/Xutil.h>
#include <X11/extensions/XTest.h>
#include <X11/keysym.h>

#include <cstdlib>

#include "tests/support/wait_until.h"

namespace testsupport {

namespace {

Display* AsDisplay(void* display) { return static_cast<Display*>(display); }

// Depth-first over the window tree: the first window with a matching title. The title's
// bytes are read whatever its encoding (a message box names itself in UTF-8, which
// XFetchName does not return).
Window FindTitled(Display* display, Window window, const std::string& prefix) {
    XTextProperty title{};
    if (XGetWMName(display, window, &title) && title.value) {
        const bool match = title.format == 8 &&
                           std::string(reinterpret_cast<const char*>(title.value), title.nitems).rfind(prefix, 0) == 0;
        XFree(title.value);
        if (match) return window;
    }
    Window root = 0, parent = 0;
    Window* children = nullptr;
    unsigned int count = 0;
    if (!XQueryTree(display, window, &root, &parent, &children, &count)) return 0;
    Window found = 0;
    for (unsigned int i = 0; i < count && !found; ++i) found = FindTitled(display, children[i], prefix);
    if (children) XFree(children);
    return found;
}

// A window that went away while it was asked about (the program ended) is an answer, not a
// reason to end the test program: the failed request just reports false.
int IgnoreErrors(Display*, XErrorEvent*) { return 0; }

}  // namespace

X11Pointer::X11Pointer(const std::string& display) {
    Display* opened = XOpenDisplay(display.c_str());
    if (!opened) return;
    int event = 0, error = 0, major = 0, minor = 0;
    if (!XTestQueryExtension(opened, &event, &error, &major, &minor)) {
        XCloseDisplay(opened);
        return;
    }
    XSetErrorHandler(&IgnoreErrors);
    m_display = opened;
}

X11Pointer::~X11Pointer() {
    if (m_display) XCloseDisplay(AsDisplay(m_display));
}

void X11Pointer::SetWitness(Witness witness, std::chrono::milliseconds patience) {
    m_witness = std::move(witness);
    m_patience = patience;
}

InputTaken X11Pointer::Taken() const {
    InputTaken taken;
    if (m_witness && !m_witness(taken)) taken = InputTaken();
    return taken;
}

// After XSync the server has taken each synthetic event and handed it to the program; when
// the program has taken it is for the witness to say.
// A program may keep some keys to itself (a window system's Alt never reaches its keyboard):
// the keys sent together are taken once it counted any of them, the server having handed them
// over at once.
bool X11Pointer::AwaitKeys(const InputTaken& before) const {
    return AwaitTaken([&before](const InputTaken& now) { return now.keys > before.keys; });
}

bool X11Pointer::AwaitTaken(const std::function<bool(const InputTaken&)>& taken) const {
    if (!m_witness) return true;
    return WaitUntil(
        [&] {
            InputTaken now;
            return m_witness(now) && (now.ended || taken(now));
        },
        m_patience, std::chrono::milliseconds(5));
}

bool X11Pointer::FindWindow(const std::string& titlePrefix) {
    if (!m_display) return false;
    Display* display = AsDisplay(m_display);
    const Window window = FindTitled(display, DefaultRootWindow(display), titlePrefix);
    XWindowAttributes attributes;
    if (!window || !XGetWindowAttributes(display, window, &attributes) || attributes.map_state != IsViewable) {
        return false;
    }
    m_window = window;
    return true;
}

bool X11Pointer::GetWindowSize(int32_t& width, int32_t& height) const {
    if (!m_display || !m_window) return false;
    XWindowAttributes attributes;
    if (!XGetWindowAttributes(AsDisplay(m_display), m_window, &attributes)) return false;
    width = attributes.width;
    height = attributes.height;
    return true;
}

bool X11Pointer::ReadPixels(int32_t x, int32_t y, int32_t w, int32_t h, std::vector<uint32_t>& rgb) const {
    rgb.clear();
    if (!m_display || !m_window || w <= 0 || h <= 0) return false;
    Display* display = AsDisplay(m_display);
    const Window root = DefaultRootWindow(display);
    int rootX = 0, rootY = 0;
    Window child = 0;
    if (!XTranslateCoordinates(display, m_window, root, x, y, &rootX, &rootY, &child)) return false;
    // The root window holds what the server shows, the program's drawing included.
    XImage* image = XGetImage(display, root, rootX, rootY, static_cast<unsigned int>(w), static_cast<unsigned int>(h),
                              AllPlanes, ZPixmap);
    if (!image) return false;
    rgb.reserve(static_cast<size_t>(w) * static_cast<size_t>(h));
    for (int32_t row = 0; row < h; ++row) {
        for (int32_t column = 0; column < w; ++column) {
            const unsigned long pixel = XGetPixel(image, column, row);
            const auto channel = [pixel](unsigned long mask) {
                if (!mask) return 0u;
                unsigned long value = pixel & mask;
                while (!(mask & 1)) {
                    mask >>= 1;
                    value >>= 1;
                }
                return static_cast<uint32_t>(value * 255 / mask);
            };
            rgb.push_back(channel(image->red_mask) << 16 | channel(image->green_mask) << 8 |
                          channel(image->blue_mask));
        }
    }
    XDestroyImage(image);
    return true;
}

bool X11Pointer::MoveToFraction(double x, double y) {
    int32_t width = 0, height = 0;
    if (!GetWindowSize(width, height)) return false;
    return MoveTo(static_cast<int32_t>(x * width), static_cast<int32_t>(y * height));
}

bool X11Pointer::MoveTo(int32_t x, int32_t y) {
    if (!m_display || !m_window) return false;
    Display* display = AsDisplay(m_display);
    const Window root = DefaultRootWindow(display);
    int rootX = 0, rootY = 0;
    Window child = 0;
    if (!XTranslateCoordinates(display, m_window, root, x, y, &rootX, &rootY, &child)) return false;
    // A move to where the pointer already is makes no event: nothing to wait for.
    Window under = 0;
    int atX = 0, atY = 0, windowX = 0, windowY = 0;
    unsigned int mask = 0;
    if (XQueryPointer(display, root, &under, &child, &atX, &atY, &windowX, &windowY, &mask) && atX == rootX &&
        atY == rootY)
        return true;
    XTestFakeMotionEvent(display, DefaultScreen(display), rootX, rootY, CurrentTime);
    XSync(display, False);
    // The program's pixel may be one off after it rounds the position it was given.
    return AwaitTaken([x, y](const InputTaken& now) { return std::abs(now.x - x) <= 1 && std::abs(now.y - y) <= 1; });
}

bool X11Pointer::Click() { return Press() && Release(); }

bool X11Pointer::Press() { return SendButton(1, true); }

bool X11Pointer::Release() { return SendButton(1, false); }

bool X11Pointer::Wheel(int32_t notches) {
    // X reports the wheel as buttons 4 (away from the user) and 5 (towards).
    const unsigned int button = notches > 0 ? 4 : 5;
    for (int32_t i = 0; i < (notches > 0 ? notches : -notches); ++i) {
        if (!SendButton(button, true) || !SendButton(button, false)) return false;
    }
    return true;
}

bool X11Pointer::SendButton(unsigned int button, bool down) {
    if (!m_display) return false;
    Display* display = AsDisplay(m_display);
    const InputTaken before = Taken();
    XTestFakeButtonEvent(display, button, down ? True : False, CurrentTime);
    XSync(display, False);
    // X turns the wheel with buttons 4 and 5: their press is the turn, their release nothing.
    if (button >= 4) {
        return !down || AwaitTaken([&before](const InputTaken& now) { return now.wheels > before.wheels; });
    }
    if (down) return AwaitTaken([&before](const InputTaken& now) { return now.presses > before.presses; });
    return AwaitTaken([&before](const InputTaken& now) { return now.releases > before.releases; });
}

bool X11Pointer::TypeText(const std::string& text) {
    for (const char c : text) {
        const unsigned long keysym = c == ' ' ? XK_space : static_cast<unsigned long>(static_cast<unsigned char>(c));
        const bool shifted = c >= 'A' && c <= 'Z';
        if (!SendKey(shifted ? keysym + ('a' - 'A') : keysym, shifted)) return false;
    }
    return true;
}

bool X11Pointer::PressKey(const std::string& keyName) {
    const KeySym keysym = XStringToKeysym(keyName.c_str());
    return keysym != NoSymbol && SendKey(keysym, false);
}

bool X11Pointer::PressChord(const std::vector<std::string>& keyNames) {
    if (!m_display) return false;
    Display* display = AsDisplay(m_display);
    std::vector<KeyCode> codes;
    for (const std::string& name : keyNames) {
        const KeySym keysym = XStringToKeysym(name.c_str());
        const KeyCode code = keysym == NoSymbol ? 0 : XKeysymToKeycode(display, keysym);
        if (!code) return false;
        codes.push_back(code);
    }
    const InputTaken before = Taken();
    for (KeyCode code : codes) XTestFakeKeyEvent(display, code, True, CurrentTime);
    XSync(display, False);
    // Held together for a frame of the program's at least: it looks for its chords then.
    if (!AwaitKeys(before)) return false;
    const InputTaken held = Taken();
    for (auto code = codes.rbegin(); code != codes.rend(); ++code)
        XTestFakeKeyEvent(display, *code, False, CurrentTime);
    XSync(display, False);
    return AwaitKeys(held);
}

bool X11Pointer::SendKey(unsigned long keysym, bool shifted) {
    if (!m_display) return false;
    Display* display = AsDisplay(m_display);
    const KeyCode code = XKeysymToKeycode(display, keysym);
    const KeyCode shift = XKeysymToKeycode(display, XK_Shift_L);
    if (!code || (shifted && !shift)) return false;
    const InputTaken before = Taken();
    if (shifted) XTestFakeKeyEvent(display, shift, True, CurrentTime);
    XTestFakeKeyEvent(display, code, True, CurrentTime);
    XTestFakeKeyEvent(display, code, False, CurrentTime);
    if (shifted) XTestFakeKeyEvent(display, shift, False, CurrentTime);
    XSync(display, False);
    return AwaitKeys(before);
}

}  // namespace testsupport
