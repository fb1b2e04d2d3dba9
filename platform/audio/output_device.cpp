// The sound card output over SDL2's audio callback.
#include <SDL2/SDL.h>

#include "platform/audio/output.h"

namespace mixer::detail {

namespace {

// Plays the mix on the default sound card. Open starts SDL's audio subsystem, opens the device and
// unpauses it, after which SDL calls Callback from its own thread and Callback passes the buffer
// to the mix function. The destructor closes the device before the subsystem and before the
// members the callback uses go away. It also cleans up after an Open that failed halfway, since it
// undoes only the steps that were recorded.
class DeviceOutput : public OutputDriver {
public:
    explicit DeviceOutput(MixFunction mix) : m_mix(std::move(mix)) {}

    ~DeviceOutput() override {
        if (m_device != 0) {
            SDL_CloseAudioDevice(m_device);  // waits for a running callback
        }
        if (m_subsystem) {
            SDL_QuitSubSystem(SDL_INIT_AUDIO);
        }
    }

    bool Open(uint32_t rate, uint32_t bufferFrames, std::string& reason) {
        if (SDL_InitSubSystem(SDL_INIT_AUDIO) != 0) {
            reason = SDL_GetError();
            return false;
        }
        m_subsystem = true;
        m_driver = SDL_GetCurrentAudioDriver() ? SDL_GetCurrentAudioDriver() : "";
        SDL_AudioSpec want{};
        want.freq = static_cast<int>(rate);
        want.format = AUDIO_F32SYS;
        want.channels = 2;
        want.samples = static_cast<Uint16>(bufferFrames);
        want.callback = &DeviceOutput::Callback;
        // The callback gets this raw pointer, so the object must stay at one address while the
        // device is open.
        want.userdata = this;
        SDL_AudioSpec have{};
        // SDL converts our float stereo to whatever the card takes, except the rate: the
        // mix itself runs at the card's rate.
        m_device = SDL_OpenAudioDevice(nullptr, 0, &want, &have, SDL_AUDIO_ALLOW_FREQUENCY_CHANGE);
        if (m_device == 0) {
            reason = SDL_GetError();
            return false;
        }
        // The card's actual rate, which may differ from the one asked for; the mix has to use this
        // one or the pitch would be wrong.
        m_rate = static_cast<uint32_t>(have.freq);
        int count = SDL_GetNumAudioDevices(0);
        // The names are read once here, so Devices() does not show a card plugged in later.
        for (int i = 0; i < count; ++i) {
            const char* name = SDL_GetAudioDeviceName(i, 0);
            m_names.emplace_back(name ? name : "");
        }
        // SDL opens the device paused, so no callback runs until the rate and names above are set.
        SDL_PauseAudioDevice(m_device, 0);
        return true;
    }

    uint32_t Rate() const override { return m_rate; }
    std::string DriverName() const override { return m_driver; }

    std::vector<DeviceInfo> Devices() const override {
        std::vector<DeviceInfo> devices;
        devices.push_back({"Default", m_driver, kDeviceEnabled | kDeviceDefault | kDeviceInitialised});
        for (const std::string& name : m_names) {
            devices.push_back({name, m_driver, kDeviceEnabled});
        }
        return devices;
    }

private:
    static void SDLCALL Callback(void* user, Uint8* stream, int length) {
        auto* self = static_cast<DeviceOutput*>(user);
        // SDL gives the length in bytes, and a stereo float frame takes 8: a length of 4096 is 512
        // frames.
        self->m_mix(reinterpret_cast<float*>(stream), static_cast<uint32_t>(length) / (2 * sizeof(float)));
    }

    MixFunction m_mix;
    bool m_subsystem = false;  // SDL's audio subsystem was started here
    SDL_AudioDeviceID m_device = 0;
    uint32_t m_rate = 0;
    std::string m_driver;
    std::vector<std::string> m_names;
};

}  // namespace

std::unique_ptr<OutputDriver> OpenDeviceOutput(uint32_t rate, uint32_t bufferFrames, MixFunction mix,
                                               std::string& reason) {
    auto output = std::make_unique<DeviceOutput>(std::move(mix));
    if (!output->Open(rate, bufferFrames, reason)) {
        return nullptr;
    }
    return output;
}

}  // namespace mixer::detail
