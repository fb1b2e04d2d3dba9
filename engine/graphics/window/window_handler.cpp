/*
 * Holds the process-wide handler pointer and the answers a handler gives when no platform class
 * overrides them. Most bodies read or write m_state and the protected flags, so a derived class
 * that fills those in can keep these queries as they are. SetTitleW and ApplyTitle both go through
 * the virtual SetTitle, so an override of it sees their titles too. The two language lookups
 * search one table in opposite directions.
 */
#include "engine/graphics/window/window_handler.h"

#include <iterator>

#include "engine/core/log/logger.h"
#include "engine/core/strings/string_util.h"
#include "engine/core/strings/unicode.h"

namespace graphics {

namespace {
WindowHandler* g_handler = nullptr;

// A scale that went through float arithmetic may miss 1 slightly: 1.00005 still counts as unit,
// 1.001 does not. NaN fails both comparisons and counts as non-unit.
bool IsUnit(float scale) { return scale >= 0.9999f && scale <= 1.0001f; }

// The languages the game can know the player's system language as, with their ISO 639-1
// codes. The system's own setting never reaches a file name: only these names do.
struct LanguageCode {
    const char* name;
    const char* code;
};
// Both columns stay in lower case: names are compared exactly and codes are compared with
// lower-cased input. The first match wins.
constexpr LanguageCode kLanguageCodes[] = {
    {"english", "en"}, {"russian", "ru"}, {"chinese", "zh"}, {"portuguese", "pt"},
    {"dutch", "nl"},   {"swedish", "sv"}, {"italian", "it"}, {"spanish", "es"},
    {"french", "fr"},  {"german", "de"},  {"korean", "ko"},  {"japanese", "ja"},
};
}  // namespace

WindowHandler* WindowHandler::Instance() { return g_handler; }

void WindowHandler::SetInstance(WindowHandler* handler) { g_handler = handler; }

WindowHandler::~WindowHandler() {
    // The test lets a handler that SetInstance has already replaced be destroyed without
    // unregistering its successor.
    if (g_handler == this) g_handler = nullptr;
}

bool WindowHandler::InitWindow(const std::string& className, const std::string& title, int32_t x, int32_t y,
                               int32_t width, int32_t height) {
    // The names are kept although the answer is false, so GetClassName and ApplyTitle work without
    // a window.
    m_className = className;
    m_title = title;
    return false;
}

void WindowHandler::DestroyWindow() {
    LOG_WARNING << "The window was asked to close";
    m_idle = true;
    // From here on CanChangeMode refuses display switches.
    m_quit = true;
}

// SetTitle receives m_title by reference and assigns it to itself, which std::string allows. An
// override must finish reading its argument before it changes m_title.
void WindowHandler::ApplyTitle() { SetTitle(m_title); }

void WindowHandler::GetFrameSize(uint32_t& width, uint32_t& height) const {
    width = 0;
    height = 0;
}

bool WindowHandler::IsBorderless() const { return m_state.borderless; }

std::string WindowHandler::GetLanguageISO6391() {
    // The call is virtual, so a platform handler's answer is looked up here. Spelling matters:
    // "French" would fall through to "en".
    const std::string name = GetSystemLanguage();
    for (const LanguageCode& entry : kLanguageCodes) {
        if (name == entry.name) return entry.code;
    }
    LOG_COMMENT << "No ISO6391 code for language " << name;
    return "en";
}

std::string WindowHandler::LanguageOfISO6391(const std::string& code) {
    const std::string lower = util::ToLower(code);
    for (const LanguageCode& entry : kLanguageCodes) {
        // "FR" gives "french"; a longer tag such as "fr-CA" is not cut and gives the empty string.
        if (lower == entry.code) return entry.name;
    }
    return std::string();
}

bool WindowHandler::GetResolution(int32_t& width, int32_t& height, int32_t& depth) {
    width = static_cast<int32_t>(m_state.desktopWidth);
    height = static_cast<int32_t>(m_state.desktopHeight);
    depth = m_desktopDepth;
    // True is also the answer while the desktop fields still hold their initial zeros.
    return true;
}

void WindowHandler::GetLetterbox(float& left, float& top, float& right, float& bottom) {
    left = 0.0f;
    top = 0.0f;
    right = 1.0f;
    bottom = 1.0f;
}

void WindowHandler::GetShownArea(float& left, float& top, float& right, float& bottom) {
    left = 0.0f;
    top = 0.0f;
    right = 1.0f;
    bottom = 1.0f;
}

bool WindowHandler::CanChangeMode() {
    return !m_quit && m_state.hasFocus && !m_state.minimised && !m_busy && !m_suspended;
}

void WindowHandler::SetTitleW(const std::u16string& text) { SetTitle(util::WideToUtf8(text)); }

void WindowHandler::SetTitle(const std::string& text) { m_title = text; }

void WindowHandler::SetForcedSize(int32_t width, int32_t height) {
    m_forcedWidth = width;
    m_forcedHeight = height;
}

void WindowHandler::ShowMessageBox(const std::u16string& caption, const std::u16string& text) {
    LOG_WARNING << "Message box: " << util::WideToUtf8(caption) << ": " << util::WideToUtf8(text);
}

bool WindowHandler::HasNonUnitScale() const {
    return !IsUnit(m_state.scaleX) || !IsUnit(m_state.scaleY);
}

void WindowHandler::SetWindowSize(int32_t width, int32_t height) {
    // Negative sizes become 0; a plain cast would turn -1 into 4294967295.
    const uint32_t w = width > 0 ? static_cast<uint32_t>(width) : 0;
    const uint32_t h = height > 0 ? static_cast<uint32_t>(height) : 0;
    m_state.backBufferWidth = m_state.logicalWidth = w;
    m_state.backBufferHeight = m_state.logicalHeight = h;
}

}  // namespace graphics
