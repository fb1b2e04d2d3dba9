#pragma once
// The demo's screens in its data folder on the manager tests' recording renderer, with the
// manager listening to the real mouse: the working folder is the data folder, and the
// renderer answers the menu's background and button pictures with images of their sizes.

#include <gtest/gtest.h>
#include <unistd.h>

#include <string>

#include "tests/support/ui/mouse_driven_test.h"

namespace demotest {

class DemoScreenTest : public managertest::MouseDrivenTest {
protected:
    void SetUp() override {
        MouseDrivenTest::SetUp();
        ASSERT_EQ(chdir(WV_DEMO_DATA_DIR), 0);  // the base fixture goes back to where it began
        Gfx().AddPicture("ui/main_menu/background.png", 512, 256);
        for (const char* name : {"button_off", "button_over", "button_press"})
            Gfx().AddPicture(std::string("ui/main_menu/") + name + ".png", 256, 64);
    }
};

}  // namespace demotest
