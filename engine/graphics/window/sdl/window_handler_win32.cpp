// WindowHandlerWin32: life cycle, opening the window and the renderer, titles, folders,
// language, message boxes, web pages and the input host.
#include "engine/graphics/window/sdl/window_handler_win32.h"

#include <cerrno>
#include <chrono>
#include <fstream>
#include <thread>
#include <vector>

#include <stdlib.h>
#include <unistd.h>

#include "engine/core/log/logger.h"
#include "engine/core/strings/unicode.h"
#include "engine/graphics/graphics.h"
#include "engine/graphics/window/screen_values.h"
#include "engine/graphics/window/sdl/win32_functions.h"
#include "engine/graphics/window/sdl/window_app_hooks.h"
#include "engine/graphics/window/window_input.h"
#include "engine/graphics/window/window_resolution.h"
#include "platform/image/image_codec.h"
#include "platform/window/desktop.h"
#include "platform/window/window.h"

namespace graphics {

namespace {

// Named in the box that tells the player the renderer could not start.
constexpr char16_t kGraphicsHelpAddress[] = u"https://www.mesa3d.org/";

bool CanReadFile(const std::string& path) {
    std::ifstream file(path, std::ios::binary);
    return file.good();
}

// Whether a file can be made in the folder (ending with "/"): a probe file is made and removed.
bool CanWriteIn(const std::string& folder) {
    // mkstemp overwrites the six X's in place with a unique ending, so the path must be a writable
    // string, and it is that changed name which unlink removes.
    std::string probe = folder + ".write-probe-XXXXXX";
    const int file = mkstemp(probe.data());
    if (file < 0) return false;
    close(file);
    unlink(probe.c_str());
    return true;
}

}  // namespace

// A video system that fails to open is only logged here; its error text stays in m_videoError for
// GetMissingDisplayReason. The DetectWidescreenMode call runs this class's version even when the
// game derives the handler, because the derived part does not exist yet.
WindowHandlerWin32::WindowHandlerWin32() {
    m_state.hasFocus = false;
    m_video = platform::VideoSystem::Open(&m_videoError);
    if (!m_video) LOG_ERROR << m_videoError;
    WindowHandler::SetInstance(this);
    WindowInputSink::AttachHost(this);
    m_state.wideScreenChoice = DetectWidescreenMode();
}

// Teardown runs from the outside in: input stops asking this host, the base class lets go of the
// window pointer, and only then is the window freed. The video system goes last, after the window
// opened on it.
WindowHandlerWin32::~WindowHandlerWin32() {
    WindowInputSink::DetachHost(this);
    SetWindow(nullptr);
    m_ownWindow.reset();
    m_instanceLock.reset();
    m_video.reset();
}

void WindowHandlerWin32::Sleep(uint32_t milliseconds) const {
    if (m_sleep) {
        m_sleep(milliseconds);
        return;
    }
    std::this_thread::sleep_for(std::chrono::milliseconds(milliseconds));
}

// ---------------------------------------------------------------------------------------
// The window and the renderer.

bool WindowHandlerWin32::InitWindow(const std::string& className, const std::string& title, int32_t x, int32_t y,
                                    int32_t width, int32_t height) {
    m_title = title;
    m_className = className;
    LOG_COMMENT << "Starting up application " << className;
    // A game that allows several instances skips the lock altogether, so no lock file is taken for
    // it here.
    if (!AllowsMultipleInstances() && !HoldsInstanceLock()) {
        LOG_FATAL << "Already one instance of game running!";
        // Started from a desktop there is no terminal to read the line above.
        ShowMessageBox(u"Already running",
                       u"The game is already running. Switch to its window, or close it "
                       u"before starting it again.");
        return false;
    }

    int32_t desktopWidth = 0, desktopHeight = 0, depth = 0;
    GetCurrentDisplayMode(desktopWidth, desktopHeight, depth);
    m_state.desktopWidth = static_cast<uint32_t>(desktopWidth);
    m_state.desktopHeight = static_cast<uint32_t>(desktopHeight);
    // Width and height go by reference and may come back smaller; the centring, the recorded sizes
    // and the window description below must all use the shrunk values, so this step comes first.
    if (FitsSmallScreens()) FitSmallScreen(width, height, desktopWidth, desktopHeight);

    // The x and y arguments are not read; the position is always the centre. A 1280 x 720 window
    // on a 1920 x 1080 desktop lands at (320, 180), and a window larger than the desktop gets a
    // negative origin.
    m_windowX = (desktopWidth - width) / 2;
    m_windowY = (desktopHeight - height) / 2;
    SetWindowSize(width, height);
    m_state.fourThreeChoice = height > 0 && IsWideAspect(static_cast<float>(width) / static_cast<float>(height));
    // The guard keeps a negative size from turning into a huge unsigned one; the previous client
    // size then stays.
    if (width > 0 && height > 0) SetWindowClientSize(static_cast<uint32_t>(width), static_cast<uint32_t>(height));

    platform::WindowDesc desc;
    desc.title = title;
    desc.width = width;
    desc.height = height;
    desc.centred = true;
    desc.borderless = IsBorderless();
    // The renderer shows the window once its device is set up.
    desc.hidden = true;
    std::string reason;
    m_ownWindow = platform::Window::Create(desc, &reason);
    if (!m_ownWindow) {
        // Read before the log line and the box, since either may make system calls that overwrite
        // errno.
        const int32_t code = errno;
        LOG_FATAL << "Unable to create window!";
        PopupLastError(reason, code);
        return false;
    }
    LOG_COMMENT << "Window created";
    ApplyIcon();
    // From here GetWindow answers the new window. The base class gets a plain pointer; ownership
    // stays with m_ownWindow, and the destructor clears the pointer before freeing the window.
    SetWindow(m_ownWindow.get());
    RefreshClientRect();
    return true;
}

gameflow::IconResource WindowHandlerWin32::GetLargeIcon() const {
    const int32_t id = GetIconResourceId();
    return id != 0 ? gameflow::FindIconResource(id) : gameflow::IconResource{};
}

// Works on m_ownWindow, so it must run after the window is created. Having no icon is normal and
// returns silently, while bytes that do not decode to at least one surface leave a warning;
// neither stops the start.
void WindowHandlerWin32::ApplyIcon() {
    const gameflow::IconResource icon = GetLargeIcon();
    if (!icon.data || !m_ownWindow) return;
    img::DecodedImage decoded;
    if (img::DecodeImage(icon.data, icon.size, decoded) != img::Status::Ok || decoded.surfaces.empty()) {
        LOG_WARNING << "The window's icon " << GetIconResourceId() << " is not a picture";
        return;
    }
    const img::Picture& picture = decoded.surfaces.front();
    // Widening to size_t before multiplying keeps large pictures from overflowing 32 bits. Pixels
    // lie row by row: in a picture 32 wide, x 3 and y 2 go to index 2 * 32 + 3 = 67.
    std::vector<uint32_t> argb(size_t(picture.width) * picture.height);
    for (uint32_t y = 0; y < picture.height; ++y)
        for (uint32_t x = 0; x < picture.width; ++x) argb[size_t(y) * picture.width + x] = picture.GetArgb(x, y);
    m_ownWindow->SetIcon(argb.data(), static_cast<int32_t>(picture.width), static_cast<int32_t>(picture.height));
}

// A lock already held answers true at once, so the entry point and InitWindow can both ask without
// the second call competing with the first.
bool WindowHandlerWin32::HoldsInstanceLock() {
    if (m_instanceLock) return true;
    // The folder is asked of the system directly: the player was already told if it
    // cannot be made.
    const std::string folder = Win32Functions::GetSaveFolder(GetCompanyFolder(), GetName());
    if (folder.empty()) {
        LOG_WARNING << "No save folder: a second instance of the game cannot be detected";
        return true;
    }
    // A game without a name still gets a usable file name, "instance.lock".
    const std::string name = GetName().empty() ? std::string("instance") : GetName();
    platform::InstanceLock::Result result = platform::InstanceLock::Result::Failed;
    m_instanceLock = platform::InstanceLock::Acquire(folder + name + ".lock", result);
    // Only a lock held elsewhere refuses the start. A lock that could not be taken for another
    // reason counts as true, so a file system problem does not keep the player out.
    return result != platform::InstanceLock::Result::HeldElsewhere;
}

// Without a video system the stored opening error is the reason; otherwise the platform layer is
// asked.
std::string WindowHandlerWin32::GetMissingDisplayReason() const {
    return m_video ? platform::GetMissingDisplayReason() : m_videoError;
}

// An empty text shows and logs nothing. With text "No display" and code 2 the box reads "No
// display (Error 2)", while the log line carries only "Error 2".
void WindowHandlerWin32::PopupLastError(const std::string& text, int32_t code) {
    if (text.empty()) return;
    const std::string caption = "Error " + std::to_string(code);
    LOG_ERROR << caption;
    ShowMessageBox(u"The game cannot start", util::Utf8ToWide(text + " (" + caption + ")"));
}

// Gives the total the frame adds on each axis, not one side: borders of 8 left and 8 right make a
// width of 16. Without a window, or with a borderless one, both stay 0.
void WindowHandlerWin32::GetFrameSize(uint32_t& width, uint32_t& height) const {
    width = 0;
    height = 0;
    if (!GetWindow() || IsBorderless()) return;
    int32_t top = 0, left = 0, bottom = 0, right = 0;
    GetWindow()->GetFrameSizes(top, left, bottom, right);
    width = static_cast<uint32_t>(left + right);
    height = static_cast<uint32_t>(top + bottom);
}

bool WindowHandlerWin32::InitGraphics() {
    LOG_INIT << "DX9 found: trying to initialize!";
    Graphics::Create();
    Graphics* renderer = Graphics::Instance();
    if (renderer && renderer->Init()) {
        LOG_INIT << "DirectX9 initialized successfully!";
    } else {
        LOG_ERROR << "DirectX9 failed to initialized!";
        // A renderer that was created but did not start is removed before the box opens, so
        // Graphics::Instance no longer hands it out.
        Graphics::Destroy();
        LOG_ERROR << "Failed to initialize graphics system";
        ShowMessageBox(u"Failed to init graphics. Exiting",
                       std::u16string(u"Unable to initialize graphics. Is DX9 installed? If it's not, you can "
                                      u"download the latest from ") +
                           kGraphicsHelpAddress);
        return false;
    }
    // Read only after a successful start; the failure branch has returned, so the renderer is not
    // null here.
    if (WindowAppHooks::Get().GetConfigBool("DisableRenderTargets", false)) {
        renderer->SetRenderTargetsDisabled(true);
        LOG_COMMENT << "Disabling the use of render targets via config!!";
    }
    return true;
}

// The mouse capture is released while the window is still shown, and the held buttons are
// forgotten with it. Idle and quit are set even when no window was ever opened, so Quit works at
// any stage.
void WindowHandlerWin32::DestroyWindow() {
    if (m_ownWindow) {
        if (m_heldButtons != 0) m_ownWindow->CaptureMouse(false);
        m_ownWindow->Hide();
    }
    m_heldButtons = 0;
    m_idle = true;
    m_quit = true;
}

void WindowHandlerWin32::Quit(int32_t a, int32_t b) { DestroyWindow(); }

bool WindowHandlerWin32::Minimize() {
    if (!m_ownWindow) return false;
    m_ownWindow->Minimise();
    return true;
}

bool WindowHandlerWin32::Show() {
    if (!m_ownWindow) return false;
    m_ownWindow->Show();
    return true;
}

// Show comes first so that a hidden window is brought back as well as a minimised one.
bool WindowHandlerWin32::Restore() {
    if (!m_ownWindow) return false;
    m_ownWindow->Show();
    m_ownWindow->Restore();
    return true;
}

// ---------------------------------------------------------------------------------------
// Titles, folders, language.

void WindowHandlerWin32::SetTitleW(const std::u16string& text) {
    // The title is kept even without a window, but InitWindow replaces it with its own argument.
    m_title = util::WideToUtf8(text);
    if (m_ownWindow) m_ownWindow->SetTitle(m_title);
}

// Goes through the virtual SetTitleW, so a derived class that overrides that one receives these
// titles too.
void WindowHandlerWin32::SetTitle(const std::string& text) { SetTitleW(util::Utf8ToWide(text)); }

std::string WindowHandlerWin32::GetSaveFolder() {
    std::string folder = Win32Functions::GetSaveFolder(GetCompanyFolder(), GetName());
    // A folder that takes no file would fail every save: it counts as none. Checked once.
    if (!folder.empty() && folder != m_writableSaveFolder) {
        // A folder that passed is remembered and not probed again until the path changes. One that
        // failed is probed at every call, so it is returned as soon as it becomes writable, even
        // after the player was told.
        if (!CanWriteIn(folder)) {
            if (!m_toldSaveFolderError) LOG_FATAL << "Unable to write in the save folder: " << folder;
            folder.clear();
        } else {
            m_writableSaveFolder = folder;
        }
    }
    // Everything that saves asks for the folder: the player is told once, not at every ask.
    if (folder.empty() && !m_toldSaveFolderError) {
        // Set before the focus loss and the box run, so that a request for the folder made during
        // either of them cannot open a second box.
        m_toldSaveFolderError = true;
        OnLooseFocus();
        WindowAppHooks& app = WindowAppHooks::Get();
        ShowMessageBox(app.GetString("SAVE_GAME_ERROR_HEADER", u"Savegame Error"),
                       app.GetString("SAVE_GAME_ERROR_MSG", u"Error creating savegame folder!"));
    }
    return folder;
}

// Falls back in two steps: to the default when the system's language code maps to no known
// language, and again when an application exists but the language's file cannot be read. The
// default is returned without a check of its own file.
std::string WindowHandlerWin32::GetSystemLanguage() {
    WindowAppHooks& app = WindowAppHooks::Get();
    std::string language = LanguageOfISO6391(platform::GetPreferredLanguageCode());
    if (language.empty()) language = app.GetDefaultLanguage();
    if (app.HasApplication() && !CanReadFile(app.GetLanguageFile(language))) language = app.GetDefaultLanguage();
    return language;
}

// ---------------------------------------------------------------------------------------
// Boxes, pages, wallpaper, system.

void WindowHandlerWin32::ShowMessageBox(const std::u16string& caption, const std::u16string& text) {
    // The base class handles the message first, so its part is done before the platform's box is
    // asked for.
    WindowHandler::ShowMessageBox(caption, text);
    platform::ShowMessageBox(util::WideToUtf8(caption), util::WideToUtf8(text));
}

void WindowHandlerWin32::OpenURL(const std::string& address) { platform::OpenWebAddress(address); }

bool WindowHandlerWin32::SetWallpaper(const std::string& file, std::string* message) {
    std::string shownPath;
    const bool set = Win32Functions::SetWallpaper(file, shownPath);
    // The message pointer is optional. A given string is overwritten even on failure, so the
    // caller never reads an old path from it.
    if (message) *message = shownPath;
    return set;
}

// The answer comes from the renderer's system information, so it is "UNKNOWN" before InitGraphics
// has succeeded.
std::string WindowHandlerWin32::GetOSName() {
    Graphics* renderer = Graphics::Instance();
    return renderer ? renderer->GetSystemInfo() : std::string("UNKNOWN");
}

bool WindowHandlerWin32::IsInputIdle(float seconds) { return WindowInputSink::Get().IsInputIdle(seconds); }

// ---------------------------------------------------------------------------------------
// WindowInputHost.

bool WindowHandlerWin32::IsInactiveFrame() { return !m_state.hasFocus && WindowAppHooks::Get().PauseWhenInactive(); }

bool WindowHandlerWin32::GetCursorPos(math::Vec2& position) {
    // Without focus or a window the answer is false and the position is left untouched, so callers
    // must check the result before using it.
    if (!m_state.hasFocus || !m_ownWindow) return false;
    int32_t x = 0, y = 0;
    m_ownWindow->GetCursorPosition(x, y);
    ClientToNormalized(x, y, position.x, position.y);
    return true;
}

bool WindowHandlerWin32::IsSystemKeyDown(uint32_t virtualKey) { return platform::IsVirtualKeyDown(virtualKey); }

bool WindowHandlerWin32::GetClipboardText(std::string& text) { return platform::GetClipboardText(text); }

bool WindowHandlerWin32::SetClipboardText(const std::u16string& text) {
    return platform::SetClipboardText(util::WideToUtf8(text));
}

}  // namespace graphics
