#pragma once
// What the order tests share: small Items and ServicePropOrders tables in a temporary working
// folder, a level whose stage record and difficulty a test sets, and the real controller of
// that level with a balancer a test may swap for its own.

#include <gtest/gtest.h>

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "tests/support/log_capture.h"
#include "tests/support/temp_dir.h"
#include "wvh/data/progress_tables.h"
#include "wvh/data/service_tables.h"
#include "wvh/data/wvh_item_balancer.h"
#include "wvh/level/control/wvh_controller.h"
#include "wvh/level/wvh_level.h"

namespace ordertest {

// The BADDATA messages of a capture in order, without the logger's source prefix and level
// suffix.
std::vector<std::string> DataErrors(const testsupport::LogCapture& log);

class OrderLevel : public wvh::WVHLevel {
public:
    OrderLevel() : m_ownStage(m_Stage) {}
    // The level tears down with the stage it had before the test set one.
    ~OrderLevel() override { m_Stage = m_ownStage; }

    // Not owned: the test keeps it alive while the level lives.
    void UseStage(const wvh::WVHStagesInfo* stage) { m_Stage = stage; }
    int32_t GetDifficulty() override { return difficulty; }

    int32_t difficulty = 1;

private:
    const wvh::WVHStagesInfo* m_ownStage;
};

class OrderController : public wvh::WVHController {
public:
    explicit OrderController(wvh::WVHLevel* level) : WVHController(level) {}
    // Replaces the controller's balancer; answers the new one.
    template <class Balancer>
    Balancer* UseBalancer(std::unique_ptr<Balancer> balancer) {
        Balancer* used = balancer.get();
        m_ItemBalancer = std::move(balancer);
        return used;
    }
};

// An order drawn through the controller.
struct Order {
    std::vector<std::string> items;
    std::vector<std::string> provided;  // the names of the provided Items entries
};

class OrderTest : public ::testing::Test {
protected:
    void SetUp() override;
    void TearDown() override;

    // GetOrder for a group of that many members at the service prop.
    Order Draw(const std::string& serviceProp, int32_t members);
    // The stage's Index and its OrderFrequencyModifier text ("soup[0.25]").
    void SetStage(int32_t index, const std::string& frequencies = "");

    testsupport::TempDir dir;
    wvh::WVHStagesInfo stage;
    OrderLevel level;  // after the stage it points to: it goes first
    OrderController controller{&level};

private:
    char m_previous[4096] = {};
};

}  // namespace ordertest
