#pragma once
// A cutscene kind of the tests' own, registered as "probe": its file is the global table
// "Probe" {Value, Name, Flag}. It counts the calls the caches make on it.

#include <memory>
#include <string>

#include "engine/cutscene/entries/vfx_entry.h"

namespace cutscenetest {

struct ProbeCalls {
    int loads = 0;
    int restarts = 0;
    int resets = 0;
    int releases = 0;
    int releasedResources = 0;
};

class ProbeEntry : public cutscene::VFXEntry {
public:
    static constexpr const char* kKeyword = "probe";
    // Registers the kind (once per process; later calls change nothing).
    static void Register();
    // Calls made on every probe entry since the last reset.
    static ProbeCalls& Calls();

    bool Clear() override;
    void Tick(float, bool) override {}
    void Render(const math::Vec2&, float) override {}
    void RenderOverlay(const math::Vec2&, float) override {}
    bool SaveState(script::WriteLua& writer) override;
    bool LoadState(lua_State* state) override;
    void OnMouseHeld(int32_t, const math::Vec2&) override {}
    void OnMousePress(int32_t, const math::Vec2&) override {}
    void OnMouseClick(int32_t, const math::Vec2&) override {}
    void OnMouseMove(const math::Vec2&, const math::Vec2&) override {}
    void OnMouseWheel(int32_t, const math::Vec2&) override {}
    void OnKeyDown(uint32_t) override {}
    void OnKeyHeld(uint32_t) override {}
    void SetTime(float seconds) override { m_time = seconds; }
    bool HasEditor() const override { return false; }
    void CreateEditor() override {}
    void Restart() override;
    void OnRelease() override;
    void ResetState() override;
    void ReleaseResources() override;
    void Rewind() override { m_time = 0.0f; }
    bool HitTest(const math::Vec2&, bool) override { return false; }
    std::string GetEntryType() const override { return kKeyword; }
    std::unique_ptr<cutscene::VFXEntry> Clone() const override;

    float m_value = 0.0f;
    std::string m_name;
    bool m_flag = false;
};

}  // namespace cutscenetest
