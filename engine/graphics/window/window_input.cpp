/*
 * Connects one input sink with one window host through two static pointers, and tells the current
 * sink when the host changes.
 */
#include "engine/graphics/window/window_input.h"

namespace graphics {

namespace {
WindowInputSink* g_sink = nullptr;
WindowInputHost* g_host = nullptr;
}  // namespace

WindowInputSink& WindowInputSink::Get() {
    // Allocated and not deleted, so Get still works while other static objects are being
    // destroyed.
    static WindowInputSink& defaults = *new WindowInputSink();
    return g_sink ? *g_sink : defaults;
}

void WindowInputSink::SetInstance(WindowInputSink* sink) {
    g_sink = sink;
    if (sink && g_host) sink->OnHostChanged(g_host);
}

void WindowInputSink::AttachHost(WindowInputHost* host) {
    g_host = host;
    Get().OnHostChanged(host);
}

void WindowInputSink::DetachHost(WindowInputHost* host) {
    if (!host || g_host != host) return;
    // Cleared before the notification, so a sink that calls GetHost inside OnHostChanged already
    // gets null.
    g_host = nullptr;
    Get().OnHostChanged(nullptr);
}

WindowInputHost* WindowInputSink::GetHost() { return g_host; }

WindowInputSink::~WindowInputSink() {
    if (g_sink == this) g_sink = nullptr;
}

}  // namespace graphics
