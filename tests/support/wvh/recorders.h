#pragma once
// Recorders for the bubbles and the HUD that scene objects drive: each keeps its calls as
// text ("SetEmote(happy, 2, 1)", "SetState(3)") for tests to compare, and answers what the
// level's side would in the ways later tests rely on (a bubble with a time-out finishes when
// it runs out; the HUD keeps its queue of pickups).

#include <cstdint>
#include <string>
#include <vector>

#include "wvh/objects/interfaces/wvh_bubble_base.h"
#include "wvh/objects/interfaces/wvh_floater_base.h"
#include "wvh/objects/interfaces/wvh_game_ui_base.h"

namespace testsupport {

class RecordingBubble : public wvh::WVHBubbleBase {
public:
    std::vector<std::string> calls;

    void SetEmote(const std::string& sprite, int32_t timeout, bool hideHearts, bool transient) override;
    void SetState(int32_t state) override;
    void SetAnchor(const math::Vec2& point) override { anchor = point; }
    // Counts the time-out down; the bubble finishes when it runs out or is closed.
    void Tick(float dt) override;
    void Render(const math::Vec2& offset, float scale) override { calls.push_back("Render()"); }
    bool HitTest(const math::Vec2& point) override { return false; }
    void SetHearts(int32_t hearts, float secondsToNextHeart) override;
    bool IsFinished() const override { return m_finished; }
    bool IsTransient() const override { return m_transient; }

    math::Vec2 anchor{0.0f, 0.0f};
    int32_t state = 0;
    int32_t hearts = 0;

private:
    float m_timeout = -1.0f;
    bool m_finished = false;
    bool m_transient = false;

    // ---- dialogs, bubbles and tips ----
public:
    void SetScale(float scale) override { drawScale = scale; }
    float drawScale = kDefaultScale;
};

class RecordingDialogBubble : public wvh::WVHDialogBubble {
public:
    std::vector<std::string> calls;

    bool Init(wvh::WVHActor* actor, const std::u16string& text, const std::string& style, float timeout,
              bool options, const std::string& image, const std::string& placement) override;
    void Tick(float dt) override;
    void UpdatePosition(const math::Vec2& point, bool noDialogNode) override { position = point; }
    void Render(const math::Vec2& offset, float scale) override { calls.push_back("Render()"); }
    int32_t GetPlacement() const override { return m_Placement; }
    bool IsFinished() const override { return m_finished; }
    void StartClosing() override;
    int32_t GetAnswerAt(const math::Vec2&) const override { return answerUnderClicks; }

    std::u16string text;
    math::Vec2 position{0.0f, 0.0f};
    // The answer every point is over (0: none).
    int32_t answerUnderClicks = 0;

private:
    float m_timeout = -1.0f;
    float m_closing = -1.0f;  // below 0: not started
    bool m_keepOpen = false;
    int32_t m_Placement = kTop;
    bool m_finished = false;

    // ---- dialogs, bubbles and tips ----
public:
    // The time-out and options flag of the last Init.
    float initTimeout = 0.0f;
    bool initOptions = false;
};

class RecordingFloater : public wvh::WVHFloaterBase {
public:
    std::vector<std::string> calls;

    // "AddText(<text as UTF-8>, <argb in hex>, <amount>, <deferred>)".
    void AddText(const std::u16string& text, uint32_t argb, int32_t amount, bool deferred) override;
    void Tick(float dt) override {}
    void Render(const math::Vec2& position, float size) override {}
    void Clear() override { calls.push_back("Clear()"); }
    void ShowNextDeferred() override { calls.push_back("ShowNextDeferred()"); }
};

class RecordingGameUI : public wvh::WVHGameUIBase {
public:
    std::vector<std::string> calls;

    void SetVisible(bool show) override { calls.push_back(show ? "SetVisible(1)" : "SetVisible(0)"); }
    std::unique_ptr<wvh::WVHMiniTimerBase> CreateMiniTimer(const std::string& name, math::Counter* countdown,
                                                      const math::Vec2& position, int32_t kind,
                                                      float scale) override;
    math::Vec2 GetTimerSize(int32_t kind) const override { return {0.05f, 0.05f}; }
    void QueuePickup(const wvh::WVHItemInfo* item) override { pickups.push_back(item); }
    const wvh::WVHItemInfo* GetLastQueuedPickup() const override {
        return pickups.empty() ? nullptr : pickups.back();
    }
    void UnqueuePickup(bool newest) override;
    void FlyItemBetween(wvh::WVHObj* from, wvh::WVHObj* to, const wvh::WVHItemInfo* item) override {
        calls.push_back("FlyItemBetween()");
    }
    void ShowAutoFormBubble(wvh::WVHProp* prop, const std::vector<std::string>& items) override;
    void MergeAutoFormBubble(wvh::WVHProp* prop, const std::vector<std::string>& items) override;
    void FailAutoFormBubble(wvh::WVHProp* prop, const std::vector<std::string>& items) override;
    void FinishAutoFormBubble(wvh::WVHProp* prop, const std::vector<std::string>& items) override;

    std::vector<const wvh::WVHItemInfo*> pickups;  // oldest first
};

}  // namespace testsupport
