#pragma once
// Where mixed blocks go: the sound card through SDL, or a timer thread that mixes in real
// time and drops the result. Both call the mix function from their own thread until
// destroyed; destroy them without holding the lock the mix function takes.

#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "platform/audio/mixer.h"

namespace mixer::detail {

// Fills `frames` interleaved stereo float frames.
using MixFunction = std::function<void(float* out, uint32_t frames)>;

class OutputDriver {
public:
    virtual ~OutputDriver() = default;
    virtual uint32_t Rate() const = 0;
    // SDL's driver name; empty for the timer thread.
    virtual std::string DriverName() const = 0;
    // The outputs the driver offers, as the device list shows them (default first).
    virtual std::vector<DeviceInfo> Devices() const = 0;
};

// Null with `reason` when SDL has no audio driver or the default output does not open.
// The device may run at another rate than asked for; Rate() says which.
std::unique_ptr<OutputDriver> OpenDeviceOutput(uint32_t rate, uint32_t bufferFrames, MixFunction mix,
                                               std::string& reason);
std::unique_ptr<OutputDriver> OpenNullOutput(uint32_t rate, uint32_t blockFrames, MixFunction mix);

}  // namespace mixer::detail
