// The visual factory knows every kind under its keyword, in any case, and stores the name it
// was asked for.
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <typeindex>
#include <typeinfo>

#include "engine/cutscene/video/vid_obj.h"
#include "engine/cutscene/video/video_vis.h"
#include "engine/cutscene/video/video_vis_alpha_biped.h"
#include "engine/cutscene/video/video_vis_biped.h"
#include "engine/cutscene/video/video_vis_p2d.h"
#include "engine/cutscene/video/video_vis_softbody.h"
#include "engine/cutscene/video/video_vis_stream.h"
#include "engine/cutscene/video/video_vis_vanim.h"

namespace video_vis_kinds_test {

// Each pass makes a visual from the keyword and compares its dynamic type, so an alpha biped that
// came back as a plain biped would fail although the one class derives from the other. The
// mixed-case keywords check two things at once: the lookup ignores case, while GetKindName must
// return the exact spelling asked for. The owner is declared outside the loop because the visuals
// keep a pointer to it.
TEST(VideoVisKindsTest, EachKeywordMakesItsKind) {
    cutscene::VidObjBase owner(nullptr, "");
    const struct {
        const char* keyword;
        std::type_index kind;
        // True for "p2d" alone, as it tests clicks against its owner's box and needs no particle
        // system for that.
        bool decidesClicksEmpty;  // before any source is loaded
    } cases[] = {
        {"biped", typeid(cutscene::VideoVisBiped), false},
        {"p2d", typeid(cutscene::VideoVisP2D), true},
        {"Alpha_Biped", typeid(cutscene::VideoVisAlphaBiped), false},
        {"SOFTBODY", typeid(cutscene::VideoVisSoftbody), false},
        {"vanim", typeid(cutscene::VideoVisVAnim), false},
        {"ogv", typeid(cutscene::VideoVisStream), false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.keyword);
        std::unique_ptr<cutscene::VideoVisBase> visual = cutscene::VideoVisBase::CreateFromName(c.keyword, &owner);
        ASSERT_NE(visual, nullptr);
        EXPECT_EQ(std::type_index(typeid(*visual)), c.kind);
        EXPECT_EQ(visual->GetKindName(), c.keyword);
        EXPECT_EQ(visual->GetOwner(), &owner);
        EXPECT_EQ(visual->CanHitTest(), c.decidesClicksEmpty);
    }
}

}  // namespace video_vis_kinds_test
