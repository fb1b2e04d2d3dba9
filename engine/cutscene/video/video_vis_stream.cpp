/*
 * Shows a video clip as a textured quad and keeps its playback in step with the owner. SetSource
 * opens a clip through Open, which sizes the owner from the first frame; Update then pauses,
 * resumes and ticks the clip, and Render draws its current frame. The clip pointer and the paused
 * flag change together: wherever the clip is closed, the flag is cleared for the next one.
 */
#include "engine/cutscene/video/video_vis_stream.h"

#include <utility>

#include "engine/core/math/screen_metrics.h"
#include "engine/cutscene/video/vid_obj.h"
#include "engine/cutscene/video/video_vis_owner_box.h"
#include "engine/graphics/builders/quad_builders.h"
#include "engine/graphics/builders/vertex2d.h"
#include "engine/graphics/graphics.h"
#include "engine/graphics/video/theora_stream.h"
#include "engine/ui/video/video_fit.h"

namespace cutscene {

void VideoVisStream::Register(VideoVisFactory& factory) {
    factory.Register("ogv", [](VidObjBase* owner) -> std::unique_ptr<VideoVisBase> {
        return std::make_unique<VideoVisStream>(owner);
    });
}

VideoVisStream::VideoVisStream(VidObjBase* owner) : VideoVisBase(owner) {}

// Defined here because deleting the clip needs the complete TheoraStream type.
VideoVisStream::~VideoVisStream() = default;

void VideoVisStream::SetSource(const std::string& name) {
    if (name == GetSourceName()) return;
    VideoVisBase::SetSource(name);
    Open(name);
}

void VideoVisStream::Open(const std::string& name) {
    m_clip.reset();
    m_paused = false;
    m_clip = ui::OpenVideo(name);
    if (!m_clip) return;
    // This can hold the caller for about 250 ms, 10 polls of 25 ms, when the frame is slow to
    // come.
    m_clip->WaitForFirstFrame(kFirstFramePollMs, kFirstFramePolls);
    m_clip->Tick();
    if (!m_owner || !m_clip->HasClip()) return;
    const math::ScreenMetrics& screen = math::GetScreenMetrics();
    math::Vec2 size(static_cast<float>(m_clip->GetWidth()) / screen.width,
                    static_cast<float>(m_clip->GetHeight()) / screen.height);
    // On a screen 1024 wide, an alpha clip 1024 wide gives 1.0 and then 0.5, since half of each
    // frame is the alpha picture.
    if (m_clip->IsAlphaVideo()) size.x *= 0.5f;
    m_owner->SetSize(size);
}

void VideoVisStream::Render(const math::Vec2& origin, float scale) {
    graphics::Graphics* renderer = graphics::Graphics::Instance();
    if (!renderer || !m_owner || !m_clip || !m_clip->HasClip()) return;
    const math::Vec2 centre = GetDrawPosition(origin, scale);
    const math::Vec2 screenScale = m_owner->GetScreenScale();
    const math::Vec2 size(m_owner->GetSize().x * scale * screenScale.x, m_owner->GetSize().y * scale * screenScale.y);
    math::Vec2 uv0(0.0f, 0.0f);
    math::Vec2 uv1 = m_clip->GetUVScale();
    float rotation = m_owner->GetRotation();
    if (IsDrawnFlipped()) {
        // Exchanging only the horizontal coordinates mirrors the picture; the rotation is negated
        // along with it.
        std::swap(uv0.x, uv1.x);
        rotation = -rotation;
    }
    graphics::Vertex2D* vertices = graphics::GetScratchVertices();
    const uint32_t count = BuildQuadRotated(centre, size, rotation, uv0, uv1, m_owner->GetColor(), vertices);
    m_clip->Bind(0);
    renderer->DrawVertex2D(vertices, count, graphics::kPrimitiveTriangleList);
    // The box leaves rotation out, so a turned clip can reach beyond it.
    SetDrawnBox(centre - size * 0.5f, centre + size * 0.5f);
}

void VideoVisStream::RenderDebug(const math::Vec2& origin, float scale) { (void)origin, (void)scale; }

bool VideoVisStream::Update(float dt) {
    (void)dt;
    if (!m_clip) return false;
    const bool playing = IsOwnerAnimating();
    // Equal values mean the clip is in the wrong state: playing while marked paused needs a
    // resume, and not playing while not marked paused needs a pause. Otherwise SetPaused is not
    // called, so it runs once per change.
    if (playing == m_paused) {
        m_clip->SetPaused(!playing);
        m_paused = !playing;
    }
    if (playing) m_clip->Tick();
    return false;
}

void VideoVisStream::ReleaseResources() {
    m_clip.reset();
    m_paused = false;
}

void VideoVisStream::SetAnimTime(float seconds) {
    // Seeking does not touch the paused flag, so a paused clip stays marked as paused.
    if (m_clip) m_clip->Seek(seconds);
}

bool VideoVisStream::HitTest(const math::Vec2& point) { return OwnerBoxHolds(m_owner, point); }

bool VideoVisStream::CanHitTest() const { return m_clip != nullptr; }

}  // namespace cutscene
