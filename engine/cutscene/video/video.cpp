#include "engine/cutscene/video/video.h"

#include "engine/core/math/screen_metrics.h"
#include "engine/cutscene/entries/entry_factory.h"
#include "engine/cutscene/video/vid_obj.h"
#include "engine/cutscene/video/video_editing.h"
#include "engine/cutscene/video/video_effect.h"
#include "engine/graphics/graphics.h"

namespace cutscene {

namespace {

Video::EditorCreator g_editorCreator = nullptr;

}  // namespace

void Video::Register(EntryFactory& factory) {
    factory.Register(kEntryType, []() -> std::unique_ptr<VFXEntry> { return std::make_unique<Video>(); });
}

void Video::SetEditorCreator(EditorCreator creator) { g_editorCreator = creator; }

Video::Video() : m_effect(std::make_unique<VideoEffect>(*this)) {
    m_frameCount = 300;
    m_frameTime = kFrameTime;
    graphics::Graphics* renderer = graphics::Graphics::Instance();
    m_renderTargetsSupported = renderer && renderer->SupportsRenderTargets();
}

Video::~Video() = default;

bool Video::Clear() { return true; }
void Video::Tick(float dt, bool force) { (void)dt, (void)force; }
void Video::Render(const math::Vec2& origin, float scale) { (void)origin, (void)scale; }
void Video::RenderOverlay(const math::Vec2& origin, float scale) { (void)origin, (void)scale; }
bool Video::SaveState(script::WriteLua& writer) {
    (void)writer;
    return true;
}
bool Video::LoadState(lua_State* state) {
    (void)state;
    return true;
}
void Video::OnMouseHeld(int32_t button, const math::Vec2& point) { (void)button, (void)point; }
void Video::OnMousePress(int32_t button, const math::Vec2& point) { (void)button, (void)point; }
void Video::OnMouseClick(int32_t button, const math::Vec2& point) { (void)button, (void)point; }
void Video::OnMouseMove(const math::Vec2& previous, const math::Vec2& position) { (void)previous, (void)position; }
void Video::OnMouseWheel(int32_t sign, const math::Vec2& position) { (void)sign, (void)position; }
void Video::OnKeyDown(uint32_t key) { (void)key; }
void Video::OnKeyHeld(uint32_t key) { (void)key; }
void Video::SetTime(float seconds) { m_time = seconds; }
bool Video::HasEditor() const { return m_editor != nullptr; }
void Video::CreateEditor() {}
void Video::Restart() {}
void Video::OnRelease() {}
void Video::ResetState() {}
void Video::ReleaseResources() {}
void Video::Rewind() {}
bool Video::HitTest(const math::Vec2& point, bool all) {
    (void)point, (void)all;
    return false;
}
void Video::GetBounds(math::Vec2& min, math::Vec2& max, math::Vec2& maskMin, math::Vec2& maskMax) {
    (void)min, (void)max, (void)maskMin, (void)maskMax;
}
void Video::SetColor(const math::Vec4& colour) { m_color = colour; }
void Video::UpdateLayout(const math::Vec2& origin, float scale) { (void)origin, (void)scale; }
std::unique_ptr<VFXEntry> Video::Clone() const { return std::make_unique<Video>(); }
void Video::OnTriggerEvent(VidObjBase* object, VidKeyframe* key) {
    if (m_triggerCallback) m_triggerCallback(object, key, m_triggerUserData);
}

math::Vec2 Video::ConvertPos(const math::Vec2& filePosition) const { return filePosition; }
math::Vec2 Video::ConvertSize(const math::Vec2& fileSize) const { return fileSize; }
void Video::GotoFrame(int32_t frame) { SetTime(static_cast<float>(frame) * m_frameTime); }
void Video::ApplyObjects(bool events, bool sounds, bool setAnimationTime) { (void)events, (void)sounds, (void)setAnimationTime; }
void Video::PlayTriggerSound(VidObjBase* object, VidKeyframe* key) { (void)object, (void)key; }
void Video::StopSounds() {}
void Video::AddObject(std::unique_ptr<VidObjBase> object) {
    if (!object) return;
    object->SetOrderIndex(static_cast<int32_t>(m_objects.Count()));
    m_objects.Add(std::move(object));
}
void Video::GetObjectsAt(const math::Vec2& point, std::vector<VidObjBase*>& out) const { (void)point, (void)out; }
void Video::SwapWithPrevious(VidObjBase* object) { (void)object; }
void Video::SwapWithNext(VidObjBase* object) { (void)object; }

math::Vec2 Video::GetScreenSize() {
    const math::ScreenMetrics& metrics = math::GetScreenMetrics();
    return math::Vec2(metrics.width, metrics.height);
}

void Video::AttachEditor(std::unique_ptr<VideoEditor> editor, std::unique_ptr<VideoTimeline> timeline) {
    m_editor = std::move(editor);
    m_timeline = std::move(timeline);
}

void VideoEffect::Tick(float dt, bool flag) {
    PushToScene();
    m_video.Tick(dt, flag);
    PullFromScene();
}

void VideoEffect::Render(const math::Vec2& offset, float scale) {
    PushToScene();
    m_video.Render(offset, scale);
    PullFromScene();
}

void VideoEffect::SetColor(const math::Vec4& tint) {
    colour = tint;
    m_video.SetColor(tint);
}

void VideoEffect::PushToScene() {
    m_video.SetLooping(loop);
    m_video.SetMirrored(mirrored);
    m_video.SetOffset(position);
    m_video.SetScale(scale);
}

void VideoEffect::PullFromScene() {
    loop = m_video.IsLooping();
    time = m_video.GetTime();
    frameTime = m_video.GetFrameTime();
    frameCount = m_video.GetFrameCount();
    mirrored = m_video.IsMirrored();
    position = m_video.GetOffset();
    scale = m_video.GetScale();
    colour = m_video.GetColor();
}

}  // namespace cutscene
