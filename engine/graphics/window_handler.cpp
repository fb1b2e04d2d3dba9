/*
 * Keeps the process's handler pointer and answers frame-size and scale queries from the window and
 * state set on the handler. Closing the window and showing a box only write to the log here; a
 * derived handler can override both.
 */
#include "engine/graphics/window_handler.h"

#include "engine/core/log/logger.h"
#include "engine/core/strings/unicode.h"
#include "platform/window/window.h"

namespace {
WindowHandler* g_handler = nullptr;

// The tolerance lets a scale that float rounding left at 0.99995 still count as 1.
bool IsUnit(float scale) { return scale >= 0.9999f && scale <= 1.0001f; }
}  // namespace

WindowHandler* WindowHandler::Instance() { return g_handler; }

void WindowHandler::SetInstance(WindowHandler* handler) { g_handler = handler; }

WindowHandler::~WindowHandler() {
    // Another handler may have been registered since, and destroying this one must not unregister
    // it.
    if (g_handler == this) g_handler = nullptr;
}

bool WindowHandler::HasNonUnitScale() const {
    return !IsUnit(m_state.scaleX) || !IsUnit(m_state.scaleY);
}

bool WindowHandler::IsBorderless() const { return m_state.borderless; }

void WindowHandler::DestroyWindow() {
    LOG_WARNING << "The window was asked to close";
}

void WindowHandler::GetFrameSize(uint32_t& width, uint32_t& height) const {
    width = 0;
    height = 0;
    if (!m_window) return;
    int32_t top = 0, left = 0, bottom = 0, right = 0;
    m_window->GetFrameSizes(top, left, bottom, right);
    width = static_cast<uint32_t>(left + right);
    height = static_cast<uint32_t>(top + bottom);
}

void WindowHandler::ShowMessageBox(const std::u16string& caption, const std::u16string& text) {
    LOG_WARNING << "Message box: " << util::WideToUtf8(caption) << ": " << util::WideToUtf8(text);
}
