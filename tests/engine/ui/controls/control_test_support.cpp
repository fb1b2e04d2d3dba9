#include "tests/engine/ui/controls/control_test_support.h"

#include <algorithm>

#include "engine/graphics/images/image.h"

namespace controltest {

Box BoxOf(const testsupport::RecordingGraphics::Draw& draw) {
    return draw.Bounds();
}

std::vector<const testsupport::RecordingGraphics::Draw*> ControlTest::DrawsOf(const std::string& picture) {
    std::vector<const testsupport::RecordingGraphics::Draw*> found;
    for (const auto& draw : Gfx().Draws())
        if (draw.texture0 && draw.texture0->GetName() == picture) found.push_back(&draw);
    return found;
}

}  // namespace controltest
