/*
 * Checks the process-wide list of display reset listeners: who is called, in which order, and what
 * a change to the list does during a run. Recorder listeners write their calls into one shared
 * vector, which the tests compare. The list outlives a test, so each test takes its listeners out
 * again by Remove or by destroying them.
 */
#include "engine/gameflow/screen/display_reset_hooks.h"

#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <string>
#include <vector>

namespace {

using gameflow::DisplayResetHooks;
using gameflow::DisplayResetListener;

class Recorder : public DisplayResetListener {
public:
    Recorder(std::vector<std::string>& calls, std::string name) : m_calls(calls), m_name(std::move(name)) {}
    void OnDisplayLost() override {
        m_calls.push_back("lost:" + m_name);
        if (onLost) onLost();
    }
    void OnDisplayRestored() override { m_calls.push_back("restored:" + m_name); }

    // Runs after the call is recorded, so a test can change the list in the middle of a run.
    std::function<void()> onLost;

private:
    std::vector<std::string>& m_calls;
    std::string m_name;
};

TEST(DisplayResetHooks, CallsListenersInRegistrationOrderAndForgetsDestroyedOnes) {
    DisplayResetHooks& hooks = DisplayResetHooks::Instance();
    std::vector<std::string> calls;
    auto panels = std::make_unique<Recorder>(calls, "panels");
    Recorder scaler(calls, "scaler");
    hooks.Add(panels.get());
    hooks.Add(&scaler);
    hooks.Add(panels.get());  // listed once
    hooks.Add(nullptr);

    hooks.RunLost();
    hooks.RunRestored();
    EXPECT_EQ(calls, (std::vector<std::string>{"lost:panels", "lost:scaler", "restored:panels", "restored:scaler"}));

    // Destruction alone must unlist the recorder, or the next run would call a deleted object.
    panels.reset();
    calls.clear();
    hooks.RunRestored();
    EXPECT_EQ(calls, (std::vector<std::string>{"restored:scaler"}));
    hooks.Remove(&scaler);
    EXPECT_FALSE(hooks.Contains(&scaler));
}

TEST(DisplayResetHooks, ChangesDuringARunTakeEffectSafely) {
    DisplayResetHooks& hooks = DisplayResetHooks::Instance();
    std::vector<std::string> calls;
    Recorder first(calls, "first");
    auto second = std::make_unique<Recorder>(calls, "second");
    Recorder late(calls, "late");
    // The first listener removes the second and adds a third while the list runs.
    first.onLost = [&] {
        second.reset();
        hooks.Add(&late);
    };
    hooks.Add(&first);
    hooks.Add(second.get());

    hooks.RunLost();
    // second was destroyed before its turn and is skipped; late has to wait for the next run.
    EXPECT_EQ(calls, (std::vector<std::string>{"lost:first"}));
    first.onLost = nullptr;
    hooks.RunLost();
    EXPECT_EQ(calls, (std::vector<std::string>{"lost:first", "lost:first", "lost:late"}));
    hooks.Remove(&first);
    hooks.Remove(&late);
}

}  // namespace
