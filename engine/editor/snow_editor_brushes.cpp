/*
 * Edits the snow of a cutscene from key presses, panel widgets and the pointer. The layer brush
 * keeps an index as its selection, and RefreshPanel turns that index into a layer pointer and
 * fills the widgets; stepping, adding, deleting and picking a texture end in that call, so the
 * pointer is renewed after the layer list changes. Widget events arrive in static handlers that
 * get the brush as user data and write to the current layer or the snow. The wind brush has no
 * panel: its Render both changes the wind and draws it.
 */
#include "engine/editor/snow_editor_brushes.h"

#include <algorithm>
#include <cerrno>
#include <cmath>
#include <climits>
#include <cstdlib>

#include "engine/anim/vfx/snow/vfx_snow.h"
#include "engine/editor/ui_sprite_set.h"
#include "engine/editor/vfx_snow_editor.h"
#include "engine/graphics/debugdraw/dd_manager.h"
#include "engine/ui/controls/ui_check_box.h"
#include "engine/ui/controls/ui_slider.h"
#include "engine/ui/input/mouse.h"
#include "engine/ui/manager/ui_manager.h"
#include "engine/ui/widget/widget.h"

namespace cutscene {

namespace {

// A layer's distances run from 0.3 to 1; the range sliders show that span as 0 to 1.
constexpr float kNearest = 0.3f;
constexpr float kDistanceSpan = 0.7f;
const math::Vec2 kNewLayerRange{0.7f, 1.0f};
const math::Vec2 kPanelPosition{0.01f, 0.1f};
const math::Vec2 kScreenCentre{0.5f, 0.5f};
constexpr float kRadiansPerDegree = 0.01745f;
constexpr float kDegreesPerRadian = 57.29578f;

// A distance of 0.65 shows as (0.65 - 0.3) / 0.7 = 0.5 on the slider. DistanceFromSlider is the
// inverse, so both must keep using the same two constants.
float SliderFromDistance(float distance) { return (distance - kNearest) / kDistanceSpan; }
float DistanceFromSlider(float value) { return kDistanceSpan * value + kNearest; }

// The whole text as a decimal integer; false for anything else.
bool ParseCount(const std::string& text, int32_t& count) {
    if (text.empty()) return false;
    char* end = nullptr;
    // strtol reports an overflow through errno but never resets it, so an older error would
    // otherwise reject a good number.
    errno = 0;
    const long value = std::strtol(text.c_str(), &end, 10);
    while (end && (*end == ' ' || *end == '\t')) ++end;
    // An end at the start of the text means that no digits were read, and a character left after
    // the blanks means that the text is not a plain number: "12 " gives 12, "12a" fails. The range
    // test matters where long has 64 bits, because the cast below would change a larger value.
    if (errno != 0 || end == text.c_str() || *end != '\0' || value > INT32_MAX || value < INT32_MIN) return false;
    count = static_cast<int32_t>(value);
    return true;
}

// The vector turned by the angle in degrees.
math::Vec2 Turned(const math::Vec2& v, float degrees) {
    // The usual rotation matrix: (1, 0) turned by 90 degrees gives (0, 1). A negative angle turns
    // the other way, which gives the wind brush the second edge of its spread.
    const float radians = degrees / kDegreesPerRadian;
    const float c = std::cos(radians);
    const float s = std::sin(radians);
    return {v.x * c - v.y * s, v.x * s + v.y * c};
}

// The angle between the two vectors in degrees (0 to 180); 0 when either is zero.
float AngleBetweenDirections(const math::Vec2& a, const math::Vec2& b) {
    const float lengths = a.Length() * b.Length();
    if (lengths <= 0.0f) return 0.0f;
    // Rounding can push the quotient just past 1 for parallel vectors, and acos would then return
    // NaN.
    const float cosine = std::clamp((a.x * b.x + a.y * b.y) / lengths, -1.0f, 1.0f);
    return std::acos(cosine) * kDegreesPerRadian;
}

// Without a pointer 0 the button counts as up, so the wind brush stays in its aiming mode.
bool LeftButtonDown() {
    const input::MousePointer* pointer = input::Mouse::GetInstance().GetPointer(0);
    return pointer && pointer->buttons[input::kMouseLeft].down;
}

}  // namespace

// ---- SnowEditorBrushBase ----

SnowEditorBrushBase::SnowEditorBrushBase(VFXSnowEditor& editor) : EditorBrush(&editor), m_Editor(editor) {}

vfx::VFXSnow* SnowEditorBrushBase::Snow() const { return m_Editor.GetSnow(); }

// ---- SnowBrushPanel ----

SnowBrushPanel::SnowBrushPanel() { SetRemoveOnDestruction(true); }

math::Vec2 SnowBrushPanel::GetDefaultSize() const { return Pixels(150.0f, 20.0f); }

std::string SnowBrushPanel::GetSliderIconImage() const { return "framework/dark.png"; }

std::string SnowBrushPanel::GetFontName() const { return "tinyfont"; }

// ---- SnowEditLayerBrush ----

SnowEditLayerBrush::SnowEditLayerBrush(VFXSnowEditor& editor) : SnowEditorBrushBase(editor) {
    // The panel comes first, because RefreshPanel writes into the widgets whose pointers
    // BuildPanel stores.
    BuildPanel();
    m_NewTexture = kDefaultTexture;
    RefreshPanel();
    SetHelpText(kHelp);
}

// Lays out the names in column 0 and the controls in column 1. When the panel cannot be created,
// the widget pointers stay null; RefreshPanel and OnRange test them for that reason.
void SnowEditLayerBrush::BuildPanel() {
    SnowBrushPanel& panel = m_Panel;
    const math::Vec2 cell{-1.0f, -1.0f};
    if (!panel.CreatePanel(kPanelName, {0.0f, 0.0f}, nullptr)) return;
    const auto label = [&](int row, const char* name) { panel.AddLabel(name, name, panel.GetGridPosition(0, row), cell); };

    label(0, "Layers");
    m_LayerCount = panel.AddLabel("WIDGET_LAYERC", "", panel.GetGridPosition(1, 0), cell);
    label(1, "PreInit");
    m_pPreInit = panel.AddCheckBox("m_pPreInit", panel.GetGridPosition(1, 1), this, &OnPreInit, false);
    label(2, "SpeedScale");
    m_pSpeedSlider = panel.AddSlider("m_pSpeedSlider", panel.GetGridPosition(1, 2), cell, this, &OnSpeed);
    label(4, "PartC");
    m_ParticleCount = panel.AddTextEntry("WIDGET_PARTC", panel.GetGridPosition(1, 4), cell, this, &OnParticleCount);
    label(5, "RangeMin");
    // Both range sliders call the same handler, because the layer takes its two distances
    // together.
    m_pSliderX = panel.AddSlider("m_pSliderX", panel.GetGridPosition(1, 5), cell, this, &OnRange);
    label(6, "RangeMax");
    m_pSliderY = panel.AddSlider("m_pSliderY", panel.GetGridPosition(1, 6), cell, this, &OnRange);
    label(7, "Texture");
    m_Texture = panel.AddLabel("WIDGET_TEXTURE", "", panel.GetGridPosition(1, 7), cell);

    ui::UIWidget* widget = panel.GetPanelWidget();
    widget->SetPos(kPanelPosition);
    panel.Build(false);
    widget->SetVisible(true);
}

// Works from m_CurrentIndex alone: the old layer pointer is dropped first and looked up again, so
// callers may change the index or the layer list freely and then call this.
void SnowEditLayerBrush::RefreshPanel() {
    vfx::VFXSnow* snow = Snow();
    std::string counter;
    bool preInit = false;
    float speed = 0.0f;
    m_CurrentLayer = nullptr;
    if (snow) {
        const int32_t count = snow->GetLayerCount();
        // The clamp lets callers step past the end: with 3 layers, index 3 becomes 2. An empty
        // snow gives index 0.
        m_CurrentIndex = count > 0 ? std::clamp(m_CurrentIndex, 0, count - 1) : 0;
        m_CurrentLayer = snow->GetLayer(m_CurrentIndex);
        // The counter is one-based for the user: index 2 of 5 layers reads "3/5", and no layers
        // read "0/0". Without a snow it stays empty.
        counter = std::to_string(count > 0 ? m_CurrentIndex + 1 : 0) + "/" + std::to_string(count);
        preInit = snow->IsPreFill();
        speed = snow->GetSpeed();
    } else {
        m_CurrentIndex = 0;
    }
    if (m_LayerCount) m_LayerCount->SetText(counter);
    if (m_pPreInit) m_pPreInit->SetChecked(preInit);
    if (m_pSpeedSlider) m_pSpeedSlider->SetValue(speed);

    std::string particles;
    std::string texture;
    math::Vec2 range{0.0f, 0.0f};
    // Without a layer the texts go blank and both range sliders go to 0, so no values of an
    // earlier layer remain on the panel.
    if (m_CurrentLayer) {
        particles = std::to_string(m_CurrentLayer->GetCapacity());
        texture = m_CurrentLayer->GetTextureName();
        range.x = SliderFromDistance(m_CurrentLayer->GetDistanceRange().x);
        range.y = SliderFromDistance(m_CurrentLayer->GetDistanceRange().y);
    }
    if (m_ParticleCount) m_ParticleCount->SetText(particles);
    if (m_Texture) m_Texture->SetText(texture);
    if (m_pSliderX) m_pSliderX->SetValue(range.x);
    if (m_pSliderY) m_pSliderY->SetValue(range.y);
}

bool SnowEditLayerBrush::OnKeyDown(int32_t key) {
    // While a text entry is being edited the keys belong to it; otherwise typing there could add
    // or delete layers.
    if (ui::UIManager::GetInstance().IsEditingText()) return false;
    switch (key) {
        case kKeyUp:
            if (m_CurrentIndex > 0) --m_CurrentIndex;
            RefreshPanel();
            return true;
        case kKeyDown:
            // No upper test is needed here, because RefreshPanel clamps the index to the last
            // layer.
            ++m_CurrentIndex;
            RefreshPanel();
            return true;
        case kKeyN:
            AddNewLayer();
            return true;
        case kKeyDelete:
            DeleteCurrentLayer();
            return true;
        case kKeyT:
            if (m_Owner) {
                // The picker only offers the sprites; the choice takes effect in OnPickerSelect.
                if (auto* picker = static_cast<editor::UISpriteSet*>(m_Owner->ShowSpriteSet(this, "Texture"))) {
                    picker->BuildSprite(kSpriteFile, true);
                }
            }
            return true;
        default:
            return false;
    }
}

// The new layer becomes the current one only when the snow accepted it; on failure the index stays
// and the refresh shows the old selection again.
void SnowEditLayerBrush::AddNewLayer() {
    vfx::VFXSnow* snow = Snow();
    if (!snow) return;
    // The snow gives the layer its speed and pre-fills it when PreInit is on.
    if (snow->AddLayer(m_NewTexture, kNewLayerCount, kNewLayerRange)) m_CurrentIndex = snow->GetLayerCount() - 1;
    RefreshPanel();
}

void SnowEditLayerBrush::DeleteCurrentLayer() {
    vfx::VFXSnow* snow = Snow();
    if (!snow || snow->GetLayerCount() == 0) return;
    // The pointer is cleared before the removal, so that it cannot outlive the layer it points to.
    m_CurrentLayer = nullptr;
    // The index is kept as it is. After the last of 3 layers is removed, RefreshPanel clamps index
    // 2 to 1.
    snow->RemoveLayer(m_CurrentIndex);
    RefreshPanel();
}

void SnowEditLayerBrush::OnPickerSelect(const std::string& entry) {
    // Without a current layer the pick is dropped entirely, so the texture for new layers does not
    // change either.
    if (!m_CurrentLayer) return;
    m_NewTexture = entry;
    m_CurrentLayer->SetTexture(entry);
    RefreshPanel();
}

// Changes the snow as a whole, not the current layer, so it works without any layer too.
bool SnowEditLayerBrush::OnPreInit(void* self, int32_t, ui::UIWidget* widget) {
    auto& brush = *static_cast<SnowEditLayerBrush*>(self);
    vfx::VFXSnow* snow = brush.Snow();
    if (snow && widget) snow->SetPreFill(static_cast<ui::UICheckBox*>(widget)->IsChecked());
    return true;
}

bool SnowEditLayerBrush::OnSpeed(void* self, int32_t, ui::UIWidget* widget) {
    auto& brush = *static_cast<SnowEditLayerBrush*>(self);
    if (brush.m_CurrentLayer && widget) brush.m_CurrentLayer->SetSpeed(static_cast<ui::UISlider*>(widget)->GetValue(false));
    return true;
}

// A rejected text leaves the layer's capacity alone and stays in the entry until the next
// RefreshPanel writes the real number over it.
bool SnowEditLayerBrush::OnParticleCount(void* self, int32_t, ui::UIWidget* widget) {
    auto& brush = *static_cast<SnowEditLayerBrush*>(self);
    int32_t count = 0;
    // A count that is no number, or not above 0, is ignored.
    if (!brush.m_CurrentLayer || !widget || !ParseCount(widget->GetText(), count) || count <= 0) return true;
    brush.m_CurrentLayer->SetCapacity(count);
    return true;
}

// The event's own widget is not needed, since both sliders are read again whichever one moved.
// Slider values 0 and 0.5 become the distances 0.3 and 0.65.
bool SnowEditLayerBrush::OnRange(void* self, int32_t, ui::UIWidget*) {
    auto& brush = *static_cast<SnowEditLayerBrush*>(self);
    if (!brush.m_CurrentLayer || !brush.m_pSliderX || !brush.m_pSliderY) return true;
    // The layer orders the two values and keeps them within its distances.
    brush.m_CurrentLayer->SetDistanceRange({DistanceFromSlider(brush.m_pSliderX->GetValue(false)),
                                            DistanceFromSlider(brush.m_pSliderY->GetValue(false))});
    return true;
}

// ---- SnowEditWindBrush ----

SnowEditWindBrush::SnowEditWindBrush(VFXSnowEditor& editor) : SnowEditorBrushBase(editor) { SetHelpText(kHelp); }

// The button chooses which half of the wind follows the cursor. While it is up, the direction
// does; while it is held, m_Wind stays frozen and serves as the base line from which the spread is
// measured.
void SnowEditWindBrush::Render(const math::Vec2& /*viewOrigin*/, float /*viewScale*/) {
    const math::Vec2 cursor = ScreenToWorld();
    vfx::VFXSnow* snow = Snow();
    if (LeftButtonDown()) {
        // The spread is kept in degrees for Turned and converted only for the snow. A wind of
        // (0.2, 0) with the cursor straight above or below the centre gives 90.
        m_Spread = AngleBetweenDirections(m_Wind, cursor - kScreenCentre);
        if (snow) {
            snow->GetWind().SetRandomness(m_Spread * kRadiansPerDegree);
            snow->GetWind().RestartGust();
        }
    } else {
        // The vector is not normalised, so the cursor's distance from the centre goes to the snow
        // along with the angle.
        m_Wind = cursor - kScreenCentre;
        m_LastCursor = cursor;
        if (snow) snow->GetWind().SetDirection(m_Wind);
    }

    dd::Manager& draw = dd::Manager::Instance();
    draw.AddLine2D(kScreenCentre, kScreenCentre + m_Wind, kWindColour);
    // The two edges lie at the same angle on either side of the wind; with a spread of 0 all three
    // lines coincide.
    draw.AddLine2D(kScreenCentre, kScreenCentre + Turned(m_Wind, -m_Spread), kSpreadColour);
    draw.AddLine2D(kScreenCentre, kScreenCentre + Turned(m_Wind, m_Spread), kSpreadColour);
}

}  // namespace cutscene
