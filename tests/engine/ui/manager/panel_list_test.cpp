// The panel list: layers from the layer file, moving and removing panels, the tick and
// drawing order, and the layout notification.

#include <gtest/gtest.h>

#include <memory>

#include "engine/ui/manager/panel_layer.h"
#include "engine/ui/widget/widget_host.h"
#include "tests/support/ui/manager_test_support.h"

namespace panel_list_test {

using managertest::ManagerTest;
using PanelList = ManagerTest;

const char* const kLayerFile = R"(UILayer = {
    { Panel = "Hud", Layer = "game_ui" },
    { Panel = "Menu", Layer = "MENU" },
    { Panel = "Message", Layer = "menu_message" },
    { Panel = "Odd", Layer = "sideways" },
    { Panel = "", Layer = "system" },
})";

TEST_F(PanelList, LayerKeywordsIgnoreCaseAndUnknownsGoAboveAll) {
    WriteFile("infos/layers.lua", kLayerFile);
    ui::UIPanelLayer layers;
    EXPECT_TRUE(layers.LoadFile("infos/layers.lua"));
    struct Case {
        const char* panel;
        int32_t layer;
    };
    const Case cases[] = {{"Hud", 1}, {"menu", 4}, {"Message", 5}, {"Odd", 8}, {"Absent", 8}};
    for (const Case& c : cases) EXPECT_EQ(layers.GetLayer(c.panel), c.layer) << c.panel;
    EXPECT_EQ(layers.GetRecords().Count(), 4u);  // the unnamed entry is dropped
    EXPECT_EQ(ui::UIPanelLayer::GetLayerName(4), "menu");
    EXPECT_EQ(ui::UIPanelLayer::GetLayerName(7), "");

    WriteFile("infos/empty.lua", "UILayer = {}");
    ui::UIPanelLayer empty;
    EXPECT_FALSE(empty.LoadFile("infos/empty.lua"));
    EXPECT_EQ(empty.GetLayer("Hud"), 8);
}

TEST_F(PanelList, ASortedPanelGoesBelowTheLowestVisiblePanelOfAHigherLayer) {
    WriteFile("infos/layers.lua", kLayerFile);
    ui::UIPanelLayer layers;
    layers.LoadFile("infos/layers.lua");
    Manager().SetLayerTable(&layers);
    ui::UIWidget* hud = LoadPanel("ui/hud.ui", "{ Name = \"Hud\" }");
    ui::UIWidget* message = LoadPanel("ui/message.ui", "{ Name = \"Message\" }");
    ui::UIWidget* menu = LoadPanel("ui/menu.ui", "{ Name = \"Menu\" }");
    ui::UIWidget* odd = LoadPanel("ui/odd.ui", "{ Name = \"Odd\" }");
    using List = std::vector<ui::UIWidget*>;

    Manager().SortPanelByLayer(menu);
    EXPECT_EQ(Manager().GetPanels(), (List{hud, menu, message, odd}));

    message->SetVisible(false);  // hidden panels do not hold a place
    Manager().SortPanelByLayer(menu);
    EXPECT_EQ(Manager().GetPanels(), (List{hud, message, odd, menu}));

    Manager().SortPanelByLayer(hud);  // below the menu, the first visible higher layer
    EXPECT_EQ(Manager().GetPanels(), (List{message, odd, hud, menu}));
    Manager().SortPanelByLayer(odd);  // not listed: on top
    EXPECT_EQ(Manager().GetPanels(), (List{message, hud, menu, odd}));

    Manager().MovePanelBelow(odd, message);
    EXPECT_EQ(Manager().GetPanels(), (List{odd, message, hud, menu}));
    int32_t index = -1;
    EXPECT_EQ(Manager().GetTopPanel(true, &index), menu);
    EXPECT_EQ(index, 3);
    std::vector<ui::UIWidget*> visible;
    Manager().GetVisiblePanels(visible);
    EXPECT_EQ(visible, (List{odd, hud, menu}));
}

TEST_F(PanelList, RemovingAPanelEitherDeletesItOrHandsItBack) {
    ui::UIWidget* first = LoadPanel("ui/a.ui", "{ Name = \"A\" }");
    ui::UIWidget* second = LoadPanel("ui/b.ui", "{ Name = \"B\" }");
    EXPECT_TRUE(Manager().RemovePanel(first, false));
    EXPECT_FALSE(Manager().IsPanel(first));
    EXPECT_FALSE(Manager().RemovePanel(first, false));
    delete first;
    EXPECT_TRUE(Manager().RemovePanel(second, true));
    EXPECT_TRUE(Manager().GetPanels().empty());
    // A panel deleted from outside leaves the list too.
    ui::UIWidget* third = LoadPanel("ui/c.ui", "{ Name = \"C\" }");
    delete third;
    EXPECT_TRUE(Manager().GetPanels().empty());
}

// A panel's widgets belong to the manager that loads it, also when another manager was made
// after it (an editor's panels on the game's manager while a tool has its own): they ask
// their own manager for the pointer and outlive the other one.
TEST_F(PanelList, APanelsWidgetsBelongToTheManagerThatLoadsIt) {
    auto other = std::make_unique<ui::UIManager>();
    ASSERT_EQ(&ui::WidgetHost::Current(), other.get());
    ui::UIWidget* panel = LoadPanel("ui/late.ui", "{ Name = \"Late\", Children = { { Name = \"Inner\" } } }");
    ASSERT_NE(panel, nullptr);
    ASSERT_NE(panel->FindChild("Inner"), nullptr);
    EXPECT_EQ(&panel->GetHost(), m_manager.get());
    EXPECT_EQ(&panel->FindChild("Inner")->GetHost(), m_manager.get());
    EXPECT_EQ(&ui::WidgetHost::Current(), other.get()) << "the host before is given back";
    other.reset();
    panel->SetVisible(false);
    panel->SetVisible(true);
    EXPECT_TRUE(Manager().IsPanel(panel));
}

// Records the order in which panels tick and draw.
class OrderWidget : public ui::UIWidget {
public:
    OrderWidget(const std::string& name, std::vector<std::string>& log) : UIWidget(nullptr, name), m_log(log) {}
    bool Tick(float dt) override {
        m_log.push_back("tick:" + GetName());
        return true;
    }
    bool Render(bool force) override {
        m_log.push_back("draw:" + GetName());
        return true;
    }

private:
    std::vector<std::string>& m_log;
};

TEST_F(PanelList, PanelsTickTopDownAndDrawBottomUpSkippingHiddenOnes) {
    std::vector<std::string> log;
    for (const char* name : {"Bottom", "Hidden", "Top"}) Manager().AddPanelWidget(new OrderWidget(name, log));
    Manager().GetPanel("Hidden")->SetVisible(false);
    Manager().Tick(0.016f);
    Manager().Render({0.0f, 0.0f}, 1.0f);
    EXPECT_EQ(log, (std::vector<std::string>{"tick:Top", "tick:Hidden", "tick:Bottom", "draw:Bottom", "draw:Top"}));
}

void CountLayout(ui::UIManager*, void* counter, uint32_t) { ++*static_cast<int*>(counter); }

TEST_F(PanelList, ARequestedLayoutRunsOnTheNextTick) {
    LoadPanel("ui/a.ui", "{ Name = \"A\" }");
    int layouts = 0;
    Manager().GetLayoutNotify().Subscribe(&layouts, &CountLayout);
    Manager().LayoutPanel(nullptr, false);
    EXPECT_EQ(layouts, 0);
    Manager().Tick(0.016f);
    EXPECT_EQ(layouts, 1);
    Manager().Tick(0.016f);
    EXPECT_EQ(layouts, 1);
}

}  // namespace panel_list_test
