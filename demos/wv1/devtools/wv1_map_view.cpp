#include "demos/wv1/devtools/wv1_map_view.h"

namespace wv1 {

// The scroller of a rectangle rather than of the whole screen: its scroll bars run along the
// rectangle's edges, and a press is taken wherever the owner says (the rectangle lies on a
// panel, which the plain scroller would leave to the UI).
class MapView::Scroller : public ui::TouchScroll {
public:
    void SetBarArea(const math::Vec2& min, const math::Vec2& max) {
        m_scrollbarMin = min;
        m_scrollbarMax = max;
    }
    void OnPress(int32_t, const math::Vec2&) override {
        if (!IsReady()) return;
        SetState(State::kPressed);
        Stop();
    }
};

MapView::MapView(const std::string& picture, const math::Vec2& pixels, const math::Vec2& design)
    : m_scroller(std::make_unique<Scroller>()), m_pictureFile(picture), m_pixels(pixels), m_design(design) {
    m_scroller->SetZoomRange(kMinZoom, kMaxZoom);
}

MapView::~MapView() = default;

void MapView::SetArea(const math::Vec2& position, const math::Vec2& size) {
    // The picture is large and only the developer's showcase shows it: it is read when the
    // view is first laid out, not when the screen is made at start-up.
    if (!m_pictureFile.empty() && !m_picture.GetImage()) m_picture.SetImage(m_pictureFile);
    m_areaPos = position;
    m_areaSize = size;
    const math::Vec2 areaPixels(size.x * m_design.x, size.y * m_design.y);
    m_content = {areaPixels.x > 0.0f ? m_pixels.x / areaPixels.x : 1.0f,
                 areaPixels.y > 0.0f ? m_pixels.y / areaPixels.y : 1.0f};
    m_scroller->SetBounds({0.0f, 0.0f}, m_content);
    m_scroller->SetBarArea(position, position + size);
    m_scroller->SetZoom(1.0f, true, false);
    m_scroller->SetScrollPos((m_content - math::Vec2(1.0f, 1.0f)) * 0.5f, true);
    m_held = false;
}

bool MapView::Contains(const math::Vec2& point) const {
    return point.x >= m_areaPos.x && point.y >= m_areaPos.y && point.x < m_areaPos.x + m_areaSize.x &&
           point.y < m_areaPos.y + m_areaSize.y;
}

math::Vec2 MapView::ToArea(const math::Vec2& point) const {
    return {m_areaSize.x > 0.0f ? (point.x - m_areaPos.x) / m_areaSize.x : 0.0f,
            m_areaSize.y > 0.0f ? (point.y - m_areaPos.y) / m_areaSize.y : 0.0f};
}

void MapView::Press(const math::Vec2& point) {
    if (!Contains(point)) return;
    m_scroller->OnPress(0, ToArea(point));
    m_held = m_scroller->GetState() == ui::TouchScroll::State::kPressed;
}

void MapView::Move(const math::Vec2& previous, const math::Vec2& point) {
    if (m_held) m_scroller->OnDrag(ToArea(previous), ToArea(point));
}

void MapView::Release(const math::Vec2& point) {
    if (!m_held) return;
    m_held = false;
    m_scroller->OnRelease(0, ToArea(point));
}

void MapView::Wheel(int32_t sign, const math::Vec2& point) {
    if (sign != 0 && Contains(point)) m_scroller->OnZoom(ToArea(point), sign > 0 ? kWheelZoom : -kWheelZoom, false);
}

void MapView::Update(float dt) { m_scroller->Update(dt); }

void MapView::Render() {
    const float zoom = m_scroller->GetZoom();
    const math::Vec2& position = m_scroller->GetPosition();
    // Content point c lies at area fraction (c - position) x zoom.
    const math::Vec2 topLeft(m_areaPos.x - position.x * zoom * m_areaSize.x,
                             m_areaPos.y - position.y * zoom * m_areaSize.y);
    const math::Vec2 size(m_content.x * zoom * m_areaSize.x, m_content.y * zoom * m_areaSize.y);
    m_picture.SetRect(topLeft, size, 0.0f, 0xFFFFFFFFu);
    m_picture.DrawClipped(m_areaPos, m_areaPos + m_areaSize);
    m_scroller->RenderScrollbars();
}

const ui::TouchScroll& MapView::GetScroller() const { return *m_scroller; }

}  // namespace wv1
