// The visual kinds the factory knows, each registered by the kind itself: a kind adds its
// header and one call here, "Kind::Register(factory)", and keeps its keyword in its own file.
#include "engine/cutscene/video/video_vis.h"
#include "engine/cutscene/video/video_vis_alpha_biped.h"
#include "engine/cutscene/video/video_vis_biped.h"
#include "engine/cutscene/video/video_vis_p2d.h"
#include "engine/cutscene/video/video_vis_softbody.h"
#include "engine/cutscene/video/video_vis_sprite.h"
#include "engine/cutscene/video/video_vis_stream.h"
#include "engine/cutscene/video/video_vis_vanim.h"

namespace cutscene {

void RegisterVideoVisKinds(VideoVisFactory& factory) {
    VideoVisSprite::Register(factory);
    VideoVisBiped::Register(factory);
    VideoVisP2D::Register(factory);
    VideoVisAlphaBiped::Register(factory);
    VideoVisSoftbody::Register(factory);
    VideoVisVAnim::Register(factory);
    VideoVisStream::Register(factory);
}

}  // namespace cutscene
