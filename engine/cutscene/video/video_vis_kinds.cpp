// The visual kinds the factory knows, each registered by the kind itself: a kind adds its
// header and one call here, "Kind::Register(factory)", and keeps its keyword in its own file.
#include "engine/cutscene/video/video_vis.h"
#include "engine/cutscene/video/video_vis_sprite.h"

namespace cutscene {

void RegisterVideoVisKinds(VideoVisFactory& factory) {
    VideoVisSprite::Register(factory);
}

}  // namespace cutscene
