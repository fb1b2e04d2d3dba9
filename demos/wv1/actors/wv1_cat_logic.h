#pragma once
// WV1CatLogic ("wv1_cat"): the shop cat's behaviour. The cat has a patience of its own that
// runs down while the level's day runs (WVHLevelBase::IsDayRunning), shown by a bar over
// it. Once it runs out the cat turns hungry: it yowls in a loop, the first food bowl raises
// an alert, a tip explains it, and every customer group in the shop loses a heart 2 s later
// and then every 5 s until the cat is fed (ResetPatience). A cat sent walking by a table stops two tiles short of it on the x
// axis. The logic also counts the groups it charmed and annoyed (hungry alerts count as
// annoyed); the end of the level shows their sum.
//
// WV1CatPatience: the patience of each difficulty, in seconds, from the named constants
// "DIFFICULTY_EASY_TUFT_PATIENCE", "DIFFICULTY_NORMAL_TUFT_PATIENCE" and
// "DIFFICULTY_HARD_TUFT_PATIENCE" (50, 40 and 30 when missing), read once per process.

#include <cstdint>
#include <memory>
#include <string>

#include "demos/wv1/actions/wv1_cat_actions.h"
#include "engine/core/math/counter.h"
#include "engine/core/math/vector.h"
#include "wvh/objects/actor/logics/wvh_actor_logic.h"

namespace script {
class ScriptConstants;
}

namespace wvh {
class WVHProgressBar;
}

namespace wv1 {

struct WV1CatPatience {
    float easy = 50.0f;
    float normal = 40.0f;
    float hard = 30.0f;

    // The values of that table, its missing names keeping the defaults.
    static WV1CatPatience FromConstants(const script::ScriptConstants& constants);
    // The process-wide values: the game's named constants, read on the first call and kept.
    static const WV1CatPatience& Get();
    // 0 easy, 2 hard, any other value normal.
    float ForDifficulty(int32_t difficulty) const;
};

class WV1CatLogic : public wvh::WVHActorLogic, public WV1CatInfluenceTarget {
public:
    static constexpr const char* kKeyword = "wv1_cat";
    // The name of the bar widget and the base of its two pictures.
    static constexpr const char* kBarName = "cat_progress";
    static constexpr const char* kBarImage = "bartimer";
    // The hearts are taken every kAlertInterval seconds, the first kFirstAlert seconds after
    // the cat turns hungry.
    static constexpr float kAlertInterval = 5.0f;
    static constexpr float kFirstAlert = 2.0f;

    // Registers the creator under kKeyword with the framework's actor-logic factory.
    static void Register();

    // The patience of the owner's level's difficulty (normal without a running level).
    explicit WV1CatLogic(wvh::WVHActor* owner);
    ~WV1CatLogic() override;

    // Takes any parameters; true.
    bool Init(const std::string& params) override;
    // Nothing while paused or while the day does not run; otherwise the patience runs down,
    // the cat turns hungry or calms down, and a hungry cat takes a heart from every group
    // when the alert timer runs out.
    void Tick(float dt) override;
    // The actor draws its logics: the bar goes over the cat.
    void Render(const math::Vec2& offset, float scale) override { PlaceBar(offset, scale); }
    void Pause() override { m_Paused = true; }
    void Resume() override { m_Paused = false; }
    // Sent by a "table" prop: two tiles short on x, and true. Anything else: false, unchanged.
    bool AdjustWalkTarget(wvh::WVHProp* prop, int32_t& x, int32_t& y) override;

    // Puts the bar over the cat (screen units, never left of 0) and draws it with the render
    // arguments of the actor.
    void PlaceBar(const math::Vec2& offset, float scale);

    // Feeding: the patience is full again; a hungry cat calms down on its next Tick.
    void ResetPatience() { m_patience.Restart(); }
    // The cat actions' reach: feeding, and the groups it charmed or annoyed at their tables.
    void RefillPatience() override { ResetPatience(); }
    void AddCharmed() override { ++m_charmedCount; }
    void AddAnnoyed() override { ++m_annoyedCount; }

    int32_t GetCharmedCount() const { return m_charmedCount; }
    int32_t GetAnnoyedCount() const { return m_annoyedCount; }
    bool IsHungry() const { return m_hungry; }
    bool IsPaused() const { return m_Paused; }
    const math::Counter& GetPatience() const { return m_patience; }
    const math::Counter& GetAlertTimer() const { return m_alertTimer; }
    wvh::WVHProgressBar* GetBar() const { return m_bar.get(); }

private:
    bool DayRuns() const;
    void TurnHungry();
    void CalmDown();
    // Runs the action set on the first food bowl of the level, when there is one.
    void AlertFirstBowl(const std::string& actionSet);
    void TakeHearts();

    math::Counter m_patience;
    math::Counter m_alertTimer;
    std::unique_ptr<wvh::WVHProgressBar> m_bar;
    bool m_hungry = false;
    bool m_Paused = false;
    int32_t m_charmedCount = 0;
    int32_t m_annoyedCount = 0;
};

}  // namespace wv1
