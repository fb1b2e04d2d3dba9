/*
 * Plays one video clip as a widget. Load opens it, waits for a first frame and fits the picture to
 * the widget's size; Tick then advances the clip and closes it at its end unless it loops; Render
 * draws the picture and then the children over it. The clip may be null even after a successful
 * Load, so its users test for that first.
 */
#include "engine/ui/video/ui_movie_widget.h"

#include "engine/core/script/write_lua.h"
#include "engine/graphics/video/theora_stream.h"
#include "engine/ui/widget/kind_fields.h"

namespace ui {

UIMovieWidget::UIMovieWidget(UIWidget* parent, const std::string& name) : UIWidget(parent, name) {
    m_kind = kKindMovie;
}

UIMovieWidget::~UIMovieWidget() = default;

const KindFieldTable<UIMovieWidget>& UIMovieWidget::KindFields() {
    using M = UIMovieWidget;
    // Saved only with a clip open (SaveCustom); a clone starts without a clip.
    static const KindFieldTable<M> kFields = {
        {"Clip", &M::m_clipName, "", FieldSave::kAlways, {}, FieldClone::kNotCopied},
        {"Looping", &M::m_looping, true, FieldSave::kAlways, {}, FieldClone::kNotCopied},
    };
    return kFields;
}

bool UIMovieWidget::Load(const script::LuaRef& table) {
    UIWidget::Load(table);
    m_clip.reset();
    LoadKindFields(*this, table, KindFields());
    m_laidOutSize = m_size;
    m_clip = OpenVideo(m_clipName);
    if (!m_clip) return true;
    // Can hold up the load for about 25 polls of 10 ms, a quarter of a second.
    m_clip->WaitForFirstFrame(kFirstFrameMilliseconds, kFirstFrameTries);
    m_clip->Tick();
    FitClip();
    m_clip->SetLoop(m_looping);
    return true;
}

bool UIMovieWidget::SaveCustom(script::WriteLua& writer) {
    UIWidget::SaveCustom(writer);
    if (m_clip) SaveKindFields(*this, writer, KindFields());
    return true;
}

UIWidget* UIMovieWidget::Clone() {
    auto* clone = new UIMovieWidget(m_parent, NextCloneName());
    clone->m_host = m_host;
    clone->CopyFieldsFrom(*this);
    CopyKindFields(*clone, *this, KindFields());
    return clone;
}

void UIMovieWidget::FitClip() {
    m_fit = m_clip ? FitVideo(*m_clip, m_size) : VideoFit{};
    m_laidOutSize = m_size;
}

bool UIMovieWidget::Tick(float dt) {
    UIWidget::Tick(dt);
    if (!m_clip) return true;
    m_clip->Tick();
    if (m_clip->IsDone()) {
        // Raised before the clip is closed, so a handler can still get it from GetClip().
        FireEvent(kEventClipEnded);
        if (!m_looping) m_clip.reset();
    }
    return true;
}

bool UIMovieWidget::Render(bool force) {
    if (!force && (!m_visible || m_host->GetDragWidget() == this)) return false;
    m_host->CountDrawnWidget();
    if (m_clip && m_clip->IsReady()) {
        // A size changed since the last fit is noticed here, so code that resizes the widget need
        // not call FitClip.
        if (m_size.x != m_laidOutSize.x || m_size.y != m_laidOutSize.y) FitClip();
        DrawVideoQuad(*m_clip, ToRenderSpace(m_pos + m_fit.offset), m_fit.size * m_renderScale, m_fit.uv0, m_fit.uv1,
                      m_colour);
    }
    for (const auto& entry : GetChildList())
        if (entry.value && entry.value->IsVisible()) entry.value->RenderAt(m_renderOffset, m_renderScale, force);
    return true;
}

}  // namespace ui
