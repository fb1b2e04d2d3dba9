/*
 * Brushes that edit one particle group of a cutscene and key its values on the group's timeline. A
 * brush settles on its group at construction and keeps it. In four of them the drawing call
 * doubles as the edit step: it reads the cursor, writes to the group and then draws the group's
 * debug shape, so edits happen only while the brush is drawn. Number keys in three of them store
 * the current values at the editor's frame. Two brushes own a panel, whose static callbacks get
 * the brush back as a void pointer.
 */
#include "engine/editor/particle_cutscene_brushes.h"

#include <climits>
#include <cstdio>
#include <cstdlib>
#include <vector>

#include "engine/core/math/angles.h"
#include "engine/core/names/hashed_lists.h"
#include "engine/core/names/name_hash.h"
#include "engine/core/time/clock.h"
#include "engine/cutscene/particles/particle_cutscene_group.h"
#include "engine/cutscene/particles/particle_source.h"
#include "engine/cutscene/timeline/timeline_track.h"
#include "engine/editor/particle_cutscene_editor.h"
#include "engine/editor/text_select.h"
#include "engine/editor/ui_sprite_set.h"
#include "engine/graphics/debugdraw/dd_manager.h"
#include "engine/ui/controls/ui_check_box.h"
#include "engine/ui/manager/ui_manager.h"
#include "engine/ui/widget/widget.h"

namespace cutscene {

namespace {

const math::Vec2 kBrushPanelPosition{0.01f, 0.01f};
const math::Vec2 kCell{-1.0f, -1.0f};
constexpr int32_t kKey1 = 49;
constexpr int32_t kKey2 = 50;
constexpr int32_t kKey3 = 51;
constexpr int32_t kKey4 = 52;
constexpr int32_t kKey5 = 53;

const names::HashedName& Track(const char* name) {
    // The few track names the brushes key, hashed once each.
    static const names::HashedName pos("Pos"), size("Size"), partSize("PartSize"), lifespan("Lifespan"),
        texture("Texture"), direction("Direction"), dirRandom("DirRandom"), initialForce("InitialForce"),
        gravity("Gravity");
    // The result refers to a function static, so callers may keep the reference. A new track name
    // has to be added both to the statics and to this list.
    for (const names::HashedName* track :
         {&pos, &size, &partSize, &lifespan, &texture, &direction, &dirRandom, &initialForce, &gravity}) {
        if (track->name == name) return *track;
    }
    static const names::HashedName none("");
    return none;
}

// Leading decimal digits as a number (0 when there are none), kept within int32.
int32_t ParseInt(const std::string& text) {
    const long long value = std::strtoll(text.c_str(), nullptr, 10);
    // The wider type keeps out-of-range input visible until these tests, so "3000000000" becomes
    // 2147483647. strtoll itself stops at the limits of its own range, which the same tests then
    // catch.
    if (value > INT32_MAX) return INT32_MAX;
    if (value < INT32_MIN) return INT32_MIN;
    return static_cast<int32_t>(value);
}

// Text with no leading number gives 0, and whatever follows the number is ignored, so "1.5s" reads
// as 1.5.
float ParseFloat(const std::string& text) { return std::strtof(text.c_str(), nullptr); }

std::string Format(const char* format, double value) {
    char text[64];
    // snprintf cuts longer output at 63 characters and still ends it with a null.
    std::snprintf(text, sizeof(text), format, value);
    return text;
}

std::string FormatInt(int32_t value) { return std::to_string(value); }

ui::UIManager& UI() { return ui::UIManager::GetInstance(); }

}  // namespace

// ---- BrushPanel ----

BrushPanel::BrushPanel() { SetRemoveOnDestruction(true); }

math::Vec2 BrushPanel::GetDefaultSize() const { return Pixels(140.0f, 20.0f); }

std::string BrushPanel::GetFontName() const { return "tinyfont"; }

// ---- ParticleBrush ----

ParticleBrush::ParticleBrush(ParticleEditor& editor, ParticleCutsceneGroup* group)
    : EditorBrush(&editor), m_Editor(editor), m_Group(group ? group : editor.GetCurrentGroup()) {
    // Starting from the present cursor makes the first draw see only the movement made since the
    // brush opened.
    m_LastCursor = ScreenToWorld();
}

// A derived brush's panel is a member of that brush and is already destroyed when this runs. The
// derived destructors therefore call HidePanel themselves, which also nulls m_Panel and leaves
// nothing to do here; a new brush with its own panel must do the same.
ParticleBrush::~ParticleBrush() { HidePanel(); }

void ParticleBrush::HidePanel() {
    if (m_Panel && m_Panel->GetPanelWidget()) m_Panel->GetPanelWidget()->SetVisible(false);
    m_Panel = nullptr;
}

void ParticleBrush::OnLeftClick() {
    const math::Vec2 cursor = m_Owner ? m_Owner->GetMousePos() : math::Vec2(0.0f, 0.0f);
    // Clicking outside the UI gives up the edit focus; a click on a widget must not, or a text
    // field could not be clicked into.
    if (!UI().IsMouseOverUI(cursor)) UI().SetEditFocus(nullptr);
}

void ParticleBrush::ShowPanel() {
    ui::UIWidget* widget = m_Panel ? m_Panel->GetPanelWidget() : nullptr;
    if (!widget) return;
    widget->SetPos(kBrushPanelPosition);
    m_Panel->Build(false);
    widget->SetVisible(true);
}

bool ParticleBrush::TextHasFocus() { return UI().IsEditingText(); }

int32_t ParticleBrush::CurrentFrame() const { return m_Editor.GetCurrentFrame(); }

// ---- ParticleSourceBrush ----

ParticleSourceBrush::ParticleSourceBrush(ParticleEditor& editor, ParticleCutsceneGroup* group)
    : ParticleBrush(editor, group) {
    SetHelpText(kHelp);
    if (!m_Group) {
        SetFinished(true);
        return;
    }
    BuildPanel();
    m_Panel = &m_OwnPanel;
    ShowPanel();
    // Loads the fields, m_LifeRange and m_PartSec from the group; the frame argument is ignored,
    // so 0 will do. This has to come before any edit, because ApplyLifespan sends the stored rate
    // and range together.
    OnFrameChanged(0);
    WriteMaxCount();
}

ParticleSourceBrush::~ParticleSourceBrush() { HidePanel(); }

void ParticleSourceBrush::BuildPanel() {
    BrushPanel& panel = m_OwnPanel;
    // Returns before any field is made, which is why the code that fills the fields tests each
    // pointer first.
    if (!panel.CreatePanel(kPanelName, {0.0f, 0.0f}, nullptr)) return;
    const auto label = [&](int row, const char* name, const char* text) {
        panel.AddLabel(name, text, panel.GetGridPosition(0, row), kCell);
    };
    // Labels stand in grid column 0 and their controls in column 1 of the same row. The brush is
    // handed over as the callback's self pointer.
    const auto entry = [&](int row, const char* name, ui::UICodePanel::Callback callback) {
        return panel.AddTextEntry(name, panel.GetGridPosition(1, row), kCell, this, callback);
    };
    const auto box = [&](int row, const char* name) {
        return panel.AddCheckBox(name, panel.GetGridPosition(1, row), this, &ParticleSourceBrush::OnFlag, false);
    };
    label(0, "PartC", "PartC");
    m_MaxLabel = panel.AddLabel("PartMax", "MaxC", panel.GetGridPosition(1, 0), kCell);
    label(1, "Part/Sec", "Part/Sec");
    m_PartSecEntry = entry(1, "PartSec", &ParticleSourceBrush::OnPartSec);
    label(2, "Life Min", "Life Min");
    m_LifeMinEntry = entry(2, "PartLifeMin", &ParticleSourceBrush::OnLifeMin);
    label(3, "Life Max", "Life Max");
    m_LifeMaxEntry = entry(3, "PartLifeMax", &ParticleSourceBrush::OnLifeMax);
    // The entry keeps the name "Texture"; a label of the same name would stand in its place.
    label(4, "TextureLBL", "Texture");
    m_TextureEntry = entry(4, "Texture", &ParticleSourceBrush::OnTexture);
    label(5, "IsSquare", "IsSquare");
    m_SquareBox = box(5, "IsSquareCb");
    label(6, "ConstSize", "ConstSize");
    m_ConstSizeBox = box(6, "ConstSizeCb");
    label(7, "Additive", "Additive");
    m_AdditiveBox = box(7, "AdditiveCB");
    label(8, "Rotating", "Rotating");
    m_RotatingBox = box(8, "RotatingCB");
    label(9, "SizeFrom", "SizeFrom %");
    m_SizeFromEntry = entry(9, "PartSizeFrom", &ParticleSourceBrush::OnSizeFrom);
    label(10, "SizeTo", "SizeTo %");
    m_SizeToEntry = entry(10, "PartSizeTo", &ParticleSourceBrush::OnSizeTo);
}

std::string ParticleSourceBrush::GroupDigits(int64_t value) {
    const bool negative = value < 0;
    const std::string digits = std::to_string(negative ? -value : value);
    std::string grouped;
    for (size_t i = 0; i < digits.size(); ++i) {
        // A comma goes in wherever the number of digits still to come is a multiple of three:
        // 1234567 gets one before the 2 (six left) and one before the 5 (three left), giving
        // 1,234,567. The test on i keeps a number such as 123456 from starting with a comma, and
        // the sign is set aside so that it never counts as a digit.
        if (i > 0 && (digits.size() - i) % 3 == 0) grouped += ',';
        grouped += digits[i];
    }
    return negative ? "-" + grouped : grouped;
}

void ParticleSourceBrush::WriteMaxCount() {
    if (m_MaxLabel && m_Group) m_MaxLabel->SetText(GroupDigits(m_Group->GetCapacity()));
}

void ParticleSourceBrush::OnFrameChanged(int32_t) {
    if (!m_Group) return;
    m_LifeRange = m_Group->GetLifeRange();
    // Without a positive life no particle is alive for any time: no rate can be read off.
    const double lifeMax = m_LifeRange.y;
    // The rate is worked back from the capacity: 500 particles with a maximum life of 2.5 give 200
    // per second. The cast on the next line drops the fraction, so 100 over a life of 3 shows 33.
    // A very short life can push the quotient past int32, where the cast would be undefined, hence
    // the limit.
    const double rate = lifeMax > 0.0 ? static_cast<double>(m_Group->GetCapacity()) / lifeMax : 0.0;
    m_PartSec = rate >= static_cast<double>(INT32_MAX) ? INT32_MAX : static_cast<int32_t>(rate);
    if (m_LifeMinEntry) m_LifeMinEntry->SetText(Format("%.2f", m_LifeRange.x));
    if (m_LifeMaxEntry) m_LifeMaxEntry->SetText(Format("%.2f", m_LifeRange.y));
    if (m_PartSecEntry) m_PartSecEntry->SetText(FormatInt(m_PartSec));
    if (m_SquareBox) m_SquareBox->SetChecked(m_Group->IsSquareSize());
    if (m_ConstSizeBox) m_ConstSizeBox->SetChecked(m_Group->IsUniformSize());
    if (m_AdditiveBox) m_AdditiveBox->SetChecked(m_Group->IsAdditive());
    if (m_RotatingBox) m_RotatingBox->SetChecked(m_Group->IsRotating());
    const math::Vec2& size = m_Group->GetParticleSize();
    // The group holds sizes as fractions and the fields show whole percents; the cast drops the
    // rest, so 0.255 shows as 25. OnSizeFrom and OnSizeTo convert back.
    if (m_SizeFromEntry) m_SizeFromEntry->SetText(FormatInt(static_cast<int32_t>(size.x * 100.0f)));
    if (m_SizeToEntry) m_SizeToEntry->SetText(FormatInt(static_cast<int32_t>(size.y * 100.0f)));
}

void ParticleSourceBrush::ApplyLifespan() {
    if (!m_Group) return;
    // The group takes rate and range in one call, so editing one field resends the stored values
    // of the other two. The label is rewritten afterwards to show the capacity the group has once
    // the new values are in.
    m_Group->SetLifespan(static_cast<float>(m_PartSec), m_LifeRange);
    WriteMaxCount();
}

bool ParticleSourceBrush::OnPartSec(void* self, int32_t, ui::UIWidget* widget) {
    // The pointer is the one BuildPanel passed as a ParticleSourceBrush, so it must be cast back
    // to exactly that type. The other callbacks of this brush rely on the same pairing.
    auto& brush = *static_cast<ParticleSourceBrush*>(self);
    if (!widget) return true;
    brush.m_PartSec = ParseInt(widget->GetText());
    brush.ApplyLifespan();
    return true;
}

bool ParticleSourceBrush::OnLifeMin(void* self, int32_t, ui::UIWidget* widget) {
    auto& brush = *static_cast<ParticleSourceBrush*>(self);
    if (!widget) return true;
    brush.m_LifeRange.x = ParseFloat(widget->GetText());
    brush.ApplyLifespan();
    return true;
}

bool ParticleSourceBrush::OnLifeMax(void* self, int32_t, ui::UIWidget* widget) {
    auto& brush = *static_cast<ParticleSourceBrush*>(self);
    if (!widget) return true;
    brush.m_LifeRange.y = ParseFloat(widget->GetText());
    brush.ApplyLifespan();
    return true;
}

bool ParticleSourceBrush::OnTexture(void* self, int32_t, ui::UIWidget* widget) {
    auto& brush = *static_cast<ParticleSourceBrush*>(self);
    if (!widget || !brush.m_Group) return true;
    const std::string name = widget->GetText();
    widget->SetText(name);
    brush.m_Group->SetTexture(name);
    return true;
}

bool ParticleSourceBrush::OnFlag(void* self, int32_t, ui::UIWidget* widget) {
    auto& brush = *static_cast<ParticleSourceBrush*>(self);
    ParticleCutsceneGroup* group = brush.m_Group;
    auto* box = static_cast<ui::UICheckBox*>(widget);
    if (!group || !box) return true;
    const bool checked = box->IsChecked();
    // One callback serves all four boxes and tells them apart by widget pointer. A new box needs a
    // branch here as well as a row in BuildPanel; a widget that matches none changes nothing.
    if (box == brush.m_SquareBox) {
        group->SetSquareSize(checked);
    } else if (box == brush.m_ConstSizeBox) {
        group->SetUniformSize(checked);
    } else if (box == brush.m_AdditiveBox) {
        group->SetAdditive(checked);
    } else if (box == brush.m_RotatingBox) {
        group->SetRotating(checked);
    }
    return true;
}

bool ParticleSourceBrush::OnSizeFrom(void* self, int32_t, ui::UIWidget* widget) {
    auto& brush = *static_cast<ParticleSourceBrush*>(self);
    if (!widget || !brush.m_Group) return true;
    // The setter takes both ends at once, so the pair is read first and only one end replaced:
    // typing 25 sets x to 0.25 and leaves y as it was.
    math::Vec2 size = brush.m_Group->GetParticleSize();
    size.x = static_cast<float>(ParseInt(widget->GetText())) * 0.01f;
    brush.m_Group->SetParticleSize(size);
    return true;
}

bool ParticleSourceBrush::OnSizeTo(void* self, int32_t, ui::UIWidget* widget) {
    auto& brush = *static_cast<ParticleSourceBrush*>(self);
    if (!widget || !brush.m_Group) return true;
    math::Vec2 size = brush.m_Group->GetParticleSize();
    size.y = static_cast<float>(ParseInt(widget->GetText())) * 0.01f;
    brush.m_Group->SetParticleSize(size);
    return true;
}

void ParticleSourceBrush::Render(const math::Vec2& viewOrigin, float viewScale) {
    if (!m_Group) return;
    const math::Vec2 cursor = ScreenToWorld();
    if (editor::IsCtrlDown()) m_Group->SetPosition(cursor);
    // Shift resizes by the cursor's travel since the last draw: size (4, 2) with a move from (10,
    // 10) to (11, 13) becomes (5, 5). The last cursor is stored on every draw, held key or not, so
    // pressing Shift later does not add older movement. Ctrl is a separate test, so holding both
    // keys moves and resizes together.
    if (editor::IsShiftDown()) m_Group->SetEmitterSize(m_Group->GetEmitterSize() + (cursor - m_LastCursor));
    m_Group->RenderDebug(viewOrigin, viewScale, 1u);
    m_LastCursor = cursor;
}

bool ParticleSourceBrush::OnKeyDown(int32_t key) {
    // Digits typed into a panel field must not set timeline keys as well, so keys go unhandled
    // while text is being edited.
    if (TextHasFocus() || !m_Group) return false;
    CutsceneTimeline& timeline = m_Group->GetTimeline();
    const int32_t frame = CurrentFrame();
    switch (key) {
        case editor::EditorMain::kKeyEnter:
            if (auto* picker = static_cast<editor::TextSelect*>(m_Owner->ShowTextSelect(this, "Emitter type"))) {
                std::vector<std::string> types;
                ParticleSource::GetTypeNames(types);
                picker->SetEntries(types, false);
            }
            // Both pickers answer through OnPickerSelect, which has only this flag to tell an
            // emitter type from a texture name.
            m_PickSourceType = true;
            return true;
        case kKeyT:
            if (auto* picker = static_cast<editor::UISpriteSet*>(m_Owner->ShowSpriteSet(this, "Texture"))) {
                picker->BuildSprite(kSpriteFile, true);
            }
            m_PickSourceType = false;
            return true;
        case kKey1:
            // The local position is keyed, whereas the Ctrl drag in Render hands SetPosition a
            // world point; the two are not interchangeable.
            timeline.SetVec2Key(Track("Pos"), frame, m_Group->GetLocalPosition());
            return true;
        case kKey2:
            timeline.SetVec2Key(Track("Size"), frame, m_Group->GetEmitterSize());
            return true;
        case kKey3:
            timeline.SetVec2Key(Track("PartSize"), frame, m_Group->GetParticleSize());
            return true;
        case kKey4:
            // Keys the brush's own copy of the range, which OnFrameChanged reloads from the group
            // and ApplyLifespan sends to it.
            timeline.SetVec2Key(Track("Lifespan"), frame, m_LifeRange);
            return true;
        case kKey5:
            timeline.SetStringKey(Track("Texture"), frame, m_Group->GetTextureName());
            return true;
        default:
            return false;
    }
}

void ParticleSourceBrush::OnPickerSelect(const std::string& entry) {
    if (!m_Group) return;
    if (m_PickSourceType) {
        m_Group->SetSource(entry);
        return;
    }
    if (m_TextureEntry) m_TextureEntry->SetText(entry);
    // Setting the group directly means the result does not depend on whether SetText runs the
    // entry's callback.
    m_Group->SetTexture(entry);
}

// ---- ParticleVelocityLife ----

ParticleVelocityLife::ParticleVelocityLife(ParticleEditor& editor, ParticleCutsceneGroup* group)
    : ParticleBrush(editor, group) {
    SetHelpText(kHelp);
    if (!m_Group) {
        SetFinished(true);
        return;
    }
    // Render writes all three values back on every draw while the cursor drives just one of them,
    // so the other two must start from what the group already has.
    m_Velocity = m_Group->GetInitialForce();
    m_Direction = m_Group->GetDirection();
    m_Spread = m_Group->GetDirectionSpread();
}

void ParticleVelocityLife::Render(const math::Vec2& viewOrigin, float viewScale) {
    if (!m_Group) return;
    const math::Vec2 emitter = m_Group->GetEmitterPos();
    const math::Vec2 cursor = ScreenToWorld();
    // One value follows the cursor at a time, and Ctrl wins when both keys are down. Direction
    // stays fixed while Ctrl sets the spread as the angle between it and the cursor. Shift sets
    // the force to the cursor's distance: emitter (2, 1) and cursor (5, 5) give 5. With neither
    // key the direction follows the cursor, no button needed.
    if (editor::IsCtrlDown()) {
        m_Spread = math::AngleDiff(m_Direction, math::AngleBetween(emitter, cursor));
    } else if (editor::IsShiftDown()) {
        m_Velocity = (cursor - emitter).Length();
    } else {
        m_Direction = math::AngleBetween(emitter, cursor);
    }
    m_Group->SetDirection(m_Direction);
    m_Group->SetDirectionSpread(m_Spread);
    m_Group->SetInitialForce(m_Velocity);
    m_Group->RenderDebug(viewOrigin, viewScale, 1u);
    m_LastCursor = cursor;
}

bool ParticleVelocityLife::OnKeyDown(int32_t key) {
    if (TextHasFocus() || !m_Group) return false;
    CutsceneTimeline& timeline = m_Group->GetTimeline();
    switch (key) {
        case kKey1:
            // The keys store what the group reports, which is what the last draw wrote to it.
            timeline.SetFloatKey(Track("Direction"), CurrentFrame(), m_Group->GetDirection());
            return true;
        case kKey2:
            timeline.SetFloatKey(Track("DirRandom"), CurrentFrame(), m_Group->GetDirectionSpread());
            return true;
        case kKey3:
            timeline.SetFloatKey(Track("InitialForce"), CurrentFrame(), m_Group->GetInitialForce());
            return true;
        default:
            return false;
    }
}

// ---- ParticleGravityBrush ----

ParticleGravityBrush::ParticleGravityBrush(ParticleEditor& editor, ParticleCutsceneGroup* group)
    : ParticleBrush(editor, group) {
    SetHelpText(kHelp);
    if (!m_Group) {
        SetFinished(true);
        return;
    }
    m_Heading = math::Heading(m_Group->GetGravity());
    m_Magnitude = m_Group->GetGravity().Length();
}

void ParticleGravityBrush::Render(const math::Vec2& viewOrigin, float viewScale) {
    if (!m_Group) return;
    const math::Vec2 emitter = m_Group->GetEmitterPos();
    const math::Vec2 cursor = ScreenToWorld();
    // No button or modifier is tested: gravity follows the cursor for as long as the brush is
    // drawn, and its strength is the cursor's distance from the emitter.
    m_Heading = math::AngleBetween(emitter, cursor);
    m_Magnitude = (cursor - emitter).Length();
    m_Group->SetGravity(math::DirectionFromAngle(m_Heading) * m_Magnitude);
    m_Group->RenderDebug(viewOrigin, viewScale, 1u);
    // A point needs the view origin taken off before scaling, while gravity is an offset and is
    // only scaled. With origin (1, 1), scale 2, emitter (3, 4) and gravity (3, 4) the line runs
    // from (4, 6) to (10, 14).
    const math::Vec2 from = (emitter - viewOrigin) * viewScale;
    dd::Manager::Instance().AddLine2D(from, from + m_Group->GetGravity() * viewScale, kLineColour);
    m_LastCursor = cursor;
}

bool ParticleGravityBrush::OnKeyDown(int32_t key) {
    if (TextHasFocus() || !m_Group || key != kKey1) return false;
    m_Group->GetTimeline().SetVec2Key(Track("Gravity"), CurrentFrame(), m_Group->GetGravity());
    return true;
}

// ---- ParticleAutoBrush ----

ParticleAutoBrush::ParticleAutoBrush(ParticleEditor& editor, ParticleCutsceneGroup* group)
    : ParticleBrush(editor, group) {
    SetHelpText(kHelp);
}

void ParticleAutoBrush::OnLeftPress() {
    if (!m_Group) return;
    const float now = util::Clock::Instance().GetTotal();
    // The first call of a recording notes the time and the editor's frame; later calls measure the
    // interval from there. Recording lasts until OnLeftClick ends it.
    if (!m_Recording) {
        m_Recording = true;
        m_LastKeyTime = now;
        m_FrameCounter = CurrentFrame();
    }
    if (now - m_LastKeyTime > kKeyInterval) {
        // Counting up before keying puts the first key one frame after the start: a recording
        // begun at frame 40 writes 41, then 42, whatever the editor's frame does meanwhile.
        ++m_FrameCounter;
        // The interval restarts from now and not from when the key was due, so a late call writes
        // one key and does not catch up with several.
        m_LastKeyTime = now;
        m_Group->GetTimeline().SetVec2Key(Track("Pos"), m_FrameCounter, m_Group->GetLocalPosition());
    }
}

void ParticleAutoBrush::OnLeftClick() {
    ParticleBrush::OnLeftClick();
    // Ending the recording makes the next press take its start frame from the editor again.
    m_Recording = false;
}

void ParticleAutoBrush::Render(const math::Vec2& viewOrigin, float viewScale) {
    if (!m_Group) return;
    const math::Vec2 cursor = ScreenToWorld();
    // This draw moves the group and OnLeftPress samples it, so a key holds the position set by the
    // latest draw.
    if (m_Recording) m_Group->SetPosition(cursor);
    m_Group->RenderDebug(viewOrigin, viewScale, 1u);
    m_LastCursor = cursor;
}

// ---- ParticleVisSettingBrush ----

ParticleVisSettingBrush::ParticleVisSettingBrush(ParticleEditor& editor, ParticleCutsceneGroup* group)
    : ParticleBrush(editor, group) {
    SetHelpText(kHelp);
    if (m_Group) BuildPanel();
}

// Hides the panel while m_OwnPanel still exists; the base destructor runs too late for that.
ParticleVisSettingBrush::~ParticleVisSettingBrush() { HidePanel(); }

void ParticleVisSettingBrush::BuildPanel() {
    BrushPanel& panel = m_OwnPanel;
    if (!panel.CreatePanel(kPanelName, {0.0f, 0.0f}, nullptr)) return;
    names::HashedNameList filter;
    filter.Parse(m_Editor.GetStrip().GetPropertyText());
    const math::Vec2 cell = panel.GetDefaultSize();
    // The label spans columns 0 and 1, which is two cell widths plus the margin between them:
    // width 0.1 and margin 0.01 give 0.21. The check box then stands in column 2.
    const math::Vec2 twoCells{cell.x * 2.0f + panel.GetMargin().x, cell.y};
    const CutsceneTimeline& timeline = m_Group->GetTimeline();
    // Rows are made once, from the tracks the timeline has at this moment, and start at row 1.
    for (size_t i = 0; i < timeline.GetTrackCount(); ++i) {
        const std::string& name = timeline.GetTrackAt(i)->GetName();
        const int row = static_cast<int>(i) + 1;
        panel.AddLabel(name + "LBL", name, panel.GetGridPosition(0, row), twoCells);
        // The box carries the bare track name because OnCheck finds it by that name; the label's
        // suffix keeps the two from sharing one.
        panel.AddCheckBox(name, panel.GetGridPosition(2, row), this, &ParticleVisSettingBrush::OnCheck,
                          filter.Contains(names::HashedName(name)));
    }
    m_Panel = &panel;
    ShowPanel();
}

bool ParticleVisSettingBrush::OnCheck(void* self, int32_t, ui::UIWidget*) {
    auto& brush = *static_cast<ParticleVisSettingBrush*>(self);
    ui::UIWidget* panel = brush.m_OwnPanel.GetPanelWidget();
    if (!brush.m_Group || !panel) return true;
    std::string filter;
    const CutsceneTimeline& timeline = brush.m_Group->GetTimeline();
    for (size_t i = 0; i < timeline.GetTrackCount(); ++i) {
        const std::string& name = timeline.GetTrackAt(i)->GetName();
        // A track without a box of its name gives null here and is left out of the text.
        auto* box = dynamic_cast<ui::UICheckBox*>(panel->FindChild(name));
        if (box && box->IsChecked()) filter += name + ", ";
    }
    // The whole text is rebuilt in track order on every change, replacing what the strip had. With
    // Pos and Size checked it reads "Pos, Size, ", and the trailing separator stays; BuildPanel
    // parses this text to set the boxes when the brush is next opened.
    brush.m_Editor.GetStrip().SetPropertyText(filter);
    return true;
}

}  // namespace cutscene
