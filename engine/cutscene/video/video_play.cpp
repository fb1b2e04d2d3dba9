// The video scene's clock: placing the objects, the throttled tick with its end of
// playback, trigger sounds, and the mask target redrawn when the frame changes.
#include <algorithm>
#include <cmath>

#include "engine/audio/audio.h"
#include "engine/cutscene/video/vid_obj.h"
#include "engine/cutscene/video/video.h"
#include "engine/cutscene/video/video_editing.h"
#include "engine/cutscene/video/video_vis.h"
#include "engine/graphics/builders/pixel_helpers.h"
#include "engine/graphics/graphics.h"
#include "engine/graphics/targets/image_cache.h"

namespace cutscene {

namespace {

// The smallest 2^k (k from 1 to 31) not below the size; 0 when none is.
uint32_t PowerOfTwoAtLeast(uint32_t size) {
    // Starts at 2, so sizes 0 and 1 also give 2; 640 gives 1024 and 1024 stays 1024. Above 2^31
    // nothing fits, and ManageMaskTarget reads the 0 as "no target".
    for (uint32_t k = 1; k < 32; ++k)
        if ((1u << k) >= size) return 1u << k;
    return 0;
}

}  // namespace

void Video::GotoFrame(int32_t frame) { SetTime(static_cast<float>(frame) * m_frameTime); }

// Jumps to a time and applies the objects there with events and sounds on. Out-of-range times are
// clamped to 0..kMaxTime, and during a restart the visuals' own animation time is left alone.
void Video::SetTime(float seconds) {
    m_time = std::clamp(seconds, 0.0f, kMaxTime);
    ApplyObjects(true, true, !m_restarting);
}

void Video::ApplyObjects(bool events, bool sounds, bool setAnimationTime) {
    SortObjects();
    // Counted afresh on each call, so the scene also gets shorter when late keys are gone.
    m_frameCount = 0;
    for (const VidObjBase* object : m_objects) {
        const auto& keys = object->GetKeyframes().GetKeys();
        // Frames count from 0: objects whose last keys are at 10 and 24 give 25 frames. Only the
        // back key is read, so the keys must be in frame order.
        if (!keys.empty()) m_frameCount = std::max(m_frameCount, keys.back()->frame + 1);
    }
    for (VidObjBase* object : m_objects) {
        if (setAnimationTime && object->GetVisual()) object->GetVisual()->SetAnimTime(m_time);
        if (!object->GetKeyframes().GetKeys().empty()) object->ApplyFrame(m_time, events, sounds);
    }
    m_positioned = true;
}

// Gathers small steps until they reach kMinStep, then releases them as one. With steps of 0.4 x
// kMinStep the first two calls return false with dt 0, and the third returns true with dt 1.2 x
// kMinStep. A scene not yet positioned skips the wait and takes whatever was gathered.
bool Video::Throttle(float& dt, bool force) {
    if (!m_positioned) {
        dt += m_stepAccumulator;
        m_stepAccumulator = 0.0f;
        return true;
    }
    // A tick without time leaves the gathered time untouched and counts as a step only when
    // forced.
    if (dt <= 0.0f) return force;
    m_stepAccumulator += dt;
    if (m_stepAccumulator < kMinStep) {
        dt = 0.0f;
        return false;
    }
    dt = m_stepAccumulator;
    m_stepAccumulator = 0.0f;
    return true;
}

void Video::Tick(float dt, bool force) {
    // Read before Throttle rewrites dt, so a tick whose time is merely held back still counts as
    // real time, while a tick of zero places the objects silently.
    const bool fire = dt > 0.0f;
    const bool advance = Throttle(dt, force);
    if (m_editor) m_paused = true;
    // The first placing must come before Advance, because ApplyObjects computes the m_frameCount
    // from which Advance takes the end of playback.
    if ((!m_paused && !m_positioned && advance) || force) {
        ApplyObjects(fire, fire, false);
        if (m_timeline) m_timeline->RefreshRows();
    }
    DropEndedSounds();

    // Taken before Advance moves the time, so the comparison below can tell whether this tick
    // changed the frame.
    const int32_t frameBefore = GetCurrentFrame();
    if (!m_objects.IsEmpty() && !m_editor && !m_paused && advance) Advance(dt, fire);

    m_needsMask = false;
    for (VidObjBase* object : m_objects) {
        object->Update(dt);
        const VideoVisBase* visual = object->GetVisual();
        if (visual && visual->IsMask() && m_renderTargetsSupported && !m_disableMask) m_needsMask = true;
    }
    ManageMaskTarget();
    if (m_needsMask && m_maskTarget) {
        const bool frameChanged = GetCurrentFrame() != frameBefore;
        // Otherwise the picture already in the target is reused, which saves drawing the masked
        // objects again on ticks within one frame.
        if (!m_maskTarget->IsContentsValid() || force || frameChanged) DrawMask();
    }
    for (VidObjBase* object : m_objects)
        if (VideoVisBase* visual = object->GetVisual()) visual->PreRender(dt);

    // Objects the editor marked go now, after the walk, last first.
    m_objects.BeginWalk();
    for (size_t i = m_objects.Count(); i > 0; --i) {
        VidObjBase* object = m_objects.At(i - 1);
        if (object->IsMarkedForDeletion() && object->CanDelete()) {
            // Cleared before the removal, so the selection does not keep pointing at an object
            // that has left the scene.
            if (object == m_selectedObject) m_selectedObject = nullptr;
            m_objects.Remove(object);
        }
    }
    m_objects.Flush();

    if (m_timeline) m_timeline->Tick(dt);
    if (m_editor) m_editor->Tick(dt);
}

void Video::Advance(float dt, bool fire) {
    m_time += m_speed * dt;
    // The end lies one frame after the last key: 25 frames of 0.04 seconds end at 1.0.
    const float end = static_cast<float>(m_frameCount) * m_frameTime;
    if (m_time > end) {
        // Listeners run before the time is rewound or clamped, so they still see m_time past the
        // end.
        finishedEvent.Fire(this);
        if (m_looping)
            Rewind();
        else
            m_time = end;
    }
    for (VidObjBase* object : m_objects) object->ApplyFrame(m_time, fire, fire);
}

void Video::DropEndedSounds() {
    audio::Audio& device = audio::Audio::Instance();
    // While the device is paused the list stays as it is, so StopSounds can still reach those
    // channels.
    if (device.IsPaused()) return;
    // Walks backwards so that an erase shifts only entries already checked.
    for (size_t i = m_trackedSounds.size(); i > 0; --i)
        if (!device.IsChannelActive(m_trackedSounds[i - 1]))
            m_trackedSounds.erase(m_trackedSounds.begin() + static_cast<std::ptrdiff_t>(i - 1));
}

void Video::ManageMaskTarget() {
    if (m_needsMask && !m_disableMask && !m_maskTarget) {
        const math::Vec2 screen = GetScreenSize();
        // The mask rectangle in pixels, rounded up so no partial pixel is cut off. A mask from
        // 0.25 to 0.75 on a screen 1280 wide needs 640 pixels and gets a target 1024 wide; the
        // used part is then 640 / 1024 = 0.625.
        const auto width = static_cast<uint32_t>(std::ceil((m_maskMax.x - m_maskMin.x) * screen.x));
        const auto height = static_cast<uint32_t>(std::ceil((m_maskMax.y - m_maskMin.y) * screen.y));
        const uint32_t targetWidth = PowerOfTwoAtLeast(width);
        const uint32_t targetHeight = PowerOfTwoAtLeast(height);
        if (targetWidth > 0 && targetHeight > 0) {
            m_maskTextureExtent = math::Vec2(static_cast<float>(width) / static_cast<float>(targetWidth),
                                             static_cast<float>(height) / static_cast<float>(targetHeight));
            graphics::SnapToPixel(m_maskTextureExtent);
            m_maskTarget = graphics::GetRenderCache(targetWidth, targetHeight, 32, "video_play.cpp",
                                                    "cutscene::Video::Tick", __LINE__);
        }
        // Without a target, Render must not hold back the masked objects; clearing the flag makes
        // it draw them straight to the screen.
        if (!m_maskTarget) m_needsMask = false;
    }
    // A target no longer needed stays for later frames unless masking is off for good.
    if ((!m_needsMask || m_disableMask) && (m_disableMask || !m_renderTargetsSupported)) ReleaseMaskTarget();
}

void Video::DrawMask() {
    graphics::Graphics* renderer = graphics::Graphics::Instance();
    if (!renderer || !m_maskTarget->BeginRender()) return;
    m_maskTarget->Clear(0);
    // The mask writes alpha only and the masked objects colour only, so the target holds
    // the objects' colours under the mask's coverage. The mask rectangle's corner is the
    // target's origin.
    for (VidObjBase* object : m_objects) {
        const VideoVisBase* visual = object->GetVisual();
        if (!visual) continue;
        if (visual->IsMask())
            renderer->SetRenderState(graphics::kRenderStateColourWriteMask, 8);
        else if (object->CanMask())
            renderer->SetRenderState(graphics::kRenderStateColourWriteMask, 7);
        else
            continue;
        // With the mask's corner as origin, an object at 0.4 in a mask that starts at 0.25 is
        // drawn at 0.15 in the target.
        object->Render(m_maskMin, 1.0f);
    }
    m_maskTarget->EndRender();
    // All channels are opened again, or later drawing would inherit the last object's narrowed
    // write mask.
    renderer->SetRenderState(graphics::kRenderStateColourWriteMask, 255);
}

void Video::PlayTriggerSound(VidObjBase* object, VidKeyframe* key) {
    (void)object;
    if (!key || key->triggerSound.empty()) return;
    audio::Audio& device = audio::Audio::Instance();
    const uint32_t channel = device.PlaySound(key->triggerSound, 1.0f, 0.0f);
    // Only a long sound is remembered for StopSounds; a short one plays out by itself. Channel 0
    // is taken as nothing started.
    if (!m_containsAudio || channel == 0 || device.GetChannelLength(channel) <= kTrackedSoundLength) return;
    // A channel number can come back for a later sound, so it is listed once at most.
    if (std::find(m_trackedSounds.begin(), m_trackedSounds.end(), channel) == m_trackedSounds.end())
        m_trackedSounds.push_back(channel);
}

void Video::StopSounds() {
    if (m_trackedSounds.empty()) return;
    audio::Audio& device = audio::Audio::Instance();
    for (const uint32_t channel : m_trackedSounds) device.StopChannel(channel);
    m_trackedSounds.clear();
}

}  // namespace cutscene
