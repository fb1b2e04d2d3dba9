// The biped widget in a real UI manager with the fixture folder's waving figure: the layout
// done once and again only after a move or a resize, the anchor with and without
// CenterBiped, the automatic scale (empty bounds and empty widgets included), and the keys it
// reads and writes.

#include <gtest/gtest.h>

#include <algorithm>
#include <string>

#include "engine/anim/bones/biped_instance.h"
#include "engine/anim/widgets/ui_biped_widget.h"
#include "engine/graphics/window/screen_values.h"
#include "tests/engine/anim/widgets/anim_widget_test_support.h"
#include "tests/support/ui/field_round_trip.h"
#include "tests/support/ui/manager_test_support.h"

namespace animwidgettest {
namespace {

using ui::UIBipedWidget;

class BipedWidgetTest : public managertest::ManagerTest {
protected:
    void SetUp() override {
        ManagerTest::SetUp();
        graphics::SetContentScale(1.0f, 1.0f);
        ui::RegisterAnimWidgetKinds();
        ASSERT_TRUE(LoadBipeds(Folder().Path()));
    }
    void TearDown() override {
        ManagerTest::TearDown();
        DropAnimations();
    }
    // A biped widget with the keys at (0.4, 0.5), 0.2 x 0.4, in a panel of its own.
    UIBipedWidget* LoadFigure(const std::string& keys) {
        const std::string id = std::to_string(m_loads++);
        ui::UIWidget* panel = LoadPanel("ui/biped" + id + ".ui", "{ Type = 'panel', Name = 'P" + id +
                                                                     "', Size = { 1, 1 }, Children = { "
                                                                     "{ Type = 'biped', Name = 'Figure', "
                                                                     "Pos = { 0.4, 0.5 }, Size = { 0.2, 0.4 }, " +
                                                                     keys + " } } }");
        return panel ? dynamic_cast<UIBipedWidget*>(panel->FindChild("Figure")) : nullptr;
    }
    // One tick and one draw of the manager.
    void Frame() {
        Manager().Tick(1.0f / 30.0f);
        Manager().Render({0.0f, 0.0f}, 1.0f);
    }
    static void ExpectAt(const UIBipedWidget& figure, float x, float y) {
        EXPECT_NEAR(figure.GetPlayer().GetPosition().x, x, 1e-6f);
        EXPECT_NEAR(figure.GetPlayer().GetPosition().y, y, 1e-6f);
    }
    int m_loads = 0;
};

TEST_F(BipedWidgetTest, LaysOutOnceAndAgainOnlyAfterAMoveOrAResize) {
    UIBipedWidget* figure = LoadFigure("Biped = 'waver', BipedScale = 0.5");
    ASSERT_NE(figure, nullptr);
    ASSERT_NE(figure->GetPlayer().GetAnimation(), nullptr);
    EXPECT_EQ(figure->GetLayoutCount(), 0) << "nothing before the first draw";
    for (int i = 0; i < 5; ++i) Frame();
    EXPECT_EQ(figure->GetLayoutCount(), 1);
    ExpectAt(*figure, 0.5f, 0.9f);  // the middle of the bottom edge
    EXPECT_FLOAT_EQ(figure->GetPlayer().GetScale(), 0.5f);

    figure->SetPos({0.2f, 0.3f});
    for (int i = 0; i < 3; ++i) Frame();
    EXPECT_EQ(figure->GetLayoutCount(), 2);
    ExpectAt(*figure, 0.3f, 0.7f);

    figure->SetSize({0.4f, 0.6f});
    for (int i = 0; i < 3; ++i) Frame();
    EXPECT_EQ(figure->GetLayoutCount(), 3);
    ExpectAt(*figure, 0.4f, 0.9f);
    EXPECT_FLOAT_EQ(figure->GetPlayer().GetScale(), 0.5f) << "a set scale does not follow the size";

    // Hidden, it is neither drawn nor laid out.
    figure->SetPos({0.1f, 0.1f});
    figure->SetVisible(false);
    for (int i = 0; i < 3; ++i) Frame();
    EXPECT_EQ(figure->GetLayoutCount(), 3);
}

TEST_F(BipedWidgetTest, CenterBipedPutsTheFigureInTheMiddleOfTheHeight) {
    UIBipedWidget* figure = LoadFigure("Biped = 'waver', BipedScale = 0.5, CenterBiped = 1");
    ASSERT_NE(figure, nullptr);
    // Laid out again once the first draw measured the bone pictures.
    Frame();
    figure->SetPos({0.3f, 0.5f});
    Frame();
    // The figure stands on the anchor and reaches up by its height: centred, the anchor lies
    // half the figure's height below the widget's middle.
    math::Vec2 storedMin, storedMax, bonesMin, bonesMax;
    figure->GetPlayer().GetAnimationBounds(storedMin, storedMax);
    // The bones' box counts once they have pictures (otherwise the player answers the stored one).
    const bool posed = figure->GetPlayer().CalcBounds(bonesMin, bonesMax);
    const float height = std::max((storedMax.y - storedMin.y) * 0.5f, posed ? bonesMax.y - bonesMin.y : 0.0f);
    ASSERT_GT(height, 0.0f);
    ExpectAt(*figure, 0.4f, 0.7f + height / 2.0f);
    EXPECT_LT(figure->GetPlayer().GetPosition().y, 0.9f);
}

TEST_F(BipedWidgetTest, TheAutomaticScaleFitsTheFigureIntoTheWidget) {
    struct Case {
        const char* name;
        const char* keys;
        math::Vec2 size;
        bool byHeight;  // the height limits the figure (else the width)
    };
    const Case cases[] = {
        {"a tall widget: the width limits", "Biped = 'waver', BipedScale = 0", {0.02f, 0.8f}, false},
        {"a wide widget: the height limits", "Biped = 'waver', BipedScale = -1", {0.8f, 0.05f}, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        UIBipedWidget* figure = LoadFigure(c.keys);
        ASSERT_NE(figure, nullptr);
        // Laid out again once the first draw measured the bone pictures.
        Frame();
        figure->SetSize(c.size);
        Frame();
        // The figure's box at scale 1, as the player reports it.
        const float scale = figure->GetPlayer().GetScale();
        figure->GetPlayer().SetScale(1.0f);
        math::Vec2 storedMin, storedMax, bonesMin, bonesMax;
        figure->GetPlayer().GetAnimationBounds(storedMin, storedMax);
        const bool posed = figure->GetPlayer().CalcBounds(bonesMin, bonesMax);
        figure->GetPlayer().SetScale(scale);
        const math::Vec2 bones = posed ? bonesMax - bonesMin : math::Vec2{0.0f, 0.0f};
        const float width = std::max(storedMax.x - storedMin.x, bones.x);
        const float height = std::max(storedMax.y - storedMin.y, bones.y);
        ASSERT_GT(width, 0.0f);
        ASSERT_GT(height, 0.0f);
        const float expected = c.byHeight ? c.size.y / height : c.size.x / width;
        EXPECT_NEAR(scale, expected, 1e-5f);
        EXPECT_LE(scale * width, c.size.x + 1e-5f);
        EXPECT_LE(scale * height, c.size.y + 1e-5f);
    }
}

TEST_F(BipedWidgetTest, TheAutomaticScaleIsOneWithoutBoundsOrWithoutSize) {
    struct Case {
        const char* name;
        const char* keys;
        math::Vec2 size;
    };
    const Case cases[] = {
        {"no animation: empty bounds", "BipedScale = 0", {0.2f, 0.4f}},
        {"an animation nobody has: empty bounds", "Biped = 'nobody', BipedScale = 0", {0.2f, 0.4f}},
        {"a widget without width", "Biped = 'waver', BipedScale = 0", {0.0f, 0.4f}},
        {"a widget without height", "Biped = 'waver', BipedScale = 0", {0.2f, 0.0f}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        UIBipedWidget* figure = LoadFigure(c.keys);
        ASSERT_NE(figure, nullptr);
        figure->SetSize(c.size);
        Frame();
        EXPECT_EQ(figure->GetLayoutCount(), 1);
        EXPECT_FLOAT_EQ(figure->GetPlayer().GetScale(), 1.0f);
    }
}

TEST_F(BipedWidgetTest, ItsOwnKeysSurviveASaveAReloadAndAClone) {
    fieldtest::ExpectKindFieldsRoundTrip({{"Biped", "\"waver\""},
                                          {"BipedOffset", "{ 0.01, 0.02 }"},
                                          {"BipedScale", "0.5"},
                                          {"CenterBiped", "1"}},
                                         fieldtest::InOwnPanels("biped", [this](const std::string& file,
                                                                               const std::string& table) {
                                             return LoadPanel(file, table);
                                         }));
    // A clone plays the same animation with its pictures of its own.
    UIBipedWidget* figure = LoadFigure("Biped = 'waver'");
    ASSERT_NE(figure, nullptr);
    std::unique_ptr<ui::UIWidget> clone(figure->Clone());
    auto* copy = dynamic_cast<UIBipedWidget*>(clone.get());
    ASSERT_NE(copy, nullptr);
    EXPECT_EQ(copy->GetKind(), ui::kKindBiped);
    EXPECT_EQ(copy->GetPlayer().GetAnimation(), figure->GetPlayer().GetAnimation());
    EXPECT_NE(copy->GetPlayer().GetAnimation(), nullptr);
}

}  // namespace
}  // namespace animwidgettest
