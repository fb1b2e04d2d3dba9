#pragma once
// What the upgrade-system tests share: small Upgrades, UpgradeEffects, Actors, Customers,
// Props, PropStates and Decos tables written to a temporary working folder and loaded, a
// fresh current profile, and a level (with a grid and a controller whose clock a test may
// start) to make actors, props and decorations in. The process's upgrade system starts and
// ends every test with no active effect.

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "tests/support/temp_dir.h"
#include "tests/wvh/level/queries/query_fixture.h"
#include "wvh/data/profile/wvh_profile.h"
#include "wvh/level/upgrades/wvh_upgrade_system.h"

namespace upgradetest {

class UpgradeTest : public ::testing::Test {
protected:
    void SetUp() override;
    void TearDown() override;

    // Made through the object factory ("ACTOR", "PROP", "DECO") and added to the level; fails
    // the test (and answers none) when the factory refuses.
    wvh::WVHObj* Make(const std::string& kind, const std::string& name);
    template <typename T>
    T* MakeAs(const std::string& kind, const std::string& name) {
        return dynamic_cast<T*>(Make(kind, name));
    }

    // A new current profile that has bought nothing.
    void UseFreshProfile();
    // The names of the active effects, in order.
    std::vector<std::string> ActiveNames() const;

    wvh::WVHUpgradeSystem& system = wvh::WVHUpgradeSystem::Instance();
    testsupport::TempDir dir;
    wvh::WVHProfile* profile = nullptr;  // owned by the save data
    querytest::QueryController controller;
    querytest::QueryLevel level;  // after what it uses: it goes first

private:
    char m_previous[4096] = {};
};

}  // namespace upgradetest
