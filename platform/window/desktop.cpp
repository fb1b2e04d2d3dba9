// The video system, clipboard, display checks and the preferred language over SDL2.
#include "platform/window/desktop.h"

#include <SDL2/SDL.h>

#include <cctype>
#include <cstdlib>
#include <cstring>

namespace platform {

namespace {

// SDL_VIDEODRIVER may list several drivers; a headless one among them wins only when it is
// the one in use, so the current driver is asked first.
bool IsHeadlessDriver(const char* name) {
    // An unset variable or a missing driver name does not count as headless.
    if (!name) return false;
    return SDL_strcasecmp(name, "offscreen") == 0 || SDL_strcasecmp(name, "dummy") == 0;
}

// A variable set to an empty string counts as unset.
bool IsSet(const char* name) {
    const char* value = std::getenv(name);
    return value && *value;
}

// Accepts "en" or "deu" but not "C" or "en_US". The cast matters because isalpha is undefined for
// negative char values.
bool IsLanguageCode(const char* text, size_t length) {
    if (length < 2 || length > 3) return false;
    for (size_t i = 0; i < length; ++i) {
        if (!std::isalpha(static_cast<unsigned char>(text[i]))) return false;
    }
    return true;
}

}  // namespace

std::unique_ptr<VideoSystem> VideoSystem::Open(std::string* reason) {
    if (SDL_InitSubSystem(SDL_INIT_VIDEO) != 0) {
        if (reason) *reason = std::string("Unable to start the video system: ") + SDL_GetError();
        return nullptr;
    }
    // The constructor is private, so make_unique cannot reach it.
    return std::unique_ptr<VideoSystem>(new VideoSystem());
}

// SDL counts subsystem starts, so this undoes one Open and video stays up while another
// VideoSystem lives.
VideoSystem::~VideoSystem() { SDL_QuitSubSystem(SDL_INIT_VIDEO); }

bool VideoSystem::GetCurrentDisplayMode(int32_t display, DisplayMode& out) const {
    SDL_DisplayMode mode;
    if (SDL_GetCurrentDisplayMode(display, &mode) != 0) return false;
    const int bytes = SDL_BYTESPERPIXEL(mode.format);
    // Formats of 3 or 4 bytes are both reported as 32 bits; a 2-byte format gives 16.
    out = DisplayMode{mode.w, mode.h, mode.refresh_rate, bytes >= 3 ? 32 : bytes * 8};
    return true;
}

bool GetClipboardText(std::string& text) {
    if (!SDL_HasClipboardText()) return false;
    char* content = SDL_GetClipboardText();
    if (!content) return false;
    // Noted before the buffer is freed. Empty text counts as none and leaves `text` untouched.
    const bool any = content[0] != '\0';
    if (any) text = content;
    SDL_free(content);
    return any;
}

bool SetClipboardText(const std::string& text) { return SDL_SetClipboardText(text.c_str()) == 0; }

std::string GetMissingDisplayReason() {
    // Checked first, so a headless driver asked for by name gives no reason even before video is
    // up.
    if (IsHeadlessDriver(std::getenv("SDL_VIDEODRIVER"))) return std::string();
    if (!SDL_WasInit(SDL_INIT_VIDEO)) return "The video system is not running";
    if (!IsHeadlessDriver(SDL_GetCurrentVideoDriver())) return std::string();
    return "No display to show the window on: neither DISPLAY nor WAYLAND_DISPLAY is set. Start the game on a "
           "desktop session";
}

bool HasInteractiveDisplay() {
    const char* driver = SDL_WasInit(SDL_INIT_VIDEO) ? SDL_GetCurrentVideoDriver() : nullptr;
    // The environment is consulted only when SDL has no driver in use; the running driver takes
    // precedence.
    if (!driver) driver = std::getenv("SDL_VIDEODRIVER");
    if (IsHeadlessDriver(driver)) return false;
    return IsSet("DISPLAY") || IsSet("WAYLAND_DISPLAY");
}

std::string GetPreferredLanguageCode() {
    SDL_Locale* locales = SDL_GetPreferredLocales();
    if (!locales) return std::string();
    std::string code;
    // The list ends with an entry whose language is null. The first well-formed code wins, and its
    // country is ignored.
    for (const SDL_Locale* locale = locales; locale->language; ++locale) {
        const size_t length = std::strlen(locale->language);
        if (!IsLanguageCode(locale->language, length)) continue;
        for (size_t i = 0; i < length; ++i) {
            code += static_cast<char>(std::tolower(static_cast<unsigned char>(locale->language[i])));
        }
        break;
    }
    // Reached on every path past the null check, as the loop leaves by `break` rather than by
    // returning.
    SDL_free(locales);
    return code;
}

}  // namespace platform
