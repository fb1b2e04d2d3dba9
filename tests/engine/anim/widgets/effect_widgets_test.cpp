// The particle and banner widgets in panels of a real UI manager, on the recording renderer:
// which pass draws their effect (normal or overlay) and only while the manager holds a
// camera, the banner's changes every five seconds and its layers, the particle file rules,
// and what each writes back and copies into a clone.

#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <typeinfo>
#include <string>
#include <vector>

#include "engine/anim/part2d/part2d.h"
#include "engine/anim/part2d/part2d_cache.h"
#include "engine/anim/part2d/part2d_group.h"
#include "engine/anim/part2d/particle.h"
#include "engine/anim/vfx/fade/vfx_fade_kinds.h"
#include "engine/anim/widgets/effect_widget_kinds.h"
#include "engine/anim/widgets/ui_banner_widget.h"
#include "engine/anim/widgets/ui_part2d_widget.h"
#include "engine/core/math/random.h"
#include "engine/graphics/camera/fb_camera.h"
#include "tests/support/log_capture.h"
#include "tests/support/ui/field_round_trip.h"
#include "tests/support/ui/manager_test_support.h"

namespace effectwidgettest {

using ui::UIBannerWidget;
using ui::UIPart2DWidget;

constexpr const char* kDot = "effects/dot.png";
constexpr const char* kSpark = "effects/spark.p2d";
// Particles that live long enough to be drawn after a few ticks.
constexpr const char* kSparkText = R"(Part2D = { { Image = "effects/dot.png", MaxC = 40, Lifespan = { 5, 5 } } })";

class EffectWidgets : public managertest::ManagerTest {
protected:
    void SetUp() override {
        ManagerTest::SetUp();
        ui::RegisterEffectWidgetKinds();
        math::Random::Instance().Seed(20261217u);
        Gfx().AddPicture(kDot, 16, 16);
        for (const char* picture : {"pics/a.png", "pics/b.png", "pics/c.png", "pics/child.png"})
            Gfx().AddPicture(picture, 8, 8);
        WriteFile(kSpark, kSparkText);
    }
    void TearDown() override {
        Manager().SetCamera(nullptr);
        ManagerTest::TearDown();
        part2d::Part2DCache::Instance().Clear();
    }

    // A panel holding the widget "W" of the type with the keys, and a child picture "Child".
    template <typename W>
    W* LoadInPanel(const std::string& type, const std::string& keys) {
        const int number = m_panels++;
        ui::UIWidget* panel = LoadPanel("ui/" + type + std::to_string(number) + ".ui",
                                        "{ Name = 'P" + std::to_string(number + 1) + "', Size = { 1, 1 }, Children = { " +
                                            "{ Type = '" + type + "', Name = 'W', Pos = { 0.2, 0.2 }, " +
                                            "Size = { 0.4, 0.4 }, " + keys + ", Children = { { Name = 'Child', " +
                                            "Pos = { 0.25, 0.25 }, Size = { 0.1, 0.1 }, MouseOff = 'pics/child.png' } } } } }");
        if (!panel) return nullptr;
        return dynamic_cast<W*>(panel->FindChild("W"));
    }

    // The names of the pictures bound at each draw since the record was cleared.
    std::vector<std::string> DrawnPictures() {
        std::vector<std::string> names;
        for (const auto& draw : Gfx().Draws()) names.push_back(draw.texture0 ? draw.texture0->GetName() : "");
        return names;
    }
    static int Count(const std::vector<std::string>& names, const std::string& name) {
        int count = 0;
        for (const std::string& each : names) count += each == name ? 1 : 0;
        return count;
    }

    struct Passes {
        std::vector<std::string> normal;
        std::vector<std::string> overlay;
    };
    // The panel of the widget drawn as the manager draws it, one pass at a time.
    Passes DrawPasses(ui::UIWidget& widget) {
        ui::UIWidget* panel = widget.GetRoot();
        Passes passes;
        Gfx().ClearRecord();
        panel->RenderAt({0.0f, 0.0f}, 1.0f, false);
        passes.normal = DrawnPictures();
        Gfx().ClearRecord();
        panel->RenderOverlay();
        passes.overlay = DrawnPictures();
        return passes;
    }

    camera::FbCamera m_camera{math::Vec3(0, 0, -20), math::Vec3(0, 0, 0), math::Vec3(0, 1, 0), math::Vec2(1, 5000),
                              60, 1};
    int m_panels = 0;
};

// Each effect in the normal pass, or in the overlay pass alone with ForceOnTop; without a
// camera in the manager neither pass draws it, while the children are drawn in every case.
TEST_F(EffectWidgets, TheEffectDrawsInItsPassOnlyWhileTheManagerHoldsACamera) {
    struct Kind {
        const char* type;
        const char* keys;
        const char* picture;  // what the effect binds
    };
    const Kind kinds[] = {
        {"part2d", "Partsys = 'effects/spark.p2d'", kDot},
        {"banner", "Images = { 'pics/a.png' }", "pics/a.png"},
    };
    for (const Kind& kind : kinds) {
        for (bool onTop : {false, true}) {
            for (bool camera : {false, true}) {
                SCOPED_TRACE(std::string(kind.type) + (onTop ? " on top" : " in place") +
                             (camera ? " with a camera" : " without a camera"));
                ui::UIWidget* widget = LoadInPanel<ui::UIWidget>(
                    kind.type, std::string(kind.keys) + ", ForceOnTop = " + (onTop ? "1" : "0"));
                ASSERT_NE(widget, nullptr);
                Manager().SetCamera(camera ? &m_camera : nullptr);
                for (int i = 0; i < 3; ++i) widget->Tick(0.1f);

                Manager().ResetDrawnWidgets();
                const Passes passes = DrawPasses(*widget);
                EXPECT_EQ(Count(passes.normal, kind.picture) > 0, camera && !onTop);
                EXPECT_EQ(Count(passes.overlay, kind.picture) > 0, camera && onTop);
                EXPECT_EQ(Count(passes.normal, "pics/child.png"), 1) << "the child is drawn in the normal pass";
                EXPECT_EQ(Count(passes.overlay, "pics/child.png"), 0);
                EXPECT_EQ(Manager().GetDrawnWidgets(), 3) << "the panel, the widget and its child";
                Manager().RemoveAllPanels();
            }
        }
    }
}

// A hidden or inactive effect widget draws nothing in either pass, not even its children.
TEST_F(EffectWidgets, AHiddenOrInactiveEffectWidgetDrawsNothing) {
    Manager().SetCamera(&m_camera);
    for (const char* type : {"part2d", "banner"}) {
        for (bool onTop : {false, true}) {
            SCOPED_TRACE(std::string(type) + (onTop ? " on top" : " in place"));
            ui::UIWidget* widget = LoadInPanel<ui::UIWidget>(
                type, std::string("Partsys = 'effects/spark.p2d', Images = { 'pics/a.png' }, ForceOnTop = ") +
                          (onTop ? "1" : "0"));
            ASSERT_NE(widget, nullptr);
            widget->Tick(0.1f);
            widget->SetActive(false);
            EXPECT_FALSE(widget->Render(false));
            Passes passes = DrawPasses(*widget);
            EXPECT_TRUE(passes.normal.empty() && passes.overlay.empty());
            widget->SetActive(true);
            widget->Hide();
            passes = DrawPasses(*widget);
            EXPECT_TRUE(passes.normal.empty() && passes.overlay.empty());
            Manager().RemoveAllPanels();
        }
    }
}

TEST_F(EffectWidgets, TheParticleSystemRunsOverTheWidgetShownOrNot) {
    auto* widget = LoadInPanel<UIPart2DWidget>("part2d", "Partsys = 'effects/spark.p2d'");
    ASSERT_NE(widget, nullptr);
    part2d::Part2D* system = widget->GetSystem();
    ASSERT_NE(system, nullptr);
    widget->Hide();
    widget->Tick(0.1f);
    EXPECT_TRUE(widget->Tick(0.1f));
    ASSERT_GT(system->GetLiveCount(), 0) << "it emits while hidden";
    const part2d::Part2DGroup* group = system->GetGroup(0);
    for (int32_t i = 0; i < group->GetCapacity(); ++i) {
        const part2d::Particle& particle = group->GetParticles()[i];
        if (!particle.alive) continue;
        EXPECT_GE(particle.position.x, 0.2f - 0.05f);
        EXPECT_LE(particle.position.x, 0.6f + 0.05f);
        EXPECT_GE(particle.position.y, 0.2f - 0.05f);
        EXPECT_LE(particle.position.y, 0.6f + 0.05f);
    }
}

// The same file twice keeps the running system and warns; another file replaces it; an
// empty name removes it.
TEST_F(EffectWidgets, SettingTheParticleFile) {
    WriteFile("effects/other.p2d", kSparkText);
    auto* widget = LoadInPanel<UIPart2DWidget>("part2d", "Partsys = 'effects/spark.p2d'");
    ASSERT_NE(widget, nullptr);
    for (int i = 0; i < 3; ++i) widget->Tick(0.1f);
    part2d::Part2D* running = widget->GetSystem();
    const int32_t live = running->GetLiveCount();
    ASSERT_GT(live, 0);

    testsupport::LogCapture log;
    widget->SetPartFile(kSpark);
    EXPECT_TRUE(log.Contains("Trying to re-set the file. Reset instead?"));
    EXPECT_EQ(widget->GetSystem(), running);
    EXPECT_EQ(running->GetLiveCount(), live);

    widget->SetPartFile("effects/other.p2d");
    ASSERT_NE(widget->GetSystem(), nullptr);
    EXPECT_EQ(widget->GetSystem()->GetName(), "effects/other.p2d");
    EXPECT_EQ(widget->GetSystem()->GetLiveCount(), 0);

    widget->SetPartFile("");
    EXPECT_EQ(widget->GetSystem(), nullptr);
    EXPECT_TRUE(widget->Tick(0.1f));
}

// A change every five seconds: the next entry fades in over the one shown and the list wraps
// after its last entry.
TEST_F(EffectWidgets, TheBannerChangesEveryFiveSecondsAndWraps) {
    auto* banner = LoadInPanel<UIBannerWidget>("banner", "Images = { 'pics/a.png', 'pics/b.png', 'pics/c.png' }");
    ASSERT_NE(banner, nullptr);
    ASSERT_EQ(banner->GetEntries().size(), 3u);
    EXPECT_EQ(banner->GetEntries()[1].fade, "Random");
    // The first shown at once, the second fading in over it.
    EXPECT_EQ(banner->GetCurrent(), 1);
    ASSERT_EQ(banner->GetLayers().size(), 2u);
    EXPECT_TRUE(banner->GetLayers()[0].fadeTimer.IsDone());
    EXPECT_FALSE(banner->GetLayers()[1].fadeTimer.IsDone());

    const int expected[] = {2, 0, 1, 2};
    for (int shown : expected) {
        for (int i = 0; i < 49; ++i) banner->Tick(0.1f);
        EXPECT_NE(banner->GetCurrent(), shown) << "not before five seconds";
        banner->Tick(0.2f);
        EXPECT_EQ(banner->GetCurrent(), shown);
    }
}

TEST_F(EffectWidgets, ABannerOfOnePictureNeverChanges) {
    auto* banner = LoadInPanel<UIBannerWidget>("banner", "Images = { 'pics/a.png' }");
    ASSERT_NE(banner, nullptr);
    EXPECT_EQ(banner->GetCurrent(), 0);
    for (int i = 0; i < 200; ++i) banner->Tick(0.1f);
    EXPECT_EQ(banner->GetCurrent(), 0);
    ASSERT_EQ(banner->GetLayers().size(), 1u);
    EXPECT_EQ(banner->ShowImage(3, false, ""), 0) << "any index is taken modulo one";
    EXPECT_EQ(banner->GetLayers().size(), 1u) << "the entry shown adds no layer";
}

// Old layers go once more than two are left and their fades have ended; a fade still running
// keeps itself and the newer layers, ended or not.
TEST_F(EffectWidgets, TheBannerKeepsTwoLayersOnceTheirFadesHaveEnded) {
    auto* banner = LoadInPanel<UIBannerWidget>("banner", "Images = { 'pics/a.png', 'pics/b.png', 'pics/c.png' }");
    ASSERT_NE(banner, nullptr);
    // a (shown at once), b (fading in), then c and a again at once.
    banner->ShowImage(2, true, "");
    banner->ShowImage(0, true, "");
    ASSERT_EQ(banner->GetLayers().size(), 4u);
    banner->Tick(0.1f);
    ASSERT_EQ(banner->GetLayers().size(), 3u) << "the first a has ended; b still fades";
    EXPECT_EQ(banner->GetLayers()[0].sprite->GetName(), "pics/b.png");
    banner->Tick(1.0f);
    ASSERT_EQ(banner->GetLayers().size(), 2u);
    EXPECT_EQ(banner->GetLayers()[0].sprite->GetName(), "pics/c.png");
    EXPECT_EQ(banner->GetLayers()[1].sprite->GetName(), "pics/a.png");

    // Drawn oldest first, before the child.
    Manager().SetCamera(&m_camera);
    const std::vector<std::string> drawn = DrawPasses(*banner).normal;
    const auto first = [&](const char* name) { return std::find(drawn.begin(), drawn.end(), name) - drawn.begin(); };
    const auto last = [&](const char* name) { return std::find(drawn.rbegin(), drawn.rend(), name).base() - drawn.begin() - 1; };
    ASSERT_GT(Count(drawn, "pics/c.png"), 0);
    ASSERT_GT(Count(drawn, "pics/a.png"), 0);
    EXPECT_EQ(Count(drawn, "pics/b.png"), 0);
    EXPECT_LT(last("pics/c.png"), first("pics/a.png"));
    EXPECT_LT(last("pics/a.png"), first("pics/child.png"));
}

TEST_F(EffectWidgets, TheBannersFadesByKeyword) {
    const std::vector<std::string>& keywords = vfx::Fade::GetFactory().GetKeywords();
    ASSERT_FALSE(keywords.empty());
    auto* banner = LoadInPanel<UIBannerWidget>("banner", "Images = { 'pics/a.png', 'pics/b.png' }");
    ASSERT_NE(banner, nullptr);
    struct Case {
        std::string keyword;
        bool random;
    };
    const Case cases[] = {{keywords.back(), false}, {"NoSuchFade", true}, {"Random", true}, {"", true}};
    for (const Case& c : cases) {
        SCOPED_TRACE("'" + c.keyword + "'");
        std::unique_ptr<vfx::Fade> fade = UIBannerWidget::CreateFade(c.keyword);
        ASSERT_NE(fade, nullptr);
        EXPECT_EQ(fade->GetCountAcross(), UIBannerWidget::kFadeAcross);
        EXPECT_EQ(fade->GetCountDown(), UIBannerWidget::kFadeDown);
        if (!c.random) {
            std::unique_ptr<vfx::Fade> named = vfx::Fade::GetFactory().Create(c.keyword, 8, 6);
            ASSERT_NE(named, nullptr);
            EXPECT_EQ(typeid(*fade), typeid(*named));
        }
        // ShowImage takes the keyword too.
        const int32_t other = 1 - banner->GetCurrent();
        EXPECT_EQ(banner->ShowImage(other, false, c.keyword), other);
        ASSERT_NE(banner->GetLayers().back().fade, nullptr);
        if (!c.random) {
            EXPECT_EQ(typeid(*banner->GetLayers().back().fade), typeid(*vfx::Fade::GetFactory().Create(c.keyword, 8, 6)));
        }
    }
    const int32_t other = 1 - banner->GetCurrent();
    EXPECT_EQ(banner->ShowImage(other, true, ""), other);
    EXPECT_TRUE(banner->GetLayers().back().fadeTimer.IsDone()) << "at once: no fade to run";
}

TEST_F(EffectWidgets, ABannerWithoutEntriesShowsNothing) {
    Manager().SetCamera(&m_camera);
    auto* banner = LoadInPanel<UIBannerWidget>("banner", "Images = { 1, 2 }");
    ASSERT_NE(banner, nullptr);
    EXPECT_TRUE(banner->GetEntries().empty()) << "only strings are pictures";
    EXPECT_EQ(banner->ShowImage(0, true, ""), -1);
    for (int i = 0; i < 60; ++i) EXPECT_TRUE(banner->Tick(0.1f));
    EXPECT_EQ(banner->GetCurrent(), -1);
    EXPECT_EQ(DrawPasses(*banner).normal, (std::vector<std::string>{"pics/child.png"}));
}

// The particle widget writes its two keys while a system runs and a reloaded copy writes the
// same; a clone starts without a system. The banner writes nothing of its own.
TEST_F(EffectWidgets, SavedKeysAndClones) {
    fieldtest::ExpectKindFieldsRoundTrip({{"Partsys", "'effects/spark.p2d'"}, {"ForceOnTop", "true"}},
                                         fieldtest::InOwnPanels("part2d",
                                                                [this](const std::string& file, const std::string& table) {
                                                                    return LoadPanel(file, table);
                                                                }),
                                         {"Partsys", "ForceOnTop"});
    auto* particles = LoadInPanel<UIPart2DWidget>("part2d", "ForceOnTop = 1");
    ASSERT_NE(particles, nullptr);
    EXPECT_TRUE(particles->IsForceOnTop());
    EXPECT_EQ(fieldtest::SavedCustom(*particles), "") << "nothing without a system";
    auto* running = LoadInPanel<UIPart2DWidget>("part2d", "Partsys = 'effects/spark.p2d', ForceOnTop = 1");
    ASSERT_NE(running, nullptr);
    ASSERT_NE(running->GetSystem(), nullptr);
    std::unique_ptr<ui::UIWidget> particleClone(running->Clone());
    ASSERT_NE(dynamic_cast<UIPart2DWidget*>(particleClone.get()), nullptr);
    EXPECT_EQ(static_cast<UIPart2DWidget*>(particleClone.get())->GetSystem(), nullptr);
    EXPECT_FALSE(static_cast<UIPart2DWidget*>(particleClone.get())->IsForceOnTop());
    EXPECT_EQ(particleClone->GetName().rfind("Clone_", 0), 0u);

    auto* banner = LoadInPanel<UIBannerWidget>("banner", "Images = { 'pics/a.png', 'pics/b.png' }, ForceOnTop = 1");
    ASSERT_NE(banner, nullptr);
    EXPECT_TRUE(banner->IsForceOnTop());
    EXPECT_EQ(fieldtest::SavedCustom(*banner), "");
    std::unique_ptr<ui::UIWidget> clone(banner->Clone());
    auto* bannerClone = dynamic_cast<UIBannerWidget*>(clone.get());
    ASSERT_NE(bannerClone, nullptr);
    EXPECT_EQ(bannerClone->GetKind(), ui::kKindBanner);
    EXPECT_TRUE(bannerClone->GetEntries().empty());
    EXPECT_EQ(bannerClone->GetCurrent(), -1);
    EXPECT_FALSE(bannerClone->IsForceOnTop());
    EXPECT_EQ(bannerClone->GetSize().x, banner->GetSize().x) << "the common keys are copied";
}

}  // namespace effectwidgettest
