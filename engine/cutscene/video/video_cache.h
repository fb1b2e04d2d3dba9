#pragma once
// cutscene::VideoCache: where owners get video scenes by name and give them back. A thin
// accessor over the entry cache's "Video" kind (entry_cache.h): a name is a scene file
// ("intro" is "cutscenes/intro.lua"), a given-back scene is kept and handed out again for the
// same file after Restart and ResetState.
//
// cutscene::VideoCacheSource is the same cache as the effect layer's clip source
// (vfx::VideoSource): the scenes are handed out as their vfx::EffectVideo adapters.
//
// Main thread only.

#include <string>

#include "engine/anim/vfx/system/video_source.h"

namespace cutscene {

class Video;

class VideoCache {
public:
    static VideoCache& Instance();

    // A scene for the name, or null (an empty name, a file that does not load); the caller
    // gives it back exactly once with ReleaseVideo.
    Video* GetVideo(const std::string& name);
    void ReleaseVideo(Video* video);
    // Loads the scene and gives it back at once, so that a later request finds it loaded.
    void PreloadVideo(const std::string& name);
};

class VideoCacheSource : public vfx::VideoSource {
public:
    vfx::EffectVideo* GetVideo(const std::string& name) override;
    // Clips other than this cache's scenes are ignored.
    void ReleaseVideo(vfx::EffectVideo* video) override;
    void PreloadVideo(const std::string& name) override;
};

}  // namespace cutscene
