/*
 * Holds one unowned host pointer; while it is null, callers get the default host.
 */
#include "engine/ui/input/input_host.h"

namespace input {

namespace {

InputHost g_defaultHost;
InputHost* g_host = nullptr;

}  // namespace

void SetInputHost(InputHost* host) { g_host = host; }

InputHost& GetInputHost() { return g_host ? *g_host : g_defaultHost; }

}  // namespace input
