#pragma once
// FontAnimGlyphBase: the animations where every glyph runs the same short animation, one
// after another with a fixed stagger. Each glyph index seen in a draw gets a record with a
// wait timer (its start offset) and a run timer; the kind rewrites the glyph's six vertices
// from the record's progress.
//
// Parameters (a num::ParamSet text): time (seconds per glyph, 0.33), delay (stagger as a
// fraction of time, 0.4), reverse, invert (stagger from the last glyph), norepeat / repeat
// (which one counts depends on the kind), startdelay (seconds, only above 0), repeatdelay
// (pause between rounds, 1.0 s). A number given in another form counts as absent.

#include <cstdint>
#include <string>
#include <vector>

#include "engine/core/containers/named_set.h"
#include "engine/core/math/counter.h"
#include "engine/text/anim/font_animation.h"

namespace num {
class ParamSet;
}

namespace fonts {

class FontAnimGlyphBase : public FontAnimation {
public:
    struct GlyphAnim {
        math::Counter run;   // duration = time
        math::Counter wait;  // duration = the glyph's start offset
        // The glyph's six vertices when the record was made, in pixels.
        float minX = 0.0f;
        float minY = 0.0f;
        float maxX = 0.0f;
        float maxY = 0.0f;
        bool reversed = false;
        int32_t glyphIndex = 0;
        int32_t order = 0;  // position in the creation list
    };

    explicit FontAnimGlyphBase(std::string parameters);
    ~FontAnimGlyphBase() override = default;

    void Init() override;
    void Reset() override { m_restartPending = true; }
    void Tick(float dt) override;
    // A text that differs other than in letter case drops the records: the animation starts
    // over as the new text is drawn.
    void SetText(const std::u16string& text) override;
    void AnimateGlyph(Font* font, FontGlyph* glyph, const Font::Line* lines, int32_t lineIndex, int32_t glyphIndex,
                      graphics::Vertex2D* vertices, uint32_t& vertexCount) override;
    bool IsActive() const override { return false; }
    bool IsRepeating() const override { return m_repeat; }

    // What the kinds supply. The vertices are the batch, the glyph's six the last ones.
    virtual void ApplyGlyph(GlyphAnim& record, graphics::Vertex2D* vertices, uint32_t& vertexCount) = 0;
    virtual void ParseExtra(const num::ParamSet& params) = 0;
    // Called instead of ApplyGlyph while the glyph waits for its turn.
    virtual void PrepareGlyph(GlyphAnim& record, graphics::Vertex2D* vertices, uint32_t& vertexCount) {}
    virtual void OnGlyphAdded(GlyphAnim& record) {}
    virtual void TickGlyph(GlyphAnim& record, float dt) {}
    virtual float GetDefaultTime() const { return 0.33f; }
    virtual float GetDefaultDelay() const { return 0.4f; }
    virtual bool RepeatsByDefault() const { return true; }
    virtual bool IsReversed() const { return m_reverse; }

    // The record of a glyph index, or null.
    const GlyphAnim* FindGlyph(int32_t glyphIndex) const { return m_glyphs.Find(glyphIndex); }
    size_t GetGlyphCount() const { return m_order.size(); }
    float GetTime() const { return m_time; }
    float GetDelay() const { return m_delay; }
    bool IsInverted() const { return m_invert; }
    const math::Counter& GetStartDelay() const { return m_startDelay; }
    const math::Counter& GetRepeatPause() const { return m_repeatPause; }

    // 0 at the start of the record's run, 1 at its end; mirrored for a reversed record.
    static float Progress(const GlyphAnim& record);

protected:
    bool IsRepeatPauseRunning() const { return m_repeatPause.m_remaining >= 0.0f; }

private:
    // A new record for a glyph index that has none; quad is the glyph's six vertices.
    GlyphAnim* AddGlyph(int32_t glyphIndex, const graphics::Vertex2D* quad);
    void DropGlyphs();
    // Advances every record; true when there is one and all are done.
    bool TickGlyphs(float dt);

    num::NamedSet<GlyphAnim> m_glyphs;  // owning, keyed by glyph index
    std::vector<GlyphAnim*> m_order;    // the same records in creation order
    float m_time = 0.33f;
    float m_delay = 0.4f;
    bool m_repeat = true;
    math::Counter m_startDelay;
    math::Counter m_repeatPause;
    bool m_restartPending = false;
    bool m_reverse = false;
    bool m_invert = false;
};

}  // namespace fonts
