/*
 * Turns a name into a usable scene by asking the shared entry cache under one kind and checking
 * that the entry really is a Video. VideoCacheSource sits on top for the effect layer: it hands
 * out a scene's VideoEffect and, on return, finds the scene again through that adapter. Preloading
 * is a get followed at once by a release. Neither class keeps state here, so balancing each
 * successful get with one release is up to the caller.
 */
#include "engine/cutscene/video/video_cache.h"

#include "engine/core/log/logger.h"
#include "engine/cutscene/entries/entry_cache.h"
#include "engine/cutscene/video/video.h"
#include "engine/cutscene/video/video_effect.h"

namespace cutscene {

namespace {

constexpr const char* kCacheKind = "Video";

}  // namespace

VideoCache& VideoCache::Instance() {
    static VideoCache cache;
    return cache;
}

Video* VideoCache::GetVideo(const std::string& name) {
    VFXEntry* entry = VFXEntryCache::GetEntry(kCacheKind, name);
    if (!entry) return nullptr;
    auto* video = dynamic_cast<Video*>(entry);
    if (entry->GetEntryType() != Video::kEntryType || !video) {
        LOG_ERROR << "Invalid data returned!";
        return nullptr;
    }
    return video;
}

void VideoCache::ReleaseVideo(Video* video) { VFXEntryCache::ReleaseEntry(video); }

void VideoCache::PreloadVideo(const std::string& name) {
    if (Video* video = GetVideo(name)) ReleaseVideo(video);
}

vfx::EffectVideo* VideoCacheSource::GetVideo(const std::string& name) {
    Video* video = VideoCache::Instance().GetVideo(name);
    if (!video) return nullptr;
    VideoEffect& effect = video->GetEffect();
    // The adapter's fields may still hold values from earlier use; without this pull the next
    // PushToScene would write them over the scene's own loop, mirror, offset and scale.
    effect.PullFromScene();
    return &effect;
}

void VideoCacheSource::ReleaseVideo(vfx::EffectVideo* video) {
    auto* effect = dynamic_cast<VideoEffect*>(video);
    if (!effect) return;
    VideoCache::Instance().ReleaseVideo(&effect->GetVideo());
}

void VideoCacheSource::PreloadVideo(const std::string& name) { VideoCache::Instance().PreloadVideo(name); }

}  // namespace cutscene
