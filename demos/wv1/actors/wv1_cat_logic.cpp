/*
 * Drives the cat's hunger as two states on two counters, patience and alert. Tick advances the
 * patience, changes state when it disagrees with the hungry flag, then advances the alert counter,
 * which takes hearts only while the cat is hungry. Feeding just refills the patience from outside,
 * so the way back to calm also runs through Tick. The progress bar is given the same patience
 * counter and is placed and drawn from the actor's render call.
 */
#include "demos/wv1/actors/wv1_cat_logic.h"

#include <vector>

#include "engine/core/names/name_hash.h"
#include "engine/core/script/script_constants.h"
#include "wvh/level/control/wvh_controller.h"
#include "wvh/level/wvh_level.h"
#include "wvh/objects/prop/logics/wvh_prop_logic.h"
#include "wvh/objects/actor/wvh_actor.h"
#include "wvh/objects/prop/wvh_progress_bar.h"
#include "wvh/objects/prop/wvh_prop.h"
#include "wvh/objects/wvh_util.h"

namespace wv1 {

namespace {

constexpr const char* kEasyName = "DIFFICULTY_EASY_TUFT_PATIENCE";
constexpr const char* kNormalName = "DIFFICULTY_NORMAL_TUFT_PATIENCE";
constexpr const char* kHardName = "DIFFICULTY_HARD_TUFT_PATIENCE";
// The difficulty without a running level.
constexpr int32_t kNormalDifficulty = 1;

constexpr const char* kLabel = "WV1CatLogic::Tick";
constexpr const char* kYowl = "loop_anim[frontface_yowl|-1|cat_hungry]";
constexpr const char* kAngryTip = "tip_cat_angry";
// Only the first bowl found raises or drops the alert.
constexpr const char* kBowls[] = {"cat_foodbowl_01", "cat_foodbowl_03"};
// The bar sits this far left of the cat, as a share of its width, and this far above it
// (screen units, divided by the UI scale step).
constexpr float kBarLeftShare = 0.45f;
constexpr float kBarLift = 0.2f;
// A table sends the cat this many tiles short on x.
constexpr int32_t kTableStopShort = 2;

std::unique_ptr<wvh::WVHActorLogic> MakeCat(wvh::WVHActor* owner) { return std::make_unique<WV1CatLogic>(owner); }

// A null actor, a null level and a level that is not a WVHLevel all end in a null cast and so give
// the normal difficulty.
int32_t DifficultyOf(const wvh::WVHActor* actor) {
    auto* level = dynamic_cast<wvh::WVHLevel*>(actor ? actor->GetLevel() : nullptr);
    return level ? level->GetDifficulty() : kNormalDifficulty;
}

}  // namespace

WV1CatPatience WV1CatPatience::FromConstants(const script::ScriptConstants& constants) {
    WV1CatPatience patience;
    patience.easy = constants.GetValue(kEasyName, patience.easy);
    patience.normal = constants.GetValue(kNormalName, patience.normal);
    patience.hard = constants.GetValue(kHardName, patience.hard);
    return patience;
}

const WV1CatPatience& WV1CatPatience::Get() {
    static const WV1CatPatience patience = FromConstants(script::ScriptConstants::Instance());
    return patience;
}

float WV1CatPatience::ForDifficulty(int32_t difficulty) const {
    if (difficulty == 0) return easy;
    if (difficulty == 2) return hard;
    return normal;
}

void WV1CatLogic::Register() { wvh::WVHActorLogic::Register(kKeyword, &MakeCat); }

WV1CatLogic::WV1CatLogic(wvh::WVHActor* owner) : WVHActorLogic(owner) {
    // The patience starts before the bar gets its address. It is also declared before the bar in
    // the class, so it is destroyed after it and the pointer stays valid for the bar's whole life.
    m_patience.Start(WV1CatPatience::Get().ForDifficulty(DifficultyOf(owner)));
    // The bar shows the patience left: it empties towards the left as the patience runs down.
    m_bar = std::make_unique<wvh::WVHProgressBar>(nullptr, kBarName, &m_patience,
                                                  owner ? owner->GetPosition() : math::Vec2(0.0f, 0.0f), true,
                                                  kBarImage);
}

// Defined here because the header only forward-declares WVHProgressBar, and unique_ptr needs the
// whole type to delete the bar.
WV1CatLogic::~WV1CatLogic() = default;

bool WV1CatLogic::Init(const std::string& params) {
    WVHActorLogic::Init(params);
    return true;
}

void WV1CatLogic::Tick(float dt) {
    if (m_Paused || !DayRuns()) return;
    m_patience.Advance(dt);
    // The flag makes each change run once: without it a cat out of patience would clear its
    // actions and restart the yowl on every frame.
    if (m_patience.IsDone() && !m_hungry)
        TurnHungry();
    else if (!m_patience.IsDone() && m_hungry)
        CalmDown();
    // A cat that turned hungry just above already counts this frame: with a dt of 0.5 the first
    // wait of 2 s has 1.5 s left.
    m_alertTimer.Advance(dt);
    if (m_hungry && m_alertTimer.IsDone()) {
        ++m_annoyedCount;
        TakeHearts();
        m_alertTimer.Restart();
    }
}

// The cat waits with its patience for the day: not in the shop before it, in cutscenes, the
// pause menu or while a tip is read.
bool WV1CatLogic::DayRuns() const {
    const wvh::WVHLevelBase* level = m_Owner ? m_Owner->GetLevel() : nullptr;
    return level && level->IsDayRunning();
}

void WV1CatLogic::TurnHungry() {
    m_hungry = true;
    if (m_Owner) {
        m_Owner->ClearActions();
        m_Owner->AddActions(kYowl, nullptr, kLabel);
    }
    // Set by hand so that the first wait differs from the later ones: 2 s remain now, and Restart
    // in Tick goes back to the full 5 s.
    m_alertTimer.m_duration = kAlertInterval;
    m_alertTimer.m_remaining = kFirstAlert;
    if (wvh::WVHLevelBase* level = m_Owner ? m_Owner->GetLevel() : nullptr)
        level->TriggerTipPopup(kAngryTip, true, nullptr, nullptr, nullptr, m_Owner);
    AlertFirstBowl("alert");
}

void WV1CatLogic::CalmDown() {
    m_hungry = false;
    if (m_Owner) m_Owner->ClearActions();
    AlertFirstBowl("stop_alert");
}

void WV1CatLogic::AlertFirstBowl(const std::string& actionSet) {
    wvh::WVHLevelBase* level = m_Owner ? m_Owner->GetLevel() : nullptr;
    if (!level) return;
    std::vector<wvh::WVHProp*> bowls;
    for (const char* name : kBowls) {
        std::vector<wvh::WVHProp*> found;
        level->FindPropsByName(names::HashedName(name), found, false);
        bowls.insert(bowls.end(), found.begin(), found.end());
    }
    // Matches of the first name come before those of the second, so cat_foodbowl_03 is used only
    // when no cat_foodbowl_01 is found.
    if (!bowls.empty()) bowls.front()->AddActions(actionSet, bowls.front(), kLabel);
}

void WV1CatLogic::TakeHearts() {
    wvh::WVHLevelBase* level = m_Owner ? m_Owner->GetLevel() : nullptr;
    if (auto* controller = dynamic_cast<wvh::WVHController*>(level ? level->GetController() : nullptr))
        controller->RemoveHeartFromAllGroups();
}

void WV1CatLogic::PlaceBar(const math::Vec2& offset, float scale) {
    if (!m_Owner) return;
    const math::Vec2& cat = m_Owner->GetPosition();
    // With a bar 0.2 wide and the cat at x 0.05 this gives 0.05 - 0.09 = -0.04, which the next
    // line moves to 0.
    math::Vec2 position(cat.x - m_bar->GetSize().x * kBarLeftShare, cat.y - kBarLift / wvh::WVHUtil::GetUIScaleStep());
    if (position.x < 0.0f) position.x = 0.0f;
    m_bar->SetPos(position);
    m_bar->RenderAt(offset, scale, false);
}

bool WV1CatLogic::AdjustWalkTarget(wvh::WVHProp* prop, int32_t& x, int32_t& /*y*/) {
    static const names::HashedName kTable("table");
    wvh::WVHPropLogic* logic = prop ? prop->GetLogic() : nullptr;
    if (!logic || logic->GetKeyword() != kTable) return false;
    // A target at x 10 becomes 8; y keeps its value.
    x -= kTableStopShort;
    return true;
}

}  // namespace wv1
