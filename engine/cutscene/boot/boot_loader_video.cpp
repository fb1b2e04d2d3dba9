/*
 * Plays a cached video scene as a boot page: SetImage borrows the scene and sets the stay timer to
 * its length, Tick advances it while the page stays, and Render draws it under the fade quad.
 */
#include "engine/cutscene/boot/boot_loader_video.h"

#include "engine/cutscene/video/video.h"
#include "engine/cutscene/video/video_cache.h"
#include "engine/gameflow/boot/boot_state_factory.h"

namespace gameflow {

BootLoaderVideo::BootLoaderVideo(BootLoader& owner) : BootLoaderState(owner) {}

BootLoaderVideo::~BootLoaderVideo() {
    if (m_video) cutscene::VideoCache::Instance().ReleaseVideo(m_video);
}

void BootLoaderVideo::SetImage(const std::string& name) {
    BootLoaderState::SetImage(name);
    // The old scene goes back before the next is asked for, so the page holds one at a time; an
    // unknown name leaves m_video null.
    if (m_video) cutscene::VideoCache::Instance().ReleaseVideo(m_video);
    m_video = cutscene::VideoCache::Instance().GetVideo(name);
    if (!m_video) return;
    // A scene fresh from its file counts its frames when it is first placed.
    m_video->Tick(0.0f, false);
    // A scene of 60 frames at 0.05 seconds each stays for 3 seconds.
    m_stay.Start(static_cast<float>(m_video->GetFrameCount()) * m_video->GetFrameTime());
}

void BootLoaderVideo::Tick(float dt) {
    BootLoaderState::Tick(dt);
    if (!m_video) return;
    const bool playing = !m_stay.IsDone() && (m_fadeIn.IsDone() || m_playDuringFadeIn);
    // A held scene is still ticked, with a step of 0, so its time does not advance.
    m_video->Tick(playing ? dt : 0.0f, false);
    // The last frame starts the fade-out, which then shows that frame.
    if (playing && m_video->GetCurrentFrame() >= m_video->GetFrameCount()) m_stay.m_remaining = -1.0f;
}

void BootLoaderVideo::Render() {
    if (m_video) m_video->Render(math::Vec2{0.0f, 0.0f}, 1.0f);
    DrawFadeQuad();
}

void RegisterBootLoaderVideo() {
    BootStateFactory::Instance().Register(BootLoaderVideo::kKind, [](BootLoader& owner) -> std::unique_ptr<BootLoaderState> {
        return std::make_unique<BootLoaderVideo>(owner);
    });
}

}  // namespace gameflow
