/*
 * Holds the placement shared by all scene elements and the geometry tests built on it. Load
 * converts stored values to the current screen and then records them as the start state, which
 * ResetMotion puts back before giving the kind its turn through OnReset. Clone goes through the
 * factory and then the virtual CopyFrom, so each kind adds its own settings.
 */
#include "engine/anim/background/bg_element.h"

#include <algorithm>
#include <cmath>

#include "engine/anim/background/bg_element_factory.h"
#include "engine/anim/background/bg_scene.h"
#include "engine/core/math/screen_metrics.h"
#include "engine/core/script/scripthelper.h"
#include "engine/core/script/write_lua.h"
#include "engine/graphics/debugdraw/dd_manager.h"
#include "engine/text/fonts/font_manager.h"

namespace background {

namespace {

constexpr float kViewMargin = 0.05f;
constexpr uint32_t kDebugBoxColour = 0xFFFF0000;
constexpr uint32_t kDebugLabelColour = 0xFF000000;

}  // namespace

BGElement::BGElement(BGScene* scene) : m_scene(scene) {
    const math::ScreenMetrics& screen = math::GetScreenMetrics();
    // 32 pixels either way until the kind knows its size.
    m_radius = math::Vec2(32.0f * screen.invWidth, 32.0f * screen.invHeight);
}

void BGElement::RenderDebug(const math::Vec2& camera, float zoom) {
    const math::Vec2 centre = GetScreenPos(camera, zoom);
    const math::Vec2 half = m_size * (zoom * 0.5f);
    dd::Manager::Instance().AddBox2D(centre - half, centre + half, kDebugBoxColour);
    if (!m_id.empty() && IsInView(camera, zoom))
        fonts::FontManager::Instance().PrintfColor(centre, kDebugLabelColour, "%s", m_id.c_str());
}

void BGElement::Load(const script::LuaRef& table) {
    using script::ScriptHelper::GetTableFloat;
    using script::ScriptHelper::GetTableString;
    using script::ScriptHelper::GetTableVec2;
    const script::LuaRef sizeValue = script::ScriptHelper::GetSubTable(table, "Size");
    // The size is read first: a position scaled for another screen keeps its centre.
    math::Vec2 sizeBefore = m_size;
    // Without a "Size" entry both sizes stay equal to the present one, so ScalePosition is told of
    // no change in size.
    math::Vec2 sizeAfter = m_size;
    if (!sizeValue.IsNil()) {
        sizeBefore = BGScene::ToCurrentScreen(GetTableVec2(table, "Size", m_size));
        sizeAfter = m_scene ? m_scene->ScaleSize(sizeBefore) : sizeBefore;
    }
    m_size = sizeAfter;
    const math::Vec2 position = BGScene::ToCurrentScreen(GetTableVec2(table, "Pos", math::Vec2(0.0f, 0.0f)));
    m_position = m_scene ? m_scene->ScalePosition(position, sizeBefore, sizeAfter) : position;
    m_direction = BGScene::ToCurrentScreen(GetTableVec2(table, "Dir", math::Vec2(0.0f, 0.0f)));
    m_sort = GetTableFloat(table, "Sort", 0.0f);
    m_rotation = GetTableFloat(table, "Rotation", 0.0f);
    m_id = GetTableString(table, "ID", "");

    // The start state is taken after the conversion to the current screen, so a reset copies it
    // back without scaling again. Panning starts from the loaded position.
    m_panOrigin = m_position;
    m_startPosition = m_position;
    m_startPanOrigin = m_position;
    m_startSize = m_size;
    m_startDirection = m_direction;
    m_startSort = m_sort;
    m_startRotation = m_rotation;
    m_hasStartState = true;
}

void BGElement::Save(script::WriteLua& writer) const {
    writer.WriteString("Type", GetTypeKeyword());
    writer.WriteVec2("Pos", m_position);
    writer.WriteVec2("Size", m_size);
    writer.WriteVec2("Dir", m_direction);
    writer.WriteFloat("Sort", m_sort);
    writer.WriteFloat("Rotation", m_rotation);
    writer.WriteString("ID", m_id);
}

void BGElement::UpdateRadius() {
    // The longer side counts on both axes, whatever its sign: a size of 0.4 by -0.1 gives a radius
    // of 0.2 by 0.2.
    const float half = std::max(std::fabs(m_size.x), std::fabs(m_size.y)) * 0.5f;
    m_radius = math::Vec2(half, half);
}

// The start state comes along with its flag, so resetting a copy sends it to the source's loaded
// place and size, not to where the copy was put later.
void BGElement::CopyFrom(const BGElement& other) {
    m_position = other.m_position;
    m_direction = other.m_direction;
    m_sort = other.m_sort;
    m_rotation = other.m_rotation;
    m_startPosition = other.m_startPosition;
    m_startSize = other.m_startSize;
    m_startDirection = other.m_startDirection;
    m_startPanOrigin = other.m_startPanOrigin;
    m_startSort = other.m_startSort;
    m_startRotation = other.m_startRotation;
    m_hasStartState = other.m_hasStartState;
}

math::Vec2 BGElement::GetScreenPos(const math::Vec2& camera, float zoom) const {
    // With position 0.2, size 0.4, camera 0.1 and zoom 2 on one axis, the centre lands at (0.1 +
    // 0.2) x 2 = 0.6.
    return ((m_position - camera) + m_size * 0.5f) * zoom;
}

bool BGElement::IsInView(const math::Vec2& camera, float zoom) const {
    const math::Vec2 centre = GetScreenPos(camera, zoom);
    const math::Vec2 reach = m_radius * zoom;
    // With a reach of 0.1, a centre at 1.1 still counts as in view because its near edge is at
    // 1.0, while one at 1.2 is out because 1.1 passes the limit of 1.05.
    if (centre.x - reach.x > 1.0f + kViewMargin || centre.y - reach.y > 1.0f + kViewMargin) return false;
    if (centre.x + reach.x < -kViewMargin || centre.y + reach.y < -kViewMargin) return false;
    return true;
}

bool BGElement::HitTest(const math::Vec2& point) const {
    // Sorting the two edges lets a negative size work: position 0.5 with size -0.2 covers 0.3 to
    // 0.5.
    const float left = std::min(m_position.x, m_position.x + m_size.x);
    const float right = std::max(m_position.x, m_position.x + m_size.x);
    const float top = std::min(m_position.y, m_position.y + m_size.y);
    const float bottom = std::max(m_position.y, m_position.y + m_size.y);
    return point.x >= left && point.x <= right && point.y >= top && point.y <= bottom;
}

bool BGElement::Overlaps(const math::Vec2& a, const math::Vec2& b) const {
    // Touching edges count as overlap. Nothing is sorted here, unlike in HitTest, so a must be the
    // corner with the smaller coordinates, b the one with the larger, and the size must not be
    // negative.
    return m_position.x <= b.x && m_position.y <= b.y && m_position.x + m_size.x >= a.x &&
           m_position.y + m_size.y >= a.y;
}

void BGElement::ResetMotion() {
    if (!m_hasStartState) return;
    m_sort = m_startSort;
    m_rotation = m_startRotation;
    m_position = m_startPosition;
    m_size = m_startSize;
    m_direction = m_startDirection;
    m_panOrigin = m_startPanOrigin;
    // The hook runs last, so a kind sees the restored placement and can reset its own state on top
    // of it.
    OnReset();
}

std::string BGElement::GetTypeKeyword() const {
    // Kinds 0 to 9 have fixed keywords. Other kinds answer with the keyword set by SetTypeKeyword,
    // which is empty until then, so a factory-made element needs it set for Save and Clone.
    if (m_kind >= 0 && m_kind < kKindBuiltInCount) return BGElementFactory::KeywordOfKind(m_kind);
    return m_typeKeyword;
}

std::unique_ptr<BGElement> BGElement::Clone() const {
    // The factory picks the derived class from the keyword, so the copy is the same kind as the
    // source. It belongs to the caller and carries no ID, since CopyFrom leaves that out.
    std::unique_ptr<BGElement> copy = BGElementFactory::CreateByType(m_scene, GetTypeKeyword());
    if (copy) copy->CopyFrom(*this);
    return copy;
}

}  // namespace background
