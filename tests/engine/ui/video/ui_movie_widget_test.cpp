// The movie widget on real clips: a clip that cannot be opened, the end of a clip that does
// not loop and one that does, the fit of the picture, and the keys it reads and writes.

#include <gtest/gtest.h>

#include "engine/ui/video/ui_movie_widget.h"
#include "tests/engine/ui/video/video_widget_test_support.h"

namespace videowidgettest {
namespace {

using ui::UIMovieWidget;

// Owns the one widget under test and the counter for its clip events. Tests load a widget from
// panel text, attach the counter where they follow events, and move time on through the base
// fixture's stepping and playing helpers.
class MovieWidgetTest : public VideoWidgetTest {
protected:
    // Reset here, the widget goes while m_events still exists. Left to the destructors it would go
    // last, because members are destroyed in reverse order of declaration.
    void DropWidgets() override { m_movie.reset(); }
    std::unique_ptr<UIMovieWidget> m_movie;
    ClipEvents m_events;
};

// The widget covers the screen and its child the left half, both with the same blue picture. Blue
// at 16 and black at 48 therefore tell the child's drawing from the widget's own image, which must
// not stand in for the missing clip.
TEST_F(MovieWidgetTest, AClipThatCannotBeOpenedLeavesAWidgetThatDrawsOnlyItsChildren) {
    WritePicture("pics/blue.png", imagestest::Solid(4, 4, dx9test::kBlue));
    m_movie = Load<UIMovieWidget>(
        "{ Name = 'W', Size = { 1, 1 }, Clip = 'missing', MouseOff = 'pics/blue.png', "
        "  Children = { { Name = 'Child', Pos = { 0, 0 }, Size = { 0.5, 1 }, MouseOff = 'pics/blue.png' } } }");
    EXPECT_EQ(m_movie->GetClip(), nullptr);
    ASSERT_NE(m_movie->FindChild("Child"), nullptr);
    EXPECT_TRUE(m_movie->Render(false));
    const std::vector<uint32_t> pixels = Draw(*m_movie);
    EXPECT_EQ(PixelAt(pixels, 16, 32), dx9test::kBlue) << "the child";
    EXPECT_EQ(PixelAt(pixels, 48, 32), dx9test::kBlack) << "not the widget's own image";
    Step(*m_movie);
    EXPECT_EQ(m_events.Count(ui::kEventClipEnded), 0);
}

// One short clip is played both ways. The flag keepsClip is the expected looping state as well as
// the expected outcome, since only a clip that doesn't loop is closed at its end.
TEST_F(MovieWidgetTest, TheEndOfTheClipByLooping) {
    struct Case {
        const char* name;
        const char* looping;
        bool keepsClip;
    };
    const Case cases[] = {
        {"a clip that does not loop ends once and closes", "false", false},
        {"a looping clip keeps playing", "true", true},
    };
    MakeClip("short", SmallClip(0.3));
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Starts the counts at zero for this case, so an end seen in the first one can't pass for
        // an end in the second.
        m_events = ClipEvents();
        m_movie = Load<UIMovieWidget>(std::string("{ Name = 'W', Size = { 1, 1 }, Clip = 'short', Looping = ") +
                                      c.looping + " }");
        m_events.Attach(*m_movie);
        ASSERT_NE(m_movie->GetClip(), nullptr);
        EXPECT_EQ(m_movie->GetClip()->IsLooping(), c.keepsClip);
        if (!c.keepsClip) {
            ASSERT_TRUE(PlayUntil(*m_movie, [&] { return m_events.Count(ui::kEventClipEnded) > 0; }));
            EXPECT_EQ(m_movie->GetClip(), nullptr);
            // More frames after the close, to show that the end is reported once and not on every
            // step without a clip.
            StepFrames(*m_movie, 10);
            EXPECT_EQ(m_events.Count(ui::kEventClipEnded), 1);
            continue;
        }
        // Past two lengths of the clip, by its own clock.
        graphics::TheoraStream* clip = m_movie->GetClip();
        float last = clip->GetLastTime();
        int32_t wraps = 0;
        ASSERT_TRUE(PlayUntil(*m_movie, [&] {
            // Stops waiting if the clip is closed, before the next line would follow a null
            // pointer. The check after the loop then fails, because no clip is no longer the same
            // clip.
            if (!m_movie->GetClip()) return true;
            const float now = m_movie->GetClip()->GetLastTime();
            // The clip's time only falls when it starts again, so each drop counts as one wrap.
            // With times 0.2, 0.28, 0.03 the third is a wrap.
            if (now < last) ++wraps;
            last = now;
            return wraps >= 2;
        }));
        // Looping goes on with the same stream object; it is not closed and opened anew.
        EXPECT_EQ(m_movie->GetClip(), clip);
    }
}

// The widget is 1 wide and 0.5 high, so a square picture is limited by the height: 0.5 wide, with
// (1 - 0.5) / 2 = 0.25 left over on each side.
TEST_F(MovieWidgetTest, ThePictureIsFittedLikeTheStreamWidgets) {
    MakeClip("green", SmallClip(2.0, 32, 32, 0x00FF00));
    // Square on a square screen in a widget twice as wide as high: bands at both sides.
    m_movie = Load<UIMovieWidget>("{ Name = 'W', Pos = { 0, 0.25 }, Size = { 1, 0.5 }, Clip = 'green' }");
    ASSERT_NE(m_movie->GetClip(), nullptr);
    EXPECT_NEAR(m_movie->GetFit().offset.x, 0.25f, 1e-4f);
    EXPECT_NEAR(m_movie->GetFit().size.x, 0.5f, 1e-4f);
    // Drawing waits until the clip reports that it is ready, as the check below needs a picture
    // from it.
    ASSERT_TRUE(PlayUntil(*m_movie, [&] { return m_movie->GetClip()->IsReady(); }));
    const std::vector<uint32_t> pixels = Draw(*m_movie);
    // Only the green byte is looked at, and against a lower bound, because video coding and colour
    // conversion don't give back the exact value. The band is drawn without video, so it can be
    // compared with pure black once the alpha byte is masked off.
    EXPECT_GT((PixelAt(pixels, 32, 32) >> 8) & 0xFFu, 0xC0u) << std::hex << PixelAt(pixels, 32, 32);
    EXPECT_EQ(PixelAt(pixels, 8, 32) & 0x00FFFFFFu, 0u) << "band";
}

// What is saved follows the open clip, not the name the widget was loaded with. A name that
// couldn't be opened is therefore lost on saving, and so is the clip of a fresh clone.
TEST_F(MovieWidgetTest, SavesItsClipOnlyWhileOneIsOpen) {
    MakeClip("a");
    m_movie = Load<UIMovieWidget>("{ Name = 'W', Clip = 'a', Looping = 0 }");
    ASSERT_NE(m_movie->GetClip(), nullptr);
    EXPECT_EQ(m_movie->GetKind(), ui::kKindMovie);
    const std::string saved = widgettest::SavedPanelText(*m_movie);
    EXPECT_NE(saved.find("Clip = \"a\""), std::string::npos) << saved;
    EXPECT_NE(saved.find("Looping = 0"), std::string::npos) << saved;

    // The caller owns what Clone returns, so it goes straight into a unique_ptr. The cast checks
    // that the copy is a movie widget and not just the base type.
    std::unique_ptr<ui::UIWidget> clone(m_movie->Clone());
    auto* copy = dynamic_cast<UIMovieWidget*>(clone.get());
    ASSERT_NE(copy, nullptr);
    EXPECT_EQ(copy->GetClip(), nullptr) << "a clone starts without a clip";
    EXPECT_EQ(widgettest::SavedPanelText(*copy).find("Clip ="), std::string::npos);

    m_movie = Load<UIMovieWidget>("{ Name = 'W', Clip = 'missing' }");
    EXPECT_EQ(widgettest::SavedPanelText(*m_movie).find("Clip ="), std::string::npos);
}

}  // namespace
}  // namespace videowidgettest
