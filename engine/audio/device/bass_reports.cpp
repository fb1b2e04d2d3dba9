// The device's reports: library error texts and the list of output devices.
#include "engine/audio/device/bass_audio.h"
#include "engine/core/log/logger.h"

namespace audio {

// Returns string literals, so the caller frees nothing and may keep the pointer. A code without a
// case of its own gives "Unknown error".
const char* BassAudio::GetErrorText(int32_t code) {
    switch (code) {
    case 1:
        return "There is insufficient memory";
    case 3:
        return "There is no available device driver. The device may already be in use";
    case 6:
        return "The specified format is not supported by the device. Try changing the freq and flags "
               "parameters";
    case 8:
        return "BASS_Init has not been successfully called";
    case 9:
        return "BASS_Start has not been successfully called";
    case 14:
        return "The device has already been initialized. BASS_Free must be called before it can be "
               "initialized again";
    case 18:
        return "Can't get a free channel";
    case 21:
        return "Could not initialize 3D support";
    case 23:
        return "device is invalid";
    case 40:
        return "The sample's minimum time gap has not yet passed since the last channel was created";
    default:
        return "Unknown error";
    }
}

// Call this right after the mixer call that failed and on the same thread, because it reads that
// thread's last error and a later mixer call may replace it.
void BassAudio::ProcessError() {
    const int32_t code = static_cast<int32_t>(mixer::LastError());
    if (code == 0) return;
    LOG_ERROR << "[BASS] sound system error: " << GetErrorText(code);
}

void BassAudio::EnumerateDevices() const {
    const char* dashes = "------------------------------------------";
    LOG_INIT << dashes;
    LOG_INIT << "AUDIO INFORMATION";
    LOG_INIT << dashes;
    mixer::DeviceInfo device;
    // The list ends at the first index the mixer has no device for; with no devices, only the
    // heading is logged. Indexes start at 0 but the log counts from 1.
    for (uint32_t i = 0; m_mixer.GetDeviceInfo(i, device); ++i) {
        LOG_INIT << "Device " << (i + 1) << ":";
        LOG_INIT << " - Name   : " << (device.name.empty() ? std::string("invalid") : device.name);
        LOG_INIT << " - Driver : " << (device.driver.empty() ? std::string("no driver") : device.driver);
        // The flags are tested separately, so a device with all three set is logged as "enabled,
        // default, initialized".
        std::string status = (device.flags & mixer::kDeviceEnabled) ? "enabled" : "disabled";
        if (device.flags & mixer::kDeviceDefault) status += ", default";
        if (device.flags & mixer::kDeviceInitialised) status += ", initialized";
        LOG_INIT << " - Status : " << status;
    }
}

}  // namespace audio
