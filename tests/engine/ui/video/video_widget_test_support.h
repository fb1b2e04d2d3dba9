#pragma once
// The video widgets' tests: real clips written into the test's working folder ("video/"),
// opened through the device renderer on the offscreen window (64 x 64 pixels, so screen
// units are square), stepped frame by frame with the video kit's clock.

#include <chrono>
#include <memory>
#include <string>
#include <thread>
#include <utility>
#include <vector>

#include "engine/graphics/video/theora_stream.h"
#include "engine/ui/widget/widget.h"
#include "tests/engine/ui/widget/hosted_widget_gl_test.h"
#include "tests/support/video_folder_clips.h"
#include "tests/support/wait_until.h"

namespace videowidgettest {

// A small clip of one colour at 10 frames a second, without sound.
inline clipgen::Recipe SmallClip(double seconds, int32_t width = 64, int32_t height = 64,
                                 uint32_t rgb = 0xFF0000) {
    return testsupport::PlainClip(seconds, 10, width, height, rgb);
}

// The clip events a widget raised, in order, each with a value the test reads at the time.
class ClipEvents {
public:
    using Probe = int32_t (*)(ui::UIWidget& widget);
    void Attach(ui::UIWidget& widget, Probe probe = nullptr) {
        m_probe = probe;
        widget.SetEventHandler(ui::kEventClipStarted, {&Record, this});
        widget.SetEventHandler(ui::kEventClipEnded, {&Record, this});
    }
    int32_t Count(int32_t eventId) const {
        int32_t count = 0;
        for (const auto& event : m_events) count += event.first == eventId ? 1 : 0;
        return count;
    }
    // The probe's values at each event of that kind.
    std::vector<int32_t> Values(int32_t eventId) const {
        std::vector<int32_t> values;
        for (const auto& event : m_events)
            if (event.first == eventId) values.push_back(event.second);
        return values;
    }

private:
    static bool Record(void* self, int32_t eventId, ui::UIWidget* widget) {
        auto* events = static_cast<ClipEvents*>(self);
        events->m_events.emplace_back(eventId, events->m_probe ? events->m_probe(*widget) : 0);
        return true;
    }
    Probe m_probe = nullptr;
    std::vector<std::pair<int32_t, int32_t>> m_events;
};

class VideoWidgetTest : public widgettest::HostedWidgetGlTest {
protected:
    static constexpr float kStep = 0.05f;

    void SetUp() override {
        HostedWidgetGlTest::SetUp();
        graphics::TheoraStream::ResetRegistry();
    }
    void TearDown() override {
        HostedWidgetGlTest::TearDown();
        graphics::TheoraStream::ShutdownManager();
        graphics::TheoraStream::ResetRegistry();
    }
    // Writes "video/<name>.ogv".
    void MakeClip(const std::string& name, const clipgen::Recipe& recipe = SmallClip(0.5)) {
        EXPECT_EQ(testsupport::WriteVideoFolderClip(Folder(), name, recipe), "");
    }
    // One frame: the clips' time moves on, then the widget ticks.
    static void Step(ui::UIWidget& widget, float dt = kStep) {
        graphics::TheoraStream::TickAll(dt);
        widget.Tick(dt);
    }
    // Steps until the condition holds (the decoders get a moment between steps); false when
    // it never did.
    template <typename Condition>
    static bool PlayUntil(ui::UIWidget& widget, Condition condition) {
        return testsupport::WaitUntil(
            [&] {
                Step(widget);
                return condition();
            },
            std::chrono::seconds(30), std::chrono::milliseconds(2));
    }
    // A number of frames, for what must not happen in them.
    static void StepFrames(ui::UIWidget& widget, int32_t frames) {
        for (int32_t i = 0; i < frames; ++i) Step(widget);
    }
    // Loads "W = <table>" into a new widget of the kind.
    template <typename W>
    std::unique_ptr<W> Load(const std::string& table) {
        EXPECT_TRUE(script::ScriptHelper::DoString(m_state, "W = " + table));
        auto widget = std::make_unique<W>(nullptr, "W");
        EXPECT_TRUE(widget->Load(script::ScriptHelper::GetGlobalTable(m_state, "W")));
        return widget;
    }
    // Draws the widget alone on black and reads the screen back.
    std::vector<uint32_t> Draw(ui::UIWidget& widget) {
        EXPECT_TRUE(Renderer().BeginScene());
        Renderer().Clear(dx9test::kBlack, 1.0f, 0, true, false, false);
        widget.RenderAt(math::Vec2{0.0f, 0.0f}, 1.0f, false);
        Renderer().EndScene();
        return ReadBack();
    }
};

}  // namespace videowidgettest
