/*
 * Plays keyed animation on the picture of one widget and draws it as a textured quad. Binding
 * takes a shared picture from the cutscene's holder and measures the widget; a frame number then
 * samples the tracks into the current position, size, rotation and colour, from which Render
 * builds its vertices. SetFrame jumps while Advance turns elapsed time into frames, and both end
 * in ApplyFrame. The picture is a counted reference, so it goes back before another is taken.
 * HitTest relies on corners stored by RenderDebug, which therefore has to run first.
 */
#include "engine/cutscene/ui/ui_cutscene_element.h"

#include <cmath>
#include <memory>

#include "engine/audio/audio.h"
#include "engine/core/math/scalar.h"
#include "engine/core/math/screen_metrics.h"
#include "engine/core/script/scripthelper.h"
#include "engine/core/script/write_lua.h"
#include "engine/cutscene/ui/ui_cutscene.h"
#include "engine/cutscene/ui/ui_cutscene_holder.h"
#include "engine/graphics/builders/quad_builders.h"
#include "engine/graphics/debugdraw/dd_manager.h"
#include "engine/graphics/graphics.h"
#include "engine/graphics/targets/image_cache.h"
#include "engine/ui/widget/widget.h"

namespace cutscene {

namespace {

// Lookup keys for the tracks; each string has to match the name the constructor gives to
// AddTimeline.
const names::HashedName kPos("Pos");
const names::HashedName kSize("Size");
const names::HashedName kRotation("Rotation");
const names::HashedName kColor("Color");
const names::HashedName kSound("Sound");

// Reorders ARGB bytes into r, g, b, a floats: 0x80FF0000 gives (1, 0, 0, 0.502).
math::Vec4 UnpackColour(uint32_t argb) {
    auto channel = [argb](int shift) { return static_cast<float>((argb >> shift) & 0xFFu) / 255.0f; };
    return {channel(16), channel(8), channel(0), channel(24)};
}

// Expects channels from 0 to 1. The product is truncated, not rounded: 0.5 gives 127.5 and is
// stored as 127 (0x7F).
uint32_t PackColour(const math::Vec4& rgba) {
    auto channel = [](float value, int shift) {
        return (static_cast<uint32_t>(static_cast<int32_t>(value * 255.0f)) & 0xFFu) << shift;
    };
    return channel(rgba.w, 24) | channel(rgba.x, 16) | channel(rgba.y, 8) | channel(rgba.z, 0);
}

// Whether the widget or one of its ancestors is placed against a screen side.
bool SnapsInTree(const ui::UIWidget* widget) {
    // Ancestors count because a widget inside a snapped parent is carried along with it.
    for (; widget; widget = widget->GetParent()) {
        if (widget->GetSnapH() != ui::UIWidget::kSnapNone || widget->GetSnapV() != ui::UIWidget::kSnapNone)
            return true;
    }
    return false;
}

// A missing track and a track without keys both count as unkeyed.
bool HasKeys(const CutsceneTimeline& timeline, const std::string& name) {
    const TimelineAbstractBase* track = timeline.FindTrack(name);
    return track && !track->IsEmpty();
}

}  // namespace

UICutsceneElement::UICutsceneElement(UICutscene* cutscene) : m_cutscene(cutscene) {
    m_timeline.AddTimeline("Pos", std::make_unique<TimelineVec2Key>(), kPosColour);
    m_timeline.AddTimeline("Size", std::make_unique<TimelineVec2Key>(), kSizeColour);
    m_timeline.AddTimeline("Rotation", std::make_unique<TimelineFloatKey>(), kRotationColour);
    m_timeline.AddTimeline("Color", std::make_unique<TimelineVec4Key>(), kColorColour);
    m_timeline.AddTimeline("Sound", std::make_unique<TimelineStringKey>(""), kSoundColour);
}

// ---- widget binding ---------------------------------------------------------------------------

void UICutsceneElement::SetWidget(const std::string& widgetName) {
    if (widgetName == m_widgetName) return;
    // Must come before BindWidget, which overwrites m_image; the old picture's reference would
    // otherwise stay counted in the atlas.
    ReleaseAtlasEntry();
    m_widgetName = widgetName;
    BindWidget();
    ResetGeometry();
}

void UICutsceneElement::BindWidget() {
    if (m_widgetName.empty()) return;
    m_widget = nullptr;
    UICutsceneHolder* holder = m_cutscene ? m_cutscene->GetHolder() : nullptr;
    if (!holder) return;
    // This takes a reference that ReleaseAtlasEntry has to give back. A null result leaves the
    // element without a widget, so Render draws nothing.
    m_image = holder->GetWidgetImage(m_widgetName, m_withChildren);
    if (!m_image) return;
    m_widget = m_image->GetWidget();
    // WidgetSize needs both m_image and m_widget, so it is measured only once they are set.
    m_size = WidgetSize();
    ReapplyState();
}

void UICutsceneElement::ReleaseAtlasEntry() {
    if (!m_image || !m_cutscene || !m_cutscene->GetHolder()) return;
    UICutsceneHolder::ReleaseImage(m_image);
    // The atlas may have deleted the picture with that reference, so the pointer must not outlive
    // the call.
    m_image = nullptr;
    m_widget = nullptr;
}

// The flag changes before the new binding because BindWidget passes it to the holder. The size
// follows the new bounds, but unlike SetWidget this does not reset rotation and colour.
void UICutsceneElement::SetWithChildren(bool on) {
    if (on == m_withChildren) return;
    m_withChildren = on;
    ReleaseAtlasEntry();
    BindWidget();
}

math::Vec2 UICutsceneElement::WidgetSize() const {
    if (!m_image || !m_widget) return m_size;
    math::Vec2 min, max;
    UICutsceneHolder::WidgetBounds(*m_widget, m_withChildren, min, max);
    return max - min;
}

void UICutsceneElement::ResetGeometry() {
    m_size = WidgetSize();
    if (m_widget) {
        // GetPos is the top-left corner while m_position is the centre: a widget at (0.2, 0.3)
        // sized (0.1, 0.2) gives (0.25, 0.4).
        m_position = m_widget->GetPos() + m_size / 2.0f;
        m_baseSize = WidgetSize();
        m_basePosition = m_widget->GetPos();
    }
    m_colour = 0xFFFFFFFF;
    m_rotation = 0.0f;
}

// Precondition: m_widget is set. The callers check it first.
math::Vec2 UICutsceneElement::WidgetDisplacement() const {
    return m_widget->GetPos() - m_widget->GetLayoutPos(true);
}

// Without a bound widget or "Pos" keys the earlier offset stays as it is.
void UICutsceneElement::ReapplyState() {
    if (!m_widget || !HasKeys(m_timeline, "Pos")) return;
    if (!m_movable && !SnapsInTree(m_widget))
        m_offset = {0.0f, 0.0f};
    else
        m_offset = WidgetDisplacement();
}

// ---- playback -----------------------------------------------------------------------------------

void UICutsceneElement::ApplyFrame(int32_t frame) {
    m_currentFrame = frame;
    // The track supplies the authored position; the widget's offset is added afterwards, so keys
    // stay independent of where snapping has put the panel.
    m_timeline.GetVec2(kPos, frame, m_position);
    m_timeline.GetVec2(kSize, frame, m_size);
    m_timeline.GetFloat(kRotation, frame, m_rotation);
    m_position = m_position + m_offset;

    // The current tint is the starting value, so it is what gets packed again if the track
    // supplies none.
    math::Vec4 colour = UnpackColour(m_colour);
    m_timeline.GetVec4(kColor, frame, colour);
    m_colour = PackColour(colour);

    std::string sound;
    if (m_timeline.GetString(kSound, frame, sound) && !sound.empty())
        m_lastSoundChannel = audio::Audio::Instance().PlaySound(sound, 1.0f, 0.0f);
}

// Dropping the gathered fraction makes the next Advance count a full frame from here.
void UICutsceneElement::SetFrame(int32_t frame) {
    m_frameTime = 0.0f;
    ApplyFrame(frame);
}

void UICutsceneElement::Advance(float dt) {
    m_frameTime += dt;
    // A gathered time of exactly one frame still waits for the next call.
    if (m_frameTime <= VFXEntry::kFrameTime) return;
    // Several frames can pass in one call, with a single ApplyFrame on the last: 0.08 s at 1/30 s
    // a frame is 2.4, so frame 5 goes to 7 and about 0.013 s is kept.
    const auto steps = static_cast<int32_t>(m_frameTime / VFXEntry::kFrameTime);
    m_frameTime -= static_cast<float>(steps) * VFXEntry::kFrameTime;
    ApplyFrame(m_currentFrame + steps);
}

// Meant for a layout change between frames: it moves the quad without touching the frame, the
// gathered time or the sound track.
void UICutsceneElement::UpdateLayout() {
    if (!m_widget) return;
    m_offset = WidgetDisplacement();
    m_timeline.GetVec2(kPos, m_currentFrame, m_position);
    m_position = m_position + m_offset;
}

// ---- drawing ------------------------------------------------------------------------------------

void UICutsceneElement::Render(const math::Vec2& origin, float scale) {
    graphics::Graphics* renderer = graphics::Graphics::Instance();
    // The page's target supplies the texture scaling below, so there is nothing to draw until the
    // page has one.
    if (!m_image || !renderer || !m_image->GetPage() || !m_image->GetPage()->GetTarget()) return;
    const graphics::ImageCache& page = *m_image->GetPage()->GetTarget();
    graphics::Vertex2D quad[6];
    const uint32_t count = BuildQuadRotated((m_position - origin) * scale, m_size * scale, m_rotation,
                                            page.GetScaledUV(m_image->GetUV0()),
                                            page.GetScaledUV(m_image->GetUV1()), m_colour, quad);
    m_image->Bind(0);
    if (m_additive) renderer->SetAdditiveBlend(true);
    renderer->DrawVertex2D(quad, count, graphics::kPrimitiveTriangleList);
    // Blending is renderer state, so it is switched back to keep later draws from becoming
    // additive.
    if (m_additive) renderer->SetAdditiveBlend(false);
}

// Rotates the half extents as two edge vectors. At 90 degrees on a 1920 x 1080 screen, a half
// width of 0.1 becomes (0, -0.178): 192 pixels either way, so the quad keeps its shape. Positive
// angles turn it anticlockwise, as y grows downwards.
void UICutsceneElement::QuadCorners(const math::Vec2& origin, float scale, math::Vec2 corners[4]) const {
    const math::ScreenMetrics& screen = math::GetScreenMetrics();
    const float r = m_rotation * math::kDegToRad;
    const float s = std::sin(r);
    const float c = std::cos(r);
    const math::Vec2 half = m_size / 2.0f;
    // Perpendicular in pixels: the horizontal direction is stretched by the aspect.
    const math::Vec2 right(c * half.x, -s * half.x * screen.widthOverHeight);
    const math::Vec2 down(s * half.y * screen.heightOverWidth, c * half.y);
    const math::Vec2 local[4] = {(right + down) * -1.0f, right - down, right + down, down - right};
    for (int i = 0; i < 4; ++i) corners[i] = (m_position + local[i] - origin) * scale;
}

void UICutsceneElement::RenderDebug(const math::Vec2& origin, float scale) {
    // The corners are kept with this origin and scale applied, so a point given to HitTest must be
    // in the same view space.
    QuadCorners(origin, scale, m_corners);
    dd::Manager& dd = dd::Manager::Instance();
    for (int i = 0; i < 4; ++i) dd.AddLine2D(m_corners[i], m_corners[(i + 1) % 4], 0xFFFF0000);
    if (m_image && m_widget) {
        const math::Vec2 min = (m_widget->GetPos() - origin) * scale;
        const math::Vec2 max = (m_widget->GetPos() + m_widget->GetSize() - origin) * scale;
        dd.AddBox2D(min, max, 0x32969696);
    }
}

bool UICutsceneElement::HitTest(const math::Vec2& point) const {
    // Inside a convex polygon: the point lies on the same side of every edge.
    int32_t sign = 0;
    for (int i = 0; i < 4; ++i) {
        const math::Vec2& a = m_corners[i];
        const math::Vec2& b = m_corners[(i + 1) % 4];
        const float cross = (b.x - a.x) * (point.y - a.y) - (b.y - a.y) * (point.x - a.x);
        // A point exactly on an edge line takes no side and leaves the decision to the other
        // edges.
        if (cross == 0.0f) continue;
        const int32_t side = cross > 0.0f ? 1 : -1;
        if (sign != 0 && side != sign) return false;
        sign = side;
    }
    // The sign is still 0 when no edge gave a side, as with a quad collapsed to a point; that
    // counts as a miss.
    return sign != 0;
}

// ---- element table ------------------------------------------------------------------------------

bool UICutsceneElement::Save(script::WriteLua& writer) {
    // Saving can therefore add keys to the live timeline. Without them, loading would take
    // position and size from the widget instead of this element.
    if (!HasKeys(m_timeline, "Pos")) m_timeline.SetVec2Key(kPos, 0, m_position);
    if (!HasKeys(m_timeline, "Size")) m_timeline.SetVec2Key(kSize, 0, m_size);
    writer.BeginTable(nullptr);
    writer.WriteString("Name", m_name);
    writer.WriteString("Widget", m_widgetName);
    writer.WriteInt("WithChildren", m_withChildren ? 1 : 0);
    writer.WriteInt("Additive", m_additive ? 1 : 0);
    writer.WriteInt("Movable", m_movable ? 1 : 0);
    writer.BeginTable("Timeline");
    m_timeline.Save(writer);
    writer.EndTable(true);
    writer.EndTable(true);
    return true;
}

bool UICutsceneElement::Load(const script::LuaRef& table) {
    using namespace script::ScriptHelper;
    m_name = GetTableString(table, "Name", "");
    m_additive = GetTableBool(table, "Additive", false);
    m_withChildren = GetTableBool(table, "WithChildren", false);
    m_movable = GetTableBool(table, "Movable", false);
    TimelineNativeSize native;
    if (m_cutscene) native = {m_cutscene->GetNativeWidth(), m_cutscene->GetNativeHeight()};
    // Flags and tracks load before SetWidget, since binding reads the children flag, the movable
    // flag and whether "Pos" has keys.
    m_timeline.Load(GetSubTable(table, "Timeline"), native);
    SetWidget(GetTableString(table, "Widget", ""));
    // Comes after SetWidget, whose geometry reset would otherwise replace the keyed values of
    // frame 0.
    ApplyFrame(0);
    return true;
}

}  // namespace cutscene
