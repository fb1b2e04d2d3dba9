// A seated customer drawn with its table on the offscreen device, into the screen scaler's
// logical-size target as the game draws: the level draws the whole figure, the group draws
// the table over it and then the figure again only inside the figure's mask shape, so the
// table hides the lower body and the upper body shows over the table.
//
// Layout (64 x 64 pixels, 8-pixel tiles): the table figure covers x 12..28, y 12..28; the
// customer sits on tile (2, 3) with a red body over x 10..30, y 10..30 and a mask over
// x 14..26, y 6..18.
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "engine/anim/vfx/system/vfx_system.h"
#include "engine/anim/bones/vanim_cache.h"
#include "engine/gameflow/screen/screen_scale.h"
#include "engine/graphics/targets/image_cache.h"
#include "engine/ui/sprite/sprite_set.h"
#include "tests/engine/anim/bones/vanim_test_support.h"
#include "tests/support/gl/images_test_support.h"
#include "tests/wvh/level/customers/arrival_fixture.h"
#include "tests/wvh/level/queries/query_fixture.h"
#include "wvh/data/object_tables.h"
#include "wvh/data/service_tables.h"
#include "wvh/level/control/wvh_controller.h"
#include "wvh/level/customers/wvh_customer_group.h"
#include "wvh/objects/actor/wvh_actor.h"
#include "wvh/objects/prop/wvh_prop.h"

namespace arrivaltest {
namespace {

constexpr float kTile = 8.0f / static_cast<float>(dx9test::kSize);
constexpr uint32_t kTableBlue = dx9test::kBlue;
constexpr uint32_t kBodyRed = dx9test::kRed;

class SeatedGlTest : public imagestest::ImagesGlTest {
protected:
    void SetUp() override {
        ImagesGlTest::SetUp();
        graphics::SetContentScale(1.0f, 1.0f);
        WritePicture("vanim/red.png", imagestest::Solid(8, 8, kBodyRed));
        WritePicture("vanim/blue.png", imagestest::Solid(8, 8, kTableBlue));
        WritePicture("vanim/green.png", imagestest::Solid(8, 8, dx9test::kGreen));
        // Figures stand on the bottom centre of their tile: the customer's at (20, 32), the
        // table's at (20, 16).
        vanimtest::Object mask = vanimtest::Square("cutout", "vanim/green.png", 1.0f, 0.0f, -20.0f, 6.0f);
        mask.type = "mask";
        WriteFile("vanim/guest_frontface_sitting.va1",
                  vanimtest::ToVa1({vanimtest::Square("body", "vanim/red.png", 0.0f, 0.0f, -12.0f, 10.0f), mask}));
        WriteFile("vanim/table.va1",
                  vanimtest::ToVa1({vanimtest::Square("top", "vanim/blue.png", 0.0f, 0.0f, 4.0f, 8.0f)}));
        bones::VAnimCache::Instance().Clear();
        ASSERT_TRUE(bones::VAnimCache::Instance().LoadMegaPak("vanim/mega.p2k", true));

        LoadSeatedTables([this](const std::string& path, const std::string& text) { WriteFile(path, text); },
                         "Customers = { { Name = 'Single', Actors = 'Guest', Logic = 'Plain' } }\n",
                         "Props = { { Name = 'Table', States = 'free', ActiveLogic = 'table', BaseAnim = 'table' },\n"
                         "  { Name = 'Chair', States = 'free', ActiveLogic = 'seat[frontface, sit]' } }\n");

        m_Level = std::make_unique<querytest::QueryLevel>();
        m_Level->UseGrid(8, 8, {0.0f, 0.0f}, kTile, kTile);
        m_Controller = std::make_unique<OrderController>(m_Level.get());
        m_Level->UseController(m_Controller.get());
        m_Level->UseStage(&m_Stage);
        m_Level->AddWaypoint(wvh::WVHWPBase::kBasic, 6, 6);
        m_scale.Init(dx9test::kSize, dx9test::kSize, dx9test::kSize, dx9test::kSize);
    }
    void TearDown() override {
        m_scale.Release();
        m_Group.reset();
        m_Level.reset();
        m_Controller.reset();
        ui::SpriteSet::GetInstance().Clear();
        bones::VAnimCache::Instance().Clear();
        // The levels' effect system keeps pictures of the resource manager, which the base
        // tear-down empties: let them go first.
        vfx::VFXSystem::Instance().Clear();
        ImagesGlTest::TearDown();
    }

    wvh::WVHProp* Prop(const std::string& kind, int32_t x, int32_t y) {
        auto prop = std::make_unique<wvh::WVHProp>(m_Level.get());
        prop->SetTypeName("PROP");
        prop->SetTilePosition(x, y);
        prop->SetGroup("g1");
        EXPECT_TRUE(prop->Init(kind)) << kind;
        prop->GetLogic();
        wvh::WVHProp* placed = prop.get();
        m_Level->AddObject(std::move(prop));
        return placed;
    }

    // One frame into the scaler's target, cleared to black; its pixels read back.
    template <typename Draw>
    std::vector<uint32_t> TargetFrame(Draw draw) {
        EXPECT_TRUE(Renderer().BeginScene());
        EXPECT_TRUE(m_scale.BeginTarget());
        Renderer().Clear(dx9test::kBlack, 1.0f, 0, true, false, false);
        draw();
        m_scale.EndTarget();
        Renderer().EndScene();
        std::unique_ptr<uint32_t[]> pixels = m_scale.GetTarget()->ReadPixels();
        const uint32_t width = m_scale.GetTarget()->GetWidth();
        std::vector<uint32_t> out;
        if (!pixels) return out;
        for (uint32_t y = 0; y < dx9test::kSize; ++y)
            for (uint32_t x = 0; x < dx9test::kSize; ++x) out.push_back(pixels[y * width + x]);
        return out;
    }

    gameflow::ScreenScale m_scale;
    wvh::WVHStagesInfo m_Stage;
    std::unique_ptr<OrderController> m_Controller;
    std::unique_ptr<querytest::QueryLevel> m_Level;
    std::unique_ptr<wvh::WVHCustomerGroup> m_Group;
};

TEST_F(SeatedGlTest, TheTableCoversTheFigureExceptInsideItsMask) {
    ASSERT_TRUE(m_scale.GetTarget());
    wvh::WVHProp* table = Prop("Table", 2, 1);
    Prop("Chair", 2, 3);
    m_Group = std::make_unique<wvh::WVHCustomerGroup>(m_Level.get());
    ASSERT_TRUE(m_Group->Init("Single", names::HashedName("Table")));
    ASSERT_EQ(m_Group->GetMembers().size(), 1u);
    wvh::WVHActor* guest = m_Group->GetMembers().front().actor;
    guest->SetTilePosition(2, 3);
    ASSERT_TRUE(guest->PlayAnimation("frontface_sitting", true, true));
    // Occupied: the table's logic hides it from the level's drawing while somebody sits.
    table->SetHidden(true);

    const std::vector<uint32_t> pixels = TargetFrame([&] {
        guest->Render({0.0f, 0.0f}, 1.0f);
        m_Group->RenderSeated(guest, {0.0f, 0.0f}, 1.0f);
    });
    ASSERT_EQ(pixels.size(), dx9test::kSize * dx9test::kSize);
    EXPECT_TRUE(m_scale.GetTarget()->HasDepthStencil());
    struct Probe {
        const char* what;
        uint32_t x, y;
        uint32_t colour;
    };
    const Probe probes[] = {
        {"body inside the mask, over the table", 20, 14, kBodyRed},
        {"body below the mask: the table covers it", 20, 24, kTableBlue},
        {"body beside the table, drawn by the level", 11, 24, kBodyRed},
        {"mask above the body: the mask itself shows nothing", 20, 8, dx9test::kBlack},
        {"table corner outside the body", 27, 13, kTableBlue},
        {"floor", 44, 44, dx9test::kBlack},
    };
    for (const Probe& p : probes) {
        EXPECT_TRUE(dx9test::ColourNear(pixels[p.y * dx9test::kSize + p.x] | 0xFF000000u, p.colour, 8))
            << p.what << ": " << std::hex << pixels[p.y * dx9test::kSize + p.x];
    }
}

}  // namespace
}  // namespace arrivaltest
