/*
 * Holds what the visual kinds share: creation by keyword, defaults for the optional operations,
 * the lip sync fields, and helpers that read the owner's state. A kind draws itself from those
 * helpers and reports the covered rectangle back to its owner through SetDrawnBox. The owner is a
 * plain pointer that is not owned and may be null, and each helper checks for that.
 */
#include "engine/cutscene/video/video_vis.h"

#include "engine/core/log/logger.h"
#include "engine/core/names/name_hash.h"
#include "engine/cutscene/video/vid_obj.h"
#include "engine/cutscene/video/video.h"

namespace cutscene {

std::unique_ptr<VideoVisBase> VideoVisBase::CreateFromName(const std::string& kindName, VidObjBase* owner) {
    std::unique_ptr<VideoVisBase> visual = VideoVisFactory::Instance().Create(kindName, owner);
    if (!visual) {
        LOG_ERROR << "unable to create visual object " << kindName;
        return nullptr;
    }
    // Set only after construction, so a kind's constructor still sees an empty name and the hash
    // -1.
    visual->SetKind(kindName);
    return visual;
}

VideoVisBase::VideoVisBase(VidObjBase* owner) : m_owner(owner) {}

VideoVisBase::~VideoVisBase() = default;

bool VideoVisBase::PreRender(float dt) {
    (void)dt;
    return true;
}

void VideoVisBase::SetSource(const std::string& name) { m_sourceName = name; }

void VideoVisBase::RestartAnimation() {}

void VideoVisBase::ReleaseResources() {}

void VideoVisBase::SetAnimTime(float seconds) { (void)seconds; }

void VideoVisBase::Reset() { SetLipSync(nullptr, "", ""); }

void VideoVisBase::Renew() {}

void VideoVisBase::OnVisibilityChanged(bool visible) { (void)visible; }

void VideoVisBase::UpdateLayout(const math::Vec2& origin, float scale) { (void)origin, (void)scale; }

bool VideoVisBase::SupportsLipSync() const { return false; }

void VideoVisBase::SetLipSync(const audio::VoiceLipSync* source, const std::string& name,
                              const std::string& secondName) {
    // The three fields are set or cleared together: a source the kind cannot use also wipes the
    // previous one, so no old name stays beside a null source.
    if (source && SupportsLipSync()) {
        m_voiceSource = source;
        m_voiceName = name;
        m_secondVoiceName = secondName;
    } else {
        m_voiceSource = nullptr;
        m_voiceName.clear();
        m_secondVoiceName.clear();
    }
}

Video* VideoVisBase::GetScene() const { return m_owner ? m_owner->GetVideo() : nullptr; }

// An owner at 0.75 with origin 0.25 and scale 2 is drawn at (0.75 - 0.25) x 2 = 1.0. Without an
// owner the result is the corner (0, 0).
math::Vec2 VideoVisBase::GetDrawPosition(const math::Vec2& origin, float scale) const {
    if (!m_owner) return math::Vec2(0.0f, 0.0f);
    return (m_owner->GetScreenPos() - origin) * scale;
}

bool VideoVisBase::IsDrawnFlipped() const {
    if (!m_owner) return false;
    const Video* scene = GetScene();
    const bool mirrored = scene && scene->IsMirrored();
    // Two flips cancel out: a flipped owner in a mirrored scene is drawn unflipped. A missing
    // scene counts as not mirrored.
    return mirrored != m_owner->IsFlipped();
}

bool VideoVisBase::IsOwnerAnimating() const { return m_owner && m_owner->IsEnabled() && m_owner->IsVisible(); }

void VideoVisBase::SetDrawnBox(const math::Vec2& min, const math::Vec2& max) {
    if (m_owner) m_owner->SetDrawnBox(min, max);
}

void VideoVisBase::SetKind(const std::string& kindName) {
    m_kindName = kindName;
    m_kindHash = kindName.empty() ? -1 : static_cast<int32_t>(names::NameHash(kindName, true));
}

VideoVisFactory& VideoVisFactory::Instance() {
    static VideoVisFactory factory;
    return factory;
}

// Registering in the constructor means the kinds are in place before Instance first returns, so
// CreateFromName needs no separate setup call.
VideoVisFactory::VideoVisFactory() { RegisterVideoVisKinds(*this); }

}  // namespace cutscene
