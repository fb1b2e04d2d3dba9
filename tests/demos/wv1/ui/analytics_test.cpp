// The game's ad queue and the demo's ad panel: nothing happens with an empty queue or a
// disabled first ad, an ad waits for its interval since the last ad shown, an ad without the
// popup is logged and still taken off the queue, and a shown ad fills the screen's height,
// centred, with the close button's pictures and handler. A picture that does not load (or has
// no height) is logged and its ad dropped, the panel staying hidden.
#include <gtest/gtest.h>

#include <string>

#include "demos/wv1/ui/wv1_analytics.h"
#include "engine/core/log/logger.h"
#include "engine/ui/sprite/ui_sprite.h"
#include "engine/ui/widget/widget.h"
#include "engine/ui/widget/widget_names.h"
#include "tests/demos/wv1/ui/ad_panel_fixture.h"
#include "tests/support/log_capture.h"

namespace {

using wv1::WV1Analytics;

class AnalyticsTest : public adtest::AdPanelTest {
protected:
    void SetUp() override {
        AdPanelTest::SetUp();
        Gfx().AddPicture("ads/spring.png", 800, 600);
        Gfx().AddPicture("ads/summer.png", 400, 250);
    }

    // The start-up's loading of the panel.
    void LoadPanel() {
        ASSERT_NE(WV1Analytics::LoadAdPanel(), nullptr);
        ASSERT_NE(AdPanel(), nullptr);
        ASSERT_FALSE(IsAdShown());
    }
    ui::UIWidget* Child(const char* name) const { return AdPanel() ? AdPanel()->FindChild(name) : nullptr; }
};

TEST_F(AnalyticsTest, AnEmptyQueueOrADisabledFirstAdChangesNothing) {
    LoadPanel();
    SetTime(30.0);
    WV1Analytics::DoShowAds();
    EXPECT_FALSE(IsAdShown());
    EXPECT_EQ(WV1Analytics::GetLastAdTime(), 0.0f);

    WV1Analytics::QueueAd(Ad("off", "ads/spring.png", 0.0f, false));
    WV1Analytics::QueueAd(Ad("on", "ads/summer.png", 0.0f));
    for (int entry = 0; entry < 2; ++entry) WV1Analytics::DoShowAds();
    EXPECT_FALSE(IsAdShown());
    EXPECT_EQ(QueuedIds(), "off on") << "the disabled ad stays first and holds the others back";
    EXPECT_EQ(WV1Analytics::GetLastAdTime(), 0.0f);
}

TEST_F(AnalyticsTest, AnAdFillsTheScreenHeightCentredAndItsButtonClosesIt) {
    LoadPanel();
    WV1Analytics::QueueAd(Ad("spring", "ads/spring.png", 0.0f));
    SetTime(2.0);
    WV1Analytics::DoShowAds();
    Frame();
    ASSERT_TRUE(IsAdShown());
    EXPECT_EQ(QueuedIds(), "");
    EXPECT_FLOAT_EQ(WV1Analytics::GetLastAdTime(), 2.0f);

    // 800 x 600 pixels on the 1000 x 500 screen, scaled by 500 / 600: 666.7 x 500 pixels.
    ui::UIWidget* image = Child(WV1Analytics::kAdImage);
    ASSERT_NE(image, nullptr);
    EXPECT_EQ(image->GetSprite(0).GetName(), "ads/spring.png");
    EXPECT_NEAR(image->GetSize().x, 800.0f * 500.0f / 600.0f / 1000.0f, 1e-5f);
    EXPECT_NEAR(image->GetSize().y, 1.0f, 1e-5f);
    EXPECT_NEAR(image->GetPos().x, (1.0f - image->GetSize().x) * 0.5f, 1e-5f);
    EXPECT_EQ(image->GetPos().y, 0.0f);
    // The texture coordinates cover the whole picture.
    const ui::UISprite& sprite = image->GetSprite(0);
    EXPECT_EQ(sprite.GetUV1().x, 0.0f);
    EXPECT_EQ(sprite.GetUV1().y, 0.0f);
    EXPECT_EQ(sprite.GetUV2().x, 1.0f);
    EXPECT_EQ(sprite.GetUV2().y, 1.0f);

    ui::UIWidget* close = Child(WV1Analytics::kCloseButton);
    ASSERT_NE(close, nullptr);
    EXPECT_TRUE(close->IsVisible());
    for (int32_t state = 0; state < 3; ++state)
        EXPECT_EQ(close->GetSprite(state).GetName(), WV1Analytics::kCloseImages[state]) << state;
    EXPECT_TRUE(close->FireEvent(ui::kEventLmbRelease));
    Frame();
    EXPECT_FALSE(IsAdShown());
}

TEST_F(AnalyticsTest, EachAdWaitsForItsOwnIntervalSinceTheLastAdShown) {
    LoadPanel();
    WV1Analytics::QueueAd(Ad("first", "ads/spring.png", 0.0f));
    WV1Analytics::QueueAd(Ad("second", "ads/summer.png", 10.0f));
    SetTime(1.0);
    WV1Analytics::DoShowAds();
    EXPECT_TRUE(IsAdShown()) << "interval 0: the first entry shows it";
    EXPECT_EQ(QueuedIds(), "second");
    WV1Analytics::OnCloseReleased(nullptr, ui::kEventLmbRelease, nullptr);
    EXPECT_FALSE(IsAdShown());

    for (const double early : {1.0, 5.0, 10.999}) {
        SetTime(early);
        WV1Analytics::DoShowAds();
        EXPECT_FALSE(IsAdShown()) << early;
        EXPECT_EQ(QueuedIds(), "second") << early;
        EXPECT_FLOAT_EQ(WV1Analytics::GetLastAdTime(), 1.0f) << "a waiting ad does not restart the wait";
    }
    SetTime(11.0);
    WV1Analytics::DoShowAds();
    EXPECT_TRUE(IsAdShown());
    EXPECT_EQ(QueuedIds(), "");
    EXPECT_EQ(Child(WV1Analytics::kAdImage)->GetSprite(0).GetName(), "ads/summer.png");
}

TEST_F(AnalyticsTest, WithoutThePopupTheAdIsLoggedAndStillTakenOff) {
    // The start-up did not register the panel with the popup manager.
    WV1Analytics::QueueAd(Ad("lost", "ads/spring.png", 0.0f));
    WV1Analytics::QueueAd(Ad("next", "ads/summer.png", 0.0f));
    SetTime(3.0);
    testsupport::LogCapture log;
    WV1Analytics::DoShowAds();
    ASSERT_EQ(log.Count(WV1Analytics::kNoUIMessage), 1);
    for (const auto& entry : log.Entries()) {
        if (entry.text.find(WV1Analytics::kNoUIMessage) != std::string::npos) {
            EXPECT_EQ(entry.level, util::MSG_COMMENT);
        }
    }
    EXPECT_EQ(QueuedIds(), "next");
    EXPECT_FALSE(IsAdShown());
    EXPECT_FLOAT_EQ(WV1Analytics::GetLastAdTime(), 3.0f);
}

TEST_F(AnalyticsTest, APictureThatDoesNotLoadIsLoggedAndItsAdDropped) {
    Gfx().AddPicture("ads/flat.png", 800, 0);
    LoadPanel();
    for (const char* picture : {"ads/missing.png", "ads/flat.png"}) {
        SCOPED_TRACE(picture);
        WV1Analytics::QueueAd(Ad("broken", picture, 0.0f));
        WV1Analytics::QueueAd(Ad("good", "ads/summer.png", 0.0f));
        testsupport::LogCapture log;
        WV1Analytics::DoShowAds();
        Frame();
        EXPECT_TRUE(log.Contains(std::string("Couldn't load the ad picture \"") + picture + "\""));
        EXPECT_FALSE(IsAdShown());
        EXPECT_EQ(QueuedIds(), "good") << "the broken ad is gone";

        // The next entry shows the next ad as usual.
        WV1Analytics::DoShowAds();
        Frame();
        EXPECT_TRUE(IsAdShown());
        EXPECT_NEAR(Child(WV1Analytics::kAdImage)->GetSize().y, 1.0f, 1e-5f);
        WV1Analytics::OnCloseReleased(nullptr, ui::kEventLmbRelease, nullptr);
        Frame();
    }
}

}  // namespace
