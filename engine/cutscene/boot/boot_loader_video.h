#pragma once
// gameflow::BootLoaderVideo (page kind "video"): a boot page playing a keyframed video scene
// from the video cache, drawn over the whole screen as authored. The page stays for the
// scene's length (frame count x frame time) unless the page file gives a stay time; the scene
// moves only while the page stays (and during the fade-in when the page plays during it), so
// it fades in on its first frame and fades out on the frame it stopped at; reaching its last
// frame starts the fade-out at once. The page fades through a black quad over the scene.

#include <string>

#include "engine/gameflow/boot/boot_loader_state.h"

namespace cutscene {
class Video;
}

namespace gameflow {

class BootLoaderVideo : public BootLoaderState {
public:
    static constexpr const char* kKind = "video";

    explicit BootLoaderVideo(BootLoader& owner);
    // Gives the scene back to the video cache.
    ~BootLoaderVideo() override;

    // Takes the scene of that name; the stay time becomes its length.
    void SetImage(const std::string& name) override;
    void Render() override;
    void Tick(float dt) override;
    // A scene was found.
    bool IsValid() override { return m_video != nullptr; }

    cutscene::Video* GetVideo() const { return m_video; }

private:
    cutscene::Video* m_video = nullptr;  // borrowed from the video cache
};

// Registers the page kind with the boot-state factory.
void RegisterBootLoaderVideo();

}  // namespace gameflow
