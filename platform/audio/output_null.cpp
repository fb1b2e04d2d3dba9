// The output without a sound card: a thread that mixes in real time and drops the result,
// so that sounds still advance and end while the game runs silently.
#include <algorithm>
#include <chrono>
#include <condition_variable>
#include <mutex>
#include <thread>

#include "platform/audio/output.h"

namespace mixer::detail {

namespace {

class NullOutput : public OutputDriver {
public:
    NullOutput(uint32_t rate, uint32_t blockFrames, MixFunction mix)
        : m_rate(rate), m_blockFrames(blockFrames), m_mix(std::move(mix)), m_thread([this] { Run(); }) {}

    ~NullOutput() override {
        {
            std::lock_guard<std::mutex> lock(m_mutex);
            m_stop = true;
        }
        m_wake.notify_all();
        m_thread.join();
    }

    uint32_t Rate() const override { return m_rate; }
    std::string DriverName() const override { return std::string(); }
    std::vector<DeviceInfo> Devices() const override { return {}; }

private:
    void Run() {
        using Clock = std::chrono::steady_clock;
        const Clock::time_point start = Clock::now();
        std::vector<float> block(size_t{m_blockFrames} * 2);
        uint64_t mixed = 0;
        std::unique_lock<std::mutex> lock(m_mutex);
        while (!m_stop) {
            lock.unlock();
            double elapsed = std::chrono::duration<double>(Clock::now() - start).count();
            uint64_t due = static_cast<uint64_t>(elapsed * m_rate);
            // After a long stall (a suspended machine) skip ahead rather than mix it all.
            if (due > mixed + m_rate / 2) {
                mixed = due - m_rate / 2;
            }
            while (mixed < due) {
                uint32_t frames = static_cast<uint32_t>(std::min<uint64_t>(due - mixed, m_blockFrames));
                m_mix(block.data(), frames);
                mixed += frames;
            }
            lock.lock();
            m_wake.wait_for(lock, std::chrono::milliseconds(10), [this] { return m_stop; });
        }
    }

    const uint32_t m_rate;
    const uint32_t m_blockFrames;
    MixFunction m_mix;
    std::mutex m_mutex;
    std::condition_variable m_wake;
    bool m_stop = false;
    std::thread m_thread;  // last: starts once everything above is set
};

}  // namespace

std::unique_ptr<OutputDriver> OpenNullOutput(uint32_t rate, uint32_t blockFrames, MixFunction mix) {
    return std::make_unique<NullOutput>(rate, blockFrames, std::move(mix));
}

}  // namespace mixer::detail
