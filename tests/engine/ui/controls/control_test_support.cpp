#include "tests/engine/ui/controls/control_test_support.h"

#include <algorithm>

#include "engine/graphics/images/image.h"

namespace controltest {

Box BoxOf(const testsupport::RecordingGraphics::Draw& draw) {
    Box box{1e9f, 1e9f, -1e9f, -1e9f};
    for (const Vertex2D& v : draw.vertices) {
        box.left = std::min(box.left, v.x);
        box.top = std::min(box.top, v.y);
        box.right = std::max(box.right, v.x);
        box.bottom = std::max(box.bottom, v.y);
    }
    return box;
}

std::vector<const testsupport::RecordingGraphics::Draw*> ControlTest::DrawsOf(const std::string& picture) {
    std::vector<const testsupport::RecordingGraphics::Draw*> found;
    for (const auto& draw : Gfx().Draws())
        if (draw.texture0 && draw.texture0->GetName() == picture) found.push_back(&draw);
    return found;
}

}  // namespace controltest
