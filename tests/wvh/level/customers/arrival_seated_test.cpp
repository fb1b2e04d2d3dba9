// The seated party's drawing on the recording renderer: it happens once per frame, when the
// last seated member is drawn; the table first, then each seated member through the stencil
// (its mask shapes fill the stencil with 1 while only alpha is written, then the figure is
// drawn where the stencil equals 1); then a member standing on a seat tile once more, its
// figure held still for that draw.
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "tests/engine/anim/bones/vanim_test_support.h"
#include "tests/wvh/level/customers/arrival_fixture.h"
#include "tests/wvh/level/queries/query_fixture.h"
#include "wvh/data/object_tables.h"
#include "wvh/data/service_tables.h"
#include "wvh/level/customers/wvh_customer_group.h"
#include "wvh/objects/actor/wvh_actor.h"
#include "wvh/objects/prop/wvh_prop.h"

namespace arrivaltest {
namespace {

class SeatedDrawTest : public vanimtest::FigureTest {
protected:
    void SetUp() override {
        FigureTest::SetUp();
        for (const char* picture : {"body.png", "cutout.png", "top.png"}) Gfx().AddPicture(picture, 16, 16);
        vanimtest::Object mask = vanimtest::Square("cutout", "cutout.png", 1.0f, 0.0f, -20.0f, 6.0f);
        mask.type = "mask";
        WriteSource("guest_frontface_sitting",
                    {vanimtest::Square("body", "body.png", 0.0f, 0.0f, -12.0f, 10.0f), mask});
        WriteSource("guest_frontface_idle1", {vanimtest::Square("body", "body.png", 0.0f, 0.0f, -12.0f, 10.0f), mask});
        WriteSource("table", {vanimtest::Square("top", "top.png", 0.0f, 0.0f, 4.0f, 8.0f)});
        LoadCache();
        LoadSeatedTables(
            [this](const std::string& path, const std::string& text) { WriteFile(path, text); },
            "Customers = { { Name = 'Trio', MinSize = 3, MaxSize = 3, Actors = 'Guest', Logic = 'Plain' } }\n",
            "Props = { { Name = 'Table', States = 'free', ActiveLogic = 'table', BaseAnim = 'table' },\n"
            "  { Name = 'Takeout', States = 'free', ActiveLogic = 'table_takeout', BaseAnim = 'table' },\n"
            "  { Name = 'Chair', States = 'free', ActiveLogic = 'seat[frontface, sit]' } }\n");

        m_Level = std::make_unique<querytest::QueryLevel>();
        m_Level->UseGrid(8, 8, {0.0f, 0.0f}, 0.05f, 0.04f);
        m_Controller = std::make_unique<OrderController>(m_Level.get());
        m_Level->UseController(m_Controller.get());
        m_Level->UseStage(&m_Stage);
        m_Level->AddWaypoint(wvh::WVHWPBase::kBasic, 6, 6);
    }
    void TearDown() override {
        m_Group.reset();
        m_Level.reset();
        m_Controller.reset();
        FigureTest::TearDown();
    }

    wvh::WVHProp* Prop(const std::string& kind, int32_t x, int32_t y, const std::string& group = "g1") {
        auto prop = std::make_unique<wvh::WVHProp>(m_Level.get());
        prop->SetTypeName("PROP");
        prop->SetTilePosition(x, y);
        prop->SetGroup(group);
        EXPECT_TRUE(prop->Init(kind)) << kind;
        prop->GetLogic();
        wvh::WVHProp* placed = prop.get();
        m_Level->AddObject(std::move(prop));
        return placed;
    }

    // A party of three at table "g1" of that kind: the first two sit on their seats, the
    // third stands on its seat's tile. The table is occupied (hidden from the level).
    void SeatParty(const std::string& tableKind) {
        m_Table = Prop(tableKind, 2, 1);
        for (int32_t x = 1; x <= 3; ++x) Prop("Chair", x, 3);
        m_Group = std::make_unique<wvh::WVHCustomerGroup>(m_Level.get());
        ASSERT_TRUE(m_Group->Init("Trio", names::HashedName(tableKind)));
        ASSERT_EQ(m_Group->GetMembers().size(), 3u);
        for (const auto& member : m_Group->GetMembers()) {
            m_Members.push_back(member.actor);
            member.actor->SetTilePosition(member.seat->GetTileX(), member.seat->GetTileY());
        }
        ASSERT_TRUE(m_Members[0]->PlayAnimation("frontface_sitting", true, true));
        ASSERT_TRUE(m_Members[1]->PlayAnimation("frontface_sitting", true, true));
        ASSERT_TRUE(m_Members[2]->PlayAnimation("frontface_idle1", true, true));
        m_Members[2]->GetFigure().SetSpeed(0.5f);
        m_Table->SetHidden(true);
    }

    // The calls of the stencilled drawing, with every draw as "draw".
    std::vector<std::string> Sequence() {
        std::vector<std::string> out;
        for (const std::string& call : Gfx().Calls()) {
            if (call.rfind("DrawIndexVertex2D", 0) == 0 || call.rfind("DrawVertex2D", 0) == 0) {
                out.push_back("draw");
            } else if (call.rfind("SetStencil", 0) == 0 || call.rfind("DisableStencil", 0) == 0 ||
                       call.rfind("Clear(", 0) == 0 || call.rfind("SetRenderState(10,", 0) == 0) {
                out.push_back(call);
            }
        }
        return out;
    }

    wvh::WVHStagesInfo m_Stage;
    std::unique_ptr<OrderController> m_Controller;
    std::unique_ptr<querytest::QueryLevel> m_Level;
    std::unique_ptr<wvh::WVHCustomerGroup> m_Group;
    wvh::WVHProp* m_Table = nullptr;
    std::vector<wvh::WVHActor*> m_Members;
};

TEST_F(SeatedDrawTest, TheLastSeatedMemberDrawnDrawsThePartyThroughTheStencil) {
    SeatParty("Table");
    const math::Vec2 camera{0.0f, 0.0f};
    // The first seated member drawn: the second has not been drawn yet.
    m_Members[0]->Render(camera, 1.0f);
    Gfx().ClearRecord();
    m_Group->RenderSeated(m_Members[0], camera, 1.0f);
    EXPECT_TRUE(Sequence().empty());
    // A member that is not sitting never draws the party.
    m_Members[1]->Render(camera, 1.0f);
    Gfx().ClearRecord();
    m_Group->RenderSeated(m_Members[2], camera, 1.0f);
    EXPECT_TRUE(Sequence().empty());

    Gfx().ClearRecord();
    m_Group->RenderSeated(m_Members[1], camera, 1.0f);
    const std::vector<std::string> seated{"SetStencil(1, 1, 255, 0, 2, 0)",
                                          "Clear(0, 1, 0, false, false, true)",
                                          "SetRenderState(10, 8)",
                                          "draw",
                                          "SetStencil(3, 1, 0, 0, 2, 0)",
                                          "SetRenderState(10, 15)",
                                          "draw",
                                          "DisableStencil()"};
    std::vector<std::string> expected{"draw"};  // the table
    expected.insert(expected.end(), seated.begin(), seated.end());
    expected.insert(expected.end(), seated.begin(), seated.end());
    expected.push_back("draw");  // the member standing on its seat's tile
    EXPECT_EQ(Sequence(), expected);
    // The standing member's figure was held still for its draw and runs at full speed again.
    EXPECT_FLOAT_EQ(m_Members[2]->GetFigure().GetSpeed(), 1.0f);
    // Mask shapes show only in the stencil pass: the figures' own draws hide them again.
    EXPECT_FALSE(m_Members[0]->GetFigure().GetObject(1)->IsVisible());
    EXPECT_TRUE(m_Members[0]->GetFigure().GetObject(0)->IsVisible());
}

TEST_F(SeatedDrawTest, NothingIsDrawnAtAFreeTableOrATakeoutTable) {
    SeatParty("Table");
    for (wvh::WVHActor* member : m_Members) member->Render({0.0f, 0.0f}, 1.0f);
    // Nobody sits at the table as far as its logic knows: the level draws it itself.
    m_Table->SetHidden(false);
    Gfx().ClearRecord();
    m_Group->RenderSeated(m_Members[1], {0.0f, 0.0f}, 1.0f);
    EXPECT_TRUE(Sequence().empty());

    // A reservation at a take-out table.
    wvh::WVHProp* takeout = Prop("Takeout", 5, 1, "g2");
    Prop("Chair", 5, 3, "g2");
    wvh::WVHTableGroup* counter = nullptr;
    for (wvh::WVHTableGroup* table : m_Controller->GetTableGroups()) {
        if (table->m_Table == takeout) counter = table;
    }
    ASSERT_NE(counter, nullptr);
    takeout->SetHidden(true);
    m_Group->SetTableReservation(counter, false);
    Gfx().ClearRecord();
    m_Group->RenderSeated(m_Members[1], {0.0f, 0.0f}, 1.0f);
    EXPECT_TRUE(Sequence().empty());
}

}  // namespace
}  // namespace arrivaltest
