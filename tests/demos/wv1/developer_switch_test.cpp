// The project's one developer switch: WV1_DEVELOPER=1 when the game starts turns developer
// mode and cheats on; any other value, or none, leaves both off.

#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "demos/wv1/wv1_app.h"
#include "demos/wv1/wv1_win32_handler.h"
#include "engine/core/log/logger.h"
#include "tests/support/scoped_env.h"

namespace {

TEST(DeveloperSwitch, OnlyTheValueOneTurnsDeveloperModeAndCheatsOn) {
    struct Case {
        const char* value;  // null: not set
        bool on;
    };
    const Case cases[] = {{nullptr, false}, {"1", true}, {"0", false}, {"yes", false}, {"", false}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.value ? c.value : "(unset)");
        testsupport::ScopedEnv developer(wv1::kDeveloperVariable, c.value);
        wv1::WV1App app(std::make_unique<wv1::WV1Win32Handler>(), std::string(), util::Logger::Instance().GetPath());
        EXPECT_EQ(app.DeveloperMode(), c.on);
        EXPECT_EQ(app.CheatsAllowed(), c.on);
    }
}

}  // namespace
