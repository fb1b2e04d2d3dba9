// The tip popup on the recording renderer: where its window stands for an attention object
// or none, the "OK" label below the text and its strict click test, pausing and resuming the
// level with one call back per close, the dark layer with the attention object lit again
// above it and the arrow over it, and the factory's tip popup once the UI layer is connected.
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "engine/ui/widget/widget.h"
#include "tests/support/wvh/recorders.h"
#include "tests/wvh/ui/hints/hints_fixture.h"
#include "wvh/data/wvh_config.h"
#include "wvh/level/control/wvh_controller.h"
#include "wvh/level/customers/wvh_customer_group.h"
#include "wvh/objects/actor/wvh_actor.h"
#include "wvh/objects/wvh_obj.h"
#include "wvh/ui/hints/wvh_autosize_window.h"
#include "wvh/ui/hints/wvh_tip_popup_ui.h"
#include "wvh/ui/wvh_ui_connect.h"

namespace hintstest {
namespace {

using wvh::WVHTipPopupUI;

// A scene object at a chosen position that counts its draws.
class Marker : public wvh::WVHObj {
public:
    Marker(wvh::WVHLevelBase* level, const math::Vec2& position) : WVHObj(level) { m_Position = position; }
    void Render(const math::Vec2&, float) override { ++renders; }
    int renders = 0;
};

// An actor at a chosen position, a customer or not, that counts its draws.
class Walker : public wvh::WVHActor {
public:
    Walker(wvh::WVHLevelBase* level, const math::Vec2& position, bool customer) : WVHActor(level) {
        m_Position = position;
        m_Customer = customer;
    }
    void Render(const math::Vec2&, float) override { ++renders; }
    int renders = 0;
};

class GroupController : public wvh::WVHController {
public:
    using WVHController::WVHController;
    using WVHController::AdoptGroup;
};

// A group of the given actors whose bubble anchor is fixed.
class AnchoredGroup : public wvh::WVHCustomerGroup {
public:
    AnchoredGroup(wvh::WVHLevel* level, const std::vector<wvh::WVHActor*>& actors, const math::Vec2& anchor)
        : WVHCustomerGroup(level), m_Anchor(anchor) {
        for (wvh::WVHActor* actor : actors) m_Members.push_back({actor, names::HashedName(), nullptr});
    }
    math::Vec2 GetBubbleAnchor(bool) override { return m_Anchor; }
    void ReleaseMembers() override {}

private:
    math::Vec2 m_Anchor;
};

// A customer that writes its name into a shared journal when drawn.
class Member : public wvh::WVHActor {
public:
    Member(wvh::WVHLevelBase* level, const char* name, float depth, std::vector<std::string>* journal)
        : WVHActor(level), m_Name(name), m_journal(journal) {
        m_Customer = true;
        m_SortDepth = depth;
    }
    void Render(const math::Vec2&, float) override { m_journal->push_back(m_Name); }

private:
    std::string m_Name;
    std::vector<std::string>* m_journal;
};

// A HUD whose bars leave the given band of the screen clear.
class BarredHud : public testsupport::RecordingGameUI {
public:
    wvh::WVHScreenBand GetClearBand() const override { return band; }
    wvh::WVHScreenBand band;
};

struct Owner {
    static bool OnClosed(void* object, int32_t eventId, ui::UIWidget* widget) {
        auto* owner = static_cast<Owner*>(object);
        owner->events.push_back(eventId);
        owner->widgets.push_back(widget);
        return true;
    }
    wvh::WVHPopupCallback Callback() { return {this, &Owner::OnClosed}; }
    std::vector<int32_t> events;
    std::vector<ui::UIWidget*> widgets;
};

class TipPopupTest : public HintsTest {
protected:
    void SetUp() override {
        HintsTest::SetUp();
        AddString(u"OK_TXT", u"OK");
        tip = std::make_unique<WVHTipPopupUI>(level.get());
    }
    void TearDown() override {
        tip.reset();
        HintsTest::TearDown();
    }
    void Show(wvh::WVHObj* attention, const math::Vec2& position = {0.0f, 0.0f}, bool noDarkening = false) {
        tip->Show("tipbubble", u"Serve the coffee", u"", attention, owner.Callback(), position, 0.3f, noDarkening);
    }
    const wvh::WVHAutosizeWindow& Window() const { return tip->GetWindow(); }
    float FrameCentreX() const { return (Window().GetFrameMin().x + Window().GetFrameMax().x) * 0.5f; }

    Owner owner;
    std::unique_ptr<WVHTipPopupUI> tip;
};

TEST_F(TipPopupTest, TheWindowStandsAboveAPointBesideTheAttentionObjectTowardsTheScreensMiddle) {
    // The level is scrolled and zoomed: the object's screen point is (position - camera) x zoom.
    const math::Vec2 camera{0.1f, 0.05f};
    level->SetCamera(camera, kStepOneZoom);
    const struct {
        math::Vec2 screen;
        math::Vec2 target;
    } cases[] = {{{0.8f, 0.3f}, {0.6f, 0.6f}}, {{0.2f, 0.7f}, {0.4f, 0.6f}}};
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message() << c.screen.x << ", " << c.screen.y);
        Marker object(level.get(), c.screen * (1.0f / kStepOneZoom) + camera);
        Show(&object);
        EXPECT_NEAR(Window().GetTarget().x, c.target.x, 1e-5f);
        EXPECT_NEAR(Window().GetTarget().y, c.target.y, 1e-5f);
        EXPECT_NEAR(Window().GetFrameMax().y, c.target.y, 1e-5f);
        EXPECT_NEAR(FrameCentreX(), c.target.x, 1e-5f);
        EXPECT_EQ(tip->GetAttentionObject(), &object);
    }
}

TEST_F(TipPopupTest, WithoutAnObjectTheWindowStandsAboveTheCentreOrAboveTheGivenPosition) {
    Show(nullptr);
    EXPECT_FLOAT_EQ(Window().GetFrameMax().y, 0.5f);
    EXPECT_FLOAT_EQ(FrameCentreX(), 0.5f);

    // A given position wins over the attention object.
    Marker object(level.get(), {0.9f, 0.9f});
    Show(&object, {0.3f, 0.4f});
    EXPECT_FLOAT_EQ(Window().GetFrameMax().y, 0.4f);
    EXPECT_FLOAT_EQ(FrameCentreX(), 0.3f);
}

TEST_F(TipPopupTest, AWindowTallerThanTheWayDownToItsTargetStandsBelowTheObjectInTheUpperHalf) {
    // Fifteen words of 0.1 need several lines: above a target 0.3 below the object, the window
    // would reach up past 0.1 below it.
    std::u16string text;
    for (int i = 0; i < 15; ++i) text += u"aaaaaaaaa ";
    for (const float objectY : {0.1f, 0.3f}) {
        SCOPED_TRACE(objectY);
        Marker object(level.get(), math::Vec2{0.3f, objectY} * (1.0f / kStepOneZoom));
        tip->Show("tipbubble", text, u"", &object, owner.Callback(), {0.0f, 0.0f}, 0.3f, false);
        ASSERT_GT(Window().GetFrameMax().y - Window().GetFrameMin().y, 0.2f);
        EXPECT_GE(Window().GetFrameMin().y, objectY + 0.1f - 1e-6f);
        EXPECT_LE(Window().GetFrameMax().y, 1.0f);
    }
}

TEST_F(TipPopupTest, TheWindowLiesWhollyOnTheScreenBetweenTheHudsBars) {
    // The in-level HUD's plate ends 0.17 down; the shop page's bottom band starts at 0.82.
    BarredHud hud;
    hud.band = {0.17f, 0.82f};
    level->LendHUD(&hud);
    WriteStyles("{ Name = 'tipbubble', SpriteSet = 'tip', HasTipPoint = true, HasHeading = true, HeadingOffsetY = 4, "
                "TextOffsetY = 30 },\n");
    std::u16string longText;
    for (int i = 0; i < 30; ++i) longText += u"aaaaaaaaa ";
    const struct {
        math::Vec2 screen;    // the attention object's screen point, or
        math::Vec2 position;  // the tip's given target
        const char16_t* text;
        const char16_t* title;
    } cases[] = {
        {{0.8f, 0.05f}, {0.0f, 0.0f}, u"Serve the coffee", u"First order!"},  // object under the top bar
        {{0.1f, 0.95f}, {0.0f, 0.0f}, u"Serve the coffee", u""},              // object under the bottom bar
        {{0.5f, 0.5f}, {0.5f, 0.1f}, longText.c_str(), u"Today's customers"},  // target on the top bar
        {{0.5f, 0.5f}, {0.02f, 0.5f}, u"Serve the coffee", u""},              // at the left edge
        {{0.5f, 0.5f}, {0.99f, 0.99f}, u"Serve the coffee", u"Choose the menu"},  // bottom right corner
        {{0.5f, 0.5f}, {0.5f, 0.9f}, longText.c_str(), u""},                  // long text under the bottom bar
    };
    for (const auto& screen : {math::Vec2{1366.0f, 768.0f}, math::Vec2{1024.0f, 768.0f}}) {
        Gfx().SetResolution(static_cast<uint32_t>(screen.x), static_cast<uint32_t>(screen.y));
        for (const auto& c : cases) {
            SCOPED_TRACE(testing::Message() << screen.x << " x " << screen.y << ": object " << c.screen.x << ", "
                                            << c.screen.y << ", target " << c.position.x << ", " << c.position.y);
            Marker object(level.get(), c.screen * (1.0f / kStepOneZoom));
            tip->Show("tipbubble", c.text, c.title, &object, owner.Callback(), c.position, 0.25f, false);
            ASSERT_TRUE(Window().IsBuilt());
            EXPECT_GE(Window().GetFrameMin().x, 0.0f);
            EXPECT_LE(Window().GetFrameMax().x, 1.0f);
            EXPECT_GE(Window().GetFrameMin().y, hud.band.top - 1e-6f);
            EXPECT_LE(Window().GetFrameMax().y, hud.band.bottom + 1e-6f);
        }
    }
    level->EndHUDLoan();
}

TEST_F(TipPopupTest, TheOkLabelIsMeasuredInItsFontAndCentredBelowTheText) {
    Show(nullptr);
    EXPECT_EQ(tip->GetOkText(), u"OK");
    // Two test-font characters of 10 x 20 pixels (and the ink's extra pixel).
    EXPECT_NEAR(tip->GetOkSize().x, Px(21.0f), 1e-5f);
    EXPECT_NEAR(tip->GetOkSize().y, Py(21.0f), 1e-5f);
    EXPECT_FLOAT_EQ(tip->GetOkPos().x + tip->GetOkSize().x * 0.5f, FrameCentreX());
    EXPECT_FLOAT_EQ(tip->GetOkPos().y, Window().GetTextRectMax().y);
    // The label's height is kept free below the text.
    const float textBottom = Window().GetFrameMin().y + Py(kPieceHeight) + Window().GetTextSize().y;
    EXPECT_NEAR(Window().GetTextRectMax().y - textBottom, tip->GetOkSize().y, 1e-5f);
}

TEST_F(TipPopupTest, OnlyAClickStrictlyInsideTheOkLabelClosesTheTip) {
    Show(nullptr);
    tip->Open();
    const math::Vec2 min = tip->GetOkPos();
    const math::Vec2 max = min + tip->GetOkSize();
    // The label's top part lies over the window's bottom edge.
    const float y = min.y + Py(2.0f);
    const float x = (min.x + max.x) * 0.5f;
    const struct {
        math::Vec2 point;
        bool closes;
    } cases[] = {{{min.x, y}, false}, {{max.x, y}, false}, {{x, min.y}, false}, {{x - 0.05f, y}, false},
                 {{x, min.y - Py(1.0f)}, false}, {{x, y}, true}};
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message() << c.point.x << ", " << c.point.y);
        ASSERT_TRUE(tip->IsOverWindow(c.point));
        tip->OnClick(c.point);
        EXPECT_EQ(tip->IsOpen(), !c.closes);
    }
    EXPECT_EQ(owner.events.size(), 1u);
}

TEST_F(TipPopupTest, IsOverWindowIsStrictAndFalseWhileTheTipIsClosed) {
    Show(nullptr);
    const math::Vec2 min = Window().GetFrameMin();
    const math::Vec2 max = Window().GetFrameMax();
    const math::Vec2 inside = (min + max) * 0.5f;
    EXPECT_FALSE(tip->IsOverWindow(inside));
    tip->Open();
    EXPECT_TRUE(tip->IsOverWindow(inside));
    EXPECT_FALSE(tip->IsOverWindow(min));
    EXPECT_FALSE(tip->IsOverWindow(max));
    EXPECT_FALSE(tip->IsOverWindow({min.x, inside.y}));
    EXPECT_FALSE(tip->IsOverWindow({inside.x, max.y}));
}

TEST_F(TipPopupTest, OpenPausesTheLevelAndCloseResumesItAndCallsBackOnce) {
    Show(nullptr);
    EXPECT_FALSE(tip->IsOpen());
    EXPECT_FALSE(level->IsPaused());
    tip->Open();
    EXPECT_TRUE(tip->IsOpen());
    EXPECT_TRUE(level->IsPaused());

    tip->Close();
    tip->Close();
    EXPECT_FALSE(tip->IsOpen());
    EXPECT_FALSE(level->IsPaused());
    ASSERT_EQ(owner.events.size(), 1u);
    EXPECT_EQ(owner.events[0], WVHTipPopupUI::kCloseEvent);
    EXPECT_EQ(owner.widgets[0], nullptr);
}

TEST_F(TipPopupTest, AMissingStyleKeepsThePreviousLayoutAndTheTipStillOpens) {
    Show(nullptr);
    const math::Vec2 frameMax = Window().GetFrameMax();
    tip->Show("nostyle", u"Other", u"", nullptr, owner.Callback(), {0.2f, 0.2f}, 0.3f, false);
    EXPECT_FLOAT_EQ(Window().GetFrameMax().x, frameMax.x);
    EXPECT_FLOAT_EQ(Window().GetFrameMax().y, frameMax.y);
    tip->Open();
    EXPECT_TRUE(tip->IsOpen());
    EXPECT_TRUE(level->IsPaused());
}

TEST_F(TipPopupTest, RenderDimsTheScreenLightsTheObjectAgainAndPointsTheArrowAtIt) {
    const math::Vec2 camera{0.1f, 0.0f};
    level->SetCamera(camera, kStepOneZoom);
    const math::Vec2 position{0.6f, 0.7f};
    for (const bool noDarkening : {false, true}) {
        SCOPED_TRACE(noDarkening);
        Marker object(level.get(), position);
        Show(&object, {0.0f, 0.0f}, noDarkening);
        Gfx().ClearRecord();
        tip->Render(camera, kStepOneZoom);
        EXPECT_TRUE(Gfx().Draws().empty()) << "nothing while closed";

        tip->Open();
        tip->Render(camera, kStepOneZoom);
        ASSERT_FALSE(Gfx().Draws().empty());
        const auto& first = Gfx().Draws().front();
        const bool dimmed = first.texture0 == nullptr && !first.vertices.empty() && first.vertices[0].colour == 0x99000000u;
        EXPECT_EQ(dimmed, !noDarkening);
        EXPECT_EQ(object.renders, noDarkening ? 0 : 1);

        // The arrow's tip touches the object's point: 20 x 30 pixels at the zoom.
        const math::Vec2 size{Px(20.0f) * kStepOneZoom, Py(30.0f) * kStepOneZoom};
        const math::Vec2 point = (position - camera) * kStepOneZoom;
        EXPECT_NEAR(tip->GetArrowSize().x, size.x, 1e-6f);
        EXPECT_NEAR(tip->GetArrowSize().y, size.y, 1e-6f);
        EXPECT_NEAR(tip->GetArrowPos().x, point.x - size.x * 0.5f, 1e-6f);
        EXPECT_NEAR(tip->GetArrowPos().y, point.y - size.y, 1e-6f);
        tip->Close();
    }
}

TEST_F(TipPopupTest, AnActorOutsideACustomerGroupIsLitAndPointedAtLikeAnyObject) {
    // The arrow goes over the actor's own point rather than staying in the screen's corner.
    const math::Vec2 position{0.4f, 0.8f};
    for (const bool customer : {false, true}) {
        SCOPED_TRACE(customer);
        Walker actor(level.get(), position, customer);
        Show(&actor);
        tip->Open();
        tip->Render({0.0f, 0.0f}, kStepOneZoom);
        EXPECT_EQ(actor.renders, 1);
        const math::Vec2 point = position * kStepOneZoom;
        EXPECT_NEAR(tip->GetArrowPos().x + tip->GetArrowSize().x * 0.5f, point.x, 1e-6f);
        EXPECT_NEAR(tip->GetArrowPos().y + tip->GetArrowSize().y, point.y, 1e-6f);
        tip->Close();
    }
}

TEST_F(TipPopupTest, ACustomerLightsItsWholeGroupInDepthOrderAndTheArrowStandsOverTheGroup) {
    wvh::WVHLevel shop;
    shop.SetCamera({0.1f, 0.0f}, kStepOneZoom);
    auto owned = std::make_unique<GroupController>(&shop);
    GroupController* controller = owned.get();
    shop.SetController(std::move(owned));
    std::vector<std::string> drawn;
    Member back(&shop, "back", 0.2f, &drawn);
    Member front(&shop, "front", 0.6f, &drawn);
    const math::Vec2 anchor{0.5f, 0.4f};
    controller->AdoptGroup(std::make_unique<AnchoredGroup>(&shop, std::vector<wvh::WVHActor*>{&front, &back}, anchor));

    WVHTipPopupUI popup(&shop);
    popup.Show("tipbubble", u"Serve them", u"", &front, owner.Callback(), {0.0f, 0.0f}, 0.3f, false);
    popup.Open();
    popup.Render(shop.GetCameraPos(), kStepOneZoom);
    EXPECT_EQ(drawn, (std::vector<std::string>{"back", "front"}));
    const math::Vec2 expected = (anchor - shop.GetCameraPos()) * kStepOneZoom;
    EXPECT_NEAR(popup.GetArrowPos().x, expected.x, 1e-6f);
    EXPECT_NEAR(popup.GetArrowPos().y, expected.y, 1e-6f);
    popup.Close();
}

TEST_F(TipPopupTest, TheConnectedFactoryMakesTheFrameworksTipPopup) {
    wvh::ConnectUiLayer();
    std::unique_ptr<wvh::WVHTipPopup> made = wvh::WVHConfig::Instance().CreateTipPopup(level.get());
    EXPECT_NE(dynamic_cast<WVHTipPopupUI*>(made.get()), nullptr);
}

}  // namespace
}  // namespace hintstest
