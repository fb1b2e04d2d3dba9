#pragma once
// A run of the demo shop's level, headless: a copy of the game's data folder in a temporary
// folder made the working folder, the framework tables read from it, the framework's own
// factory installed, the figures' animations loaded, both random generators seeded and the
// frame clock reading the simulated time. The level is made last and goes first.

#include <gtest/gtest.h>
#include <unistd.h>

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <memory>
#include <string>
#include <system_error>
#include <vector>

#include "engine/anim/bones/vanim_cache.h"
#include "engine/core/math/random.h"
#include "engine/core/log/logger.h"
#include "engine/core/time/clock.h"
#include "tests/support/log_capture.h"
#include "tests/support/temp_dir.h"
#include "wvh/data/framework_tables.h"
#include "wvh/data/wvh_config.h"
#include "wvh/level/wvh_level.h"
#include "wvh/objects/prop/logics/wvh_prop_logic_factory.h"

namespace wvhtest {

class DemoRunFixture : public ::testing::Test {
protected:
    void SetUp() override {
        std::error_code error;
        std::filesystem::copy(
            WV_DEMO_DATA_DIR, m_folder.Path(),
            std::filesystem::copy_options::recursive | std::filesystem::copy_options::overwrite_existing, error);
        ASSERT_FALSE(error) << error.message();
        ASSERT_NE(getcwd(m_previous, sizeof(m_previous)), nullptr);
        ASSERT_EQ(chdir(m_folder.Path().c_str()), 0);
        wvh::ReloadFrameworkTables();
        // The framework's own factory: the level makes the real controller and groups.
        wvh::WVHConfig::SetInstance(nullptr);
        wvh::WVHPropLogicFactory::Reset();
        InstallExtras();
        // The figures and the bubbles' animations.
        bones::VAnimCache::Instance().Clear();
        ASSERT_TRUE(bones::VAnimCache::Instance().LoadMegaPak("vanim/mega.p2k", true));
        // The party sizes come from the engine's generator, the rest from rand: both seeded.
        // (The runs pass alike with other seeds; these fix them to one course.)
        std::srand(11);
        math::Random::Instance().Seed(11);
        // Walks, the order's delivery time and the coins read the frame clock: it follows the
        // simulated time.
        util::Clock::Instance().SetTimeSource([this] { return m_seconds; });
        m_Level = std::make_unique<wvh::WVHLevel>();
    }
    void TearDown() override {
        // The figures give their animations back before the cache is emptied.
        m_Level.reset();
        util::Clock::Instance().SetTimeSource({});
        bones::VAnimCache::Instance().Clear();
        ASSERT_EQ(chdir(m_previous), 0);
    }

    // Every bad-data or error line of the log holds one of the known complaints.
    static void ExpectOnlyKnownProblems(const testsupport::LogCapture& log, const std::vector<std::string>& known) {
        for (const auto& entry : log.Entries()) {
            if (entry.level != util::MSG_BADDATA && entry.level != util::MSG_ERROR) continue;
            const bool expected = std::any_of(known.begin(), known.end(), [&](const std::string& line) {
                return entry.text.find(line) != std::string::npos;
            });
            EXPECT_TRUE(expected) << entry.text;
        }
    }

    // What a suite adds to the framework's factory before the level is made (a layer's HUD).
    virtual void InstallExtras() {}

    testsupport::TempDir m_folder;
    char m_previous[4096] = {};
    double m_seconds = 1.0;
    std::unique_ptr<wvh::WVHLevel> m_Level;
};

}  // namespace wvhtest
