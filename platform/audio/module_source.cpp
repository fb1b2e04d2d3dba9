// libopenmpt behind ModuleSource.
#include "platform/audio/module_source.h"

#include <libopenmpt/libopenmpt.h>

#include <cmath>

namespace mixer::detail {

// Wraps a libopenmpt module as a stereo source for the mixer. Load creates the module and passes
// it to a ModuleSource, which owns it and destroys it. Read renders until it gets fewer frames
// than asked, then stays at the end until Seek clears the mark.
std::unique_ptr<ModuleSource> ModuleSource::Load(const void* data, size_t size, uint32_t rate, std::string& reason) {
    if (!data || size == 0) {
        reason = "no data";
        return nullptr;
    }
    int code = 0;
    openmpt_module* module = openmpt_module_create_from_memory2(
        data, size, &openmpt_log_func_silent, nullptr, &openmpt_error_func_ignore, nullptr, &code, nullptr, nullptr);
    if (!module) {
        const char* text = openmpt_error_string(code);
        // The text is copied into reason before libopenmpt's string is freed.
        reason = text ? text : "not a module";
        openmpt_free_string(text);
        return nullptr;
    }
    openmpt_module_set_repeat_count(module, 0);
    return std::unique_ptr<ModuleSource>(new ModuleSource(module, rate));
}

// Turns the song's duration into frames at the output rate: 2.5 seconds at 48000 give 120000.
ModuleSource::ModuleSource(openmpt_module* module, uint32_t rate)
    : m_module(module),
      m_rate(rate),
      m_length(static_cast<int64_t>(std::llround(openmpt_module_get_duration_seconds(module) * rate))) {}

ModuleSource::~ModuleSource() { openmpt_module_destroy(m_module); }

uint32_t ModuleSource::Read(float* out, uint32_t frames) {
    if (m_atEnd || frames == 0) {
        return 0;
    }
    size_t got = openmpt_module_read_interleaved_float_stereo(m_module, static_cast<int32_t>(m_rate), frames, out);
    // A short read still returns its frames; the calls after it return 0.
    if (got < frames) {
        m_atEnd = true;
    }
    return static_cast<uint32_t>(got);
}

void ModuleSource::SetLoop(bool loop) {
    // libopenmpt loops the song itself, seamlessly and from the song's restart position;
    // played once, the last notes ring on a little past the song's length.
    openmpt_module_set_repeat_count(m_module, loop ? -1 : 0);
}

int64_t ModuleSource::Seek(int64_t frame) {
    double landed = openmpt_module_set_position_seconds(m_module, static_cast<double>(frame) / m_rate);
    m_atEnd = false;
    // Reports where libopenmpt landed, which may differ from the frame asked for.
    return static_cast<int64_t>(std::llround(landed * m_rate));
}

}  // namespace mixer::detail
