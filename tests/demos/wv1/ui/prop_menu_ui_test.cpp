// The game's prop-menu popup, as the game's factory gives it to the HUD: on the first stage,
// until the prop tutorial has been seen, its close button waits for every casual prop of the
// stage's menu slots to stand in the shop (the prompt opens meanwhile); with the tutorial
// seen, or on another stage, it closes at once.
#include <gtest/gtest.h>

#include <cstdint>
#include <string>
#include <vector>

#include "demos/wv1/ui/wv1_prop_menu_ui.h"
#include "engine/core/names/name_hash.h"
#include "engine/ui/widget/widget.h"
#include "engine/ui/widget/widget_names.h"
#include "tests/demos/wv1/ui/prop_popups_fixture.h"
#include "wvh/objects/prop/wvh_prop.h"

namespace {

class PropMenuUiTest : public propuitest::PropPopupsTest {
protected:
    wv1::WV1PropMenuUI* PropMenu() const {
        return dynamic_cast<wv1::WV1PropMenuUI*>(Hud().GetPopup(wvh::WVHGameUI::kPopupPropMenu));
    }
    // Opens the popup, clicks its close button; true when the popup closed.
    bool OpenAndClose() {
        PropMenu()->Show();
        Frame();
        EXPECT_TRUE(PropMenu()->IsOpen());
        ui::UIWidget* close = Widget(*PropMenu(), "btn_close");
        EXPECT_NE(close, nullptr);
        if (!close || !close->FireEvent(ui::kEventLmbRelease)) return false;
        Frame();
        return !PropMenu()->IsOpen();
    }
};

TEST_F(PropMenuUiTest, TheFirstStageWaitsForEveryCasualPropUntilTheTutorialIsSeen) {
    UseTexts();
    ASSERT_NE(PropMenu(), nullptr) << "the game's factory makes the HUD's prop menu";
    const struct {
        const char* name;
        int32_t stage;
        bool tutorialSeen;
        std::vector<const char*> props;
        bool closes;
    } cases[] = {
        {"nothing placed", 1, false, {}, false},
        {"only the cake stand", 1, false, {"CakeStand"}, false},
        {"the non-casual choices", 1, false, {"TeaPot", "CoffeeUrn"}, false},
        // Fudge is liked by nobody, and the muffins come at stage 2: neither is waited for.
        {"both casual props", 1, false, {"CakeStand", "SconeBasket"}, true},
        {"the tutorial seen", 1, true, {}, true},
        {"another stage", 2, false, {}, true},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        m_Stage.index = c.stage;
        m_Level->SetFlag(names::HashedName(wv1::kPropTutorialFlag), c.tutorialSeen);
        int32_t x = 2;
        std::vector<wvh::WVHProp*> placed;
        for (const char* prop : c.props) {
            placed.push_back(AddProp(prop, x, 2));
            x += 3;
        }

        EXPECT_EQ(OpenAndClose(), c.closes);
        EXPECT_EQ(PropMenu()->MayClose(), c.closes);
        EXPECT_EQ(IsPromptOpen(), !c.closes);
        if (!c.closes) {
            EXPECT_EQ(PromptMessage(), u"Choose the casual guests' treat first.");
        }

        Popups().ClosePopup(gameflow::UIPopupManager::kPromptPopup);
        PropMenu()->Hide();
        Frame();
        for (wvh::WVHProp* prop : placed) m_Level->GetObjects().Remove(prop);
    }
}

}  // namespace
