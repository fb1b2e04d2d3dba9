// The developer's reload keys through the real keyboard: a binding runs only with Ctrl and
// Alt both held, and a key keeps its first binding.

#include <gtest/gtest.h>

#include <cstdint>
#include <set>
#include <vector>

#include "engine/gameflow/reload/auto_reload.h"
#include "engine/ui/input/keyboard.h"
#include "engine/ui/input/modifier_keys.h"
#include "tests/support/ui/input_test_support.h"

namespace {

std::vector<uint32_t> g_calls;
void Record(uint32_t user) { g_calls.push_back(user); }

constexpr int32_t kBoundKey = 75;  // K

TEST(AutoReload, ABindingRunsOnlyWithCtrlAndAltHeld) {
    inputtest::FakeInputHost host;
    gameflow::AutoReload& reload = gameflow::AutoReload::Instance();
    reload.SetActive(true);
    reload.Register(kBoundKey, &Record);
    reload.Register(gameflow::AutoReload::kFontsKey, &Record);  // F keeps the font binding
    input::Keyboard& keyboard = input::Keyboard::GetInstance();
    struct Case {
        std::set<uint32_t> held;
        int32_t key;
        size_t calls;
    };
    const Case cases[] = {
        {{input::kVkLeftControl, input::kVkLeftAlt}, kBoundKey, 1},
        {{input::kVkRightControl, input::kVkRightAlt}, kBoundKey, 1},
        {{input::kVkLeftControl}, kBoundKey, 0},
        {{input::kVkLeftAlt}, kBoundKey, 0},
        {{}, kBoundKey, 0},
        {{input::kVkLeftControl, input::kVkLeftAlt}, 76, 0},                      // no binding
        {{input::kVkLeftControl, input::kVkLeftAlt}, gameflow::AutoReload::kFontsKey, 0},  // the fonts rebuild instead
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.key);
        g_calls.clear();
        host.systemKeysDown = c.held;
        keyboard.OnKeyDown(static_cast<uint32_t>(c.key));
        keyboard.OnKeyUp(static_cast<uint32_t>(c.key));
        keyboard.Update(0.016f);
        EXPECT_EQ(g_calls.size(), c.calls);
    }
    host.systemKeysDown.clear();
    reload.SetActive(false);
}

}  // namespace
