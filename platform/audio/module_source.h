#pragma once
// Tracker modules rendered by libopenmpt, stereo at the mixer's output rate.

#include <cstddef>
#include <cstdint>
#include <memory>
#include <string>

#include "platform/audio/mixer.h"
#include "platform/audio/source.h"

typedef struct openmpt_module openmpt_module;

namespace mixer::detail {

class ModuleSource : public Source {
public:
    // Null with `reason` when libopenmpt does not take the bytes. libopenmpt's own log
    // stays silent.
    static std::unique_ptr<ModuleSource> Load(const void* data, size_t size, uint32_t rate, std::string& reason);
    ~ModuleSource() override;

    uint32_t Rate() const override { return m_rate; }
    uint32_t Channels() const override { return 2; }
    int64_t Length() const override { return m_length; }
    uint32_t Read(float* out, uint32_t frames) override;
    bool AtEnd() const override { return m_atEnd; }
    // Lands on the start of a row near the frame.
    int64_t Seek(int64_t frame) override;
    void SetLoop(bool loop) override;

private:
    ModuleSource(openmpt_module* module, uint32_t rate);

    openmpt_module* m_module;
    uint32_t m_rate;
    int64_t m_length;
    bool m_atEnd = false;
};

}  // namespace mixer::detail
