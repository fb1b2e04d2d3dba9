#pragma once
// wvh::WVHDecoClip: a looping video clip that a decoration shows, and where decorations get
// their clips. By default clips are the renderer's video streams (Graphics::CreateVideo); a
// name whose clip does not open gives none and a decoration naming it leaves that visual
// out. Tests may install their own maker with SetDecoClipMaker.

#include <cstdint>
#include <functional>
#include <memory>
#include <string>

#include "engine/core/math/vector.h"

namespace wvh {

class WVHDecoClip {
public:
    virtual ~WVHDecoClip() = default;

    virtual void SetPaused(bool paused) = 0;
    // Polls up to `polls` times, `millis` milliseconds apart, until the first frame is
    // decoded (blocking); true when it came.
    virtual bool WaitForFirstFrame(int32_t polls, int32_t millis) = 0;
    // Looping on or off; drops any start and end times either way.
    virtual void SetLoop(bool on) = 0;
    // Advances the clip to the frame due now.
    virtual void Tick() = 0;
    // Sets the current frame as the renderer's texture of that stage.
    virtual void Bind(uint32_t stage) = 0;
    // The frame's size in screen units at scale 1.
    virtual math::Vec2 GetNormalizedSize() const = 0;
    // The texture coordinates of the used part's far corner: (1, 1) unless the texture is
    // padded beyond the frame.
    virtual math::Vec2 GetUsedExtent() const = 0;
};

using WVHDecoClipMaker = std::function<std::unique_ptr<WVHDecoClip>(const std::string& name)>;

// Installs the maker; an empty one puts back the renderer's.
void SetDecoClipMaker(WVHDecoClipMaker maker);
// A clip of that name from the installed maker; null when it has none.
std::unique_ptr<WVHDecoClip> MakeDecoClip(const std::string& name);

}  // namespace wvh
