/*
 * Filters a renderer's recorded draws by picture name and gives their pixel boxes, so tests can
 * check what was shown.
 */
#include "tests/engine/ui/controls/control_test_support.h"

#include <algorithm>

#include "engine/graphics/images/image.h"

namespace controltest {

Box BoxOf(const testsupport::RecordingGraphics::Draw& draw) { return draw.Bounds(); }

std::vector<const testsupport::RecordingGraphics::Draw*> DrawsOf(const testsupport::RecordingGraphics& gfx,
                                                                 const std::string& picture) {
    std::vector<const testsupport::RecordingGraphics::Draw*> found;
    // A draw may have no texture, so that is tested before its name is read.
    for (const auto& draw : gfx.Draws())
        if (draw.texture0 && draw.texture0->GetName() == picture) found.push_back(&draw);
    return found;
}

// The namespace is needed: the member's name hides the free function.
std::vector<const testsupport::RecordingGraphics::Draw*> ControlTest::DrawsOf(const std::string& picture) {
    return controltest::DrawsOf(Gfx(), picture);
}

}  // namespace controltest
