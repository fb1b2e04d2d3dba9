/*
 * Keeps one maker function for the whole process and calls it on request, giving null while none
 * is set.
 */
#include "engine/gameflow/transition/swirl_picture.h"

namespace gameflow {

namespace {

SwirlPictureMaker g_maker = nullptr;

}  // namespace

void SetSwirlPictureMaker(SwirlPictureMaker maker) { g_maker = maker; }

std::unique_ptr<SwirlPicture> MakeSwirlPicture(int32_t cells, float maxDegrees) {
    return g_maker ? g_maker(cells, maxDegrees) : nullptr;
}

}  // namespace gameflow
