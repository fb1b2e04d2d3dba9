/*
 * Plays one short animation per glyph by splitting the work between drawing and ticking.
 * AnimateGlyph makes a timer record the first time a glyph index is drawn and afterwards lets the
 * derived kind either prepare or transform the vertices. Tick moves the start delay, the pause
 * between rounds and the records' timers, and decides when a round is over. SetText must come
 * before the first draw, since an inverted stagger is computed from the text's length.
 */
#include "engine/text/anim/font_anim_glyph_base.h"

#include <algorithm>

#include "engine/core/params/param_set.h"

namespace fonts {

namespace {

// Letter case of ASCII letters aside, the same text.
bool SameTextIgnoringCase(const std::u16string& a, const std::u16string& b) {
    if (a.size() != b.size()) return false;
    for (size_t i = 0; i < a.size(); ++i) {
        char16_t x = a[i];
        char16_t y = b[i];
        if (x == y) continue;
        if (x >= u'a' && x <= u'z') x = static_cast<char16_t>(x - (u'a' - u'A'));
        if (y >= u'a' && y <= u'z') y = static_cast<char16_t>(y - (u'a' - u'A'));
        if (x != y) return false;
    }
    return true;
}

}  // namespace

FontAnimGlyphBase::FontAnimGlyphBase(std::string parameters) : FontAnimation(std::move(parameters)) {
    m_startDelay.Start(0.1f);
    m_repeatPause.Start(1.0f);
}

void FontAnimGlyphBase::Init() {
    const num::ParamSet params(m_parameters);
    m_time = params.GetFloat("time", GetDefaultTime());
    m_delay = params.GetFloat("delay", GetDefaultDelay());
    m_reverse = params.HasFlag("reverse");
    m_invert = params.HasFlag("invert");
    m_repeat = RepeatsByDefault() ? !params.HasFlag("norepeat") : params.HasFlag("repeat");

    const float startDelay = params.GetFloat("startdelay", -1.0f);
    // A remaining time below 0 is how an expired counter looks, so without a positive delay Tick
    // goes straight to the glyphs.
    if (startDelay > 0.0f)
        m_startDelay.Start(startDelay);
    else
        m_startDelay.m_remaining = -1.0f;

    // Duration and remaining time are set apart because Start would set the pause running and hold
    // up the first round.
    m_repeatPause.m_duration = params.GetFloat("repeatdelay", 1.0f);
    m_repeatPause.m_remaining = -1.0f;

    m_restartPending = false;
    ParseExtra(params);
}

void FontAnimGlyphBase::SetText(const std::u16string& text) {
    // The comparison needs the old text, so it comes before the assignment. A change from "Start"
    // to "START" keeps the records and the animation runs on.
    if (!SameTextIgnoringCase(text, m_text)) DropGlyphs();
    m_text = text;
}

void FontAnimGlyphBase::DropGlyphs() {
    // The list holds bare pointers to records the set owns, so it is emptied before they go.
    m_order.clear();
    m_glyphs.Clear();
}

void FontAnimGlyphBase::AnimateGlyph(Font*, FontGlyph*, const Font::Line*, int32_t, int32_t glyphIndex,
                                     graphics::Vertex2D* vertices, uint32_t& vertexCount) {
    // Without a whole quad the unsigned subtraction below would wrap round and point far outside
    // the batch.
    if (vertexCount < 6) return;
    GlyphAnim* record = m_glyphs.Find(glyphIndex);
    if (!record) {
        // The record measures the quad before PrepareGlyph can change it. Even a glyph with a zero
        // wait is only prepared on this draw, because a remaining time of 0 still counts as
        // waiting.
        record = AddGlyph(glyphIndex, vertices + vertexCount - 6);
        PrepareGlyph(*record, vertices, vertexCount);
    } else if (record->wait.m_remaining < 0.0f) {
        ApplyGlyph(*record, vertices, vertexCount);
    } else {
        PrepareGlyph(*record, vertices, vertexCount);
    }
}

FontAnimGlyphBase::GlyphAnim* FontAnimGlyphBase::AddGlyph(int32_t glyphIndex, const graphics::Vertex2D* quad) {
    // The caller found no record under the index, so the set takes this one.
    auto* record = new GlyphAnim;
    record->order = static_cast<int32_t>(m_order.size());
    int32_t k = record->order;
    if (m_invert) {
        const int32_t length = static_cast<int32_t>(m_text.size());
        // Order follows the first draws, not the text itself, and the clamp keeps the wait from
        // going negative if more glyphs are drawn than the text has characters. With five
        // characters the first glyph gets 4 and the fifth gets 0.
        k = std::clamp(length - record->order - 1, 0, length);
    }
    // With the defaults each place adds 0.4 * 0.33 = 0.132 s, so the third glyph drawn waits 0.264
    // s.
    record->wait.Start(m_delay * m_time * static_cast<float>(k));
    record->run.Start(m_time);
    record->minX = record->maxX = quad[0].x;
    record->minY = record->maxY = quad[0].y;
    for (int32_t i = 1; i < 6; ++i) {
        record->minX = std::min(record->minX, quad[i].x);
        record->maxX = std::max(record->maxX, quad[i].x);
        record->minY = std::min(record->minY, quad[i].y);
        record->maxY = std::max(record->maxY, quad[i].y);
    }
    record->reversed = IsReversed();
    record->glyphIndex = glyphIndex;
    m_glyphs.Add(glyphIndex, record);
    m_order.push_back(record);
    OnGlyphAdded(*record);
    return record;
}

void FontAnimGlyphBase::Tick(float dt) {
    if (m_finished) return;
    if (m_startDelay.m_remaining >= 0.0f) {
        m_startDelay.Advance(dt);
        return;
    }
    if (IsRepeatPauseRunning()) {
        m_repeatPause.Advance(dt);
        return;
    }
    // A finished round that repeats takes two ticks to turn over: this one sets the flag, the next
    // rewinds the timers and starts the pause. Glyphs then sit in their waiting state until the
    // pause has run out.
    if (TickGlyphs(dt)) {
        if (m_repeat) {
            // The next tick resets the glyphs and starts the pause between rounds.
            m_restartPending = true;
            return;
        }
        Finish();
        return;
    }
    if (m_restartPending) {
        m_repeatPause.Restart();
        m_restartPending = false;
    }
}

bool FontAnimGlyphBase::TickGlyphs(float dt) {
    size_t done = 0;
    for (GlyphAnim* record : m_order) {
        // A restart rewinds every record and leaves the count at 0, so the caller reaches its
        // pause code instead of ending the round again.
        if (m_restartPending) {
            record->wait.Restart();
            record->run.Restart();
        } else if (record->wait.m_remaining >= 0.0f) {
            // One timer moves per tick and time left over is not passed on, so a run begins on the
            // tick after its wait ends, and counts as done on the tick after it ends.
            record->wait.Advance(dt);
        } else if (record->run.m_remaining >= 0.0f) {
            record->run.Advance(dt);
        } else {
            ++done;
        }
        TickGlyph(*record, dt);
    }
    // Before the first draw there are no records, and 0 == 0 would finish the animation at once.
    return !m_order.empty() && done == m_order.size();
}

float FontAnimGlyphBase::Progress(const GlyphAnim& record) {
    const float p = record.run.GetProgress();
    return record.reversed ? 1.0f - p : p;
}

}  // namespace fonts
