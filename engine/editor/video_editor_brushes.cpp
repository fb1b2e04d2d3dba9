/*
 * Implements the tools that create, keyframe, colour and clone the objects of a video scene, each
 * working on one target borrowed from the scene. Input handlers change the target directly and
 * then have the editor refill its panel. A brush that wants a successor records it with
 * SetPendingHandOver before it calls SetFinished: create leads to keyframe, keyframe to colour or
 * clone, and colour back to keyframe, while clone names no successor. Render does real work too,
 * since the create and keyframe brushes move the target there. The keep-positions flag is shared:
 * the keyframe brush writes it and the clone brush reads it later.
 */
#include "engine/editor/video_editor_brushes.h"

#include <algorithm>
#include <cstdio>
#include <initializer_list>
#include <map>
#include <string>
#include <vector>

#include "engine/anim/bones/biped_animation_set.h"
#include "engine/anim/bones/vanim_cache.h"
#include "engine/core/files/file_list.h"
#include "engine/core/strings/string_util.h"
#include "engine/core/time/clock.h"
#include "engine/cutscene/video/vid_keyframe.h"
#include "engine/cutscene/video/vid_obj.h"
#include "engine/cutscene/video/video.h"
#include "engine/cutscene/video/video_vis.h"
#include "engine/editor/text_select.h"
#include "engine/editor/ui_sprite_set.h"
#include "engine/editor/video_editor.h"
#include "engine/text/localization/game_script.h"
#include "engine/ui/input/keyboard.h"
#include "engine/ui/manager/ui_manager.h"
#include "engine/ui/sprite/sprite_set.h"

namespace cutscene {

namespace {

// Dialog answers shorter than this are no paths.
constexpr size_t kShortestSoundPath = 4;

// Set at T: whether the clone brush keeps the copied keys' positions.
bool g_keepClonedPositions = true;

// While this is true the keys and mouse movements belong to a text field, so the handlers below
// leave them alone.
bool IsEditingText() { return ui::UIManager::GetInstance().IsEditingText(); }

// Reads the present state of the key instead of waiting for an event, which is how Render notices
// that A has been released.
bool IsKeyHeld(uint32_t key) { return input::Keyboard::GetInstance().IsKeyDown(key); }

// Rounds to the nearest step: 0.5 gives 127.5 + 0.5 = 128, and 1.0 gives 255.5, cut to 255. The
// clamp has to come first, because a larger value would spill into the neighbouring channel in
// PackArgb and a negative one has no defined unsigned conversion.
uint32_t Channel8(float value) { return static_cast<uint32_t>(std::clamp(value, 0.0f, 1.0f) * 255.0f + 0.5f); }

// Alpha takes the top byte, then red, green and blue, so opaque red is 0xFFFF0000. The constructor
// of VidSetColorBrush unpacks with the same shifts; change both together.
uint32_t PackArgb(float red, float green, float blue, float alpha) {
    return (Channel8(alpha) << 24) | (Channel8(red) << 16) | (Channel8(green) << 8) | Channel8(blue);
}

// The paths of the files matching the patterns, in pattern order.
std::vector<std::string> FilesMatching(std::initializer_list<const char*> patterns) {
    // Directories that match are left out, and a file matching two patterns appears twice.
    std::vector<std::string> files;
    for (const char* pattern : patterns) {
        util::FileList list;
        list.Scan(pattern);
        for (int i = 0; i < list.GetCount(); ++i)
            if (!list.HasAttribute(i, util::FILE_ATTR_DIRECTORY)) files.push_back(list.GetFileName(i));
    }
    return files;
}

// Slots without a name are skipped, so a position in the result is not an index into the animation
// set.
std::vector<std::string> BipedNames() {
    std::vector<std::string> names;
    const bones::BipedAnimationSet& set = bones::BipedAnimationSet::Instance();
    for (size_t i = 0; i < set.GetCount(); ++i)
        if (const char* name = set.GetNameAt(i)) names.emplace_back(name);
    return names;
}

std::vector<std::string> VAnimNames() {
    std::vector<std::string> names;
    bones::VAnimCache::Instance().GetAnimationNames(names);
    return names;
}

// An empty list gives an empty string, which DefaultImage treats as not found yet.
std::string FirstOf(const std::vector<std::string>& names) { return names.empty() ? std::string() : names.front(); }

// Passes over empty slots and sprites without an image, so a new object does not start with a
// sprite that has nothing to draw. The result is empty when no sprite qualifies.
std::string FirstLoadedSprite() {
    const ui::SpriteSet& sprites = ui::SpriteSet::GetInstance();
    for (size_t i = 0; i < sprites.GetCount(); ++i) {
        const ui::SpriteInstance* sprite = sprites.GetAt(i);
        if (sprite && sprite->GetImage()) return sprite->GetName();
    }
    return {};
}

}  // namespace

// ---- VidObjectBrush ----

VidObjectBrush::VidObjectBrush(VideoEditor& editor, VidObjBase* target)
    : EditorBrush(&editor), m_Editor(editor), m_Target(target) {}

int32_t VidObjectBrush::CurrentFrame() const { return m_Editor.GetVideo().GetCurrentFrame(); }

// The create, keyframe and clone brushes call this from Render, so the target becomes the
// selection again on each drawn frame. A selection made elsewhere does not last while such a brush
// has a target.
void VidObjectBrush::ShowTarget(const math::Vec2& viewOrigin, float viewScale) const {
    if (!m_Target) return;
    m_Target->RenderDebug(viewOrigin, viewScale);
    m_Editor.GetVideo().SetSelectedObject(m_Target);
}

// ---- VidCreateObjectBrush ----

std::unique_ptr<editor::EditorBrush> VidCreateObjectBrush::Create(VideoEditor& editor) {
    // The brush must exist before the picker opens, because the picker is given its pointer.
    auto brush = std::make_unique<VidCreateObjectBrush>(editor);
    if (auto* picker = dynamic_cast<editor::TextSelect*>(editor.ShowTextSelect(brush.get(), kPickerTitle))) {
        std::vector<std::string> kinds;
        VidObjBase::GetTypeNames(kinds);
        picker->SetEntries(kinds, false);
    }
    return brush;
}

VidCreateObjectBrush::VidCreateObjectBrush(VideoEditor& editor) : VidObjectBrush(editor, nullptr) {}

std::string VidCreateObjectBrush::DefaultImage(const std::string& visualKind) {
    static std::map<std::string, std::string> defaults;
    // The reference points into the map, so the assignments below store the answer for later
    // calls. A kind that no branch knows keeps its empty entry and yields an empty image.
    std::string& image = defaults[visualKind];
    if (!image.empty()) return image;
    if (visualKind == "sprite") {
        image = FirstLoadedSprite();
    } else if (visualKind == "biped" || visualKind == "alpha_biped") {
        image = FirstOf(BipedNames());
    } else if (visualKind == "p2d") {
        image = FirstOf(FilesMatching({"effects/*.p2d"}));
    } else if (visualKind == "vanim") {
        image = FirstOf(VAnimNames());
    } else if (visualKind == "ogv") {
        // Pattern order decides here: an .oga file is preferred to an .ogv file.
        image = FirstOf(FilesMatching({"video/*.oga", "video/*.ogv"}));
    } else if (visualKind == "softbody") {
        image = FirstOf(FilesMatching({"effects/*.sbd"}));
    }
    return image;
}

// Sets the object up before the scene receives it. The order matters: the image needs the visual,
// and the name needs both the visual and the draw order, so a sprite with draw order 7 becomes
// "sprite_007".
void VidCreateObjectBrush::OnPickerSelect(const std::string& entry) {
    Video& video = m_Editor.GetVideo();
    std::unique_ptr<VidObjBase> object = VidObjBase::CreateFromName(entry, &video);
    // Returning before SetFinished leaves the brush active.
    if (!object) return;
    object->SetPosition(MouseInScene());
    // A kind that brings no visual of its own is given a sprite. The pointer is fetched again
    // afterwards and may still be null, hence the tests below.
    if (!object->GetVisual()) object->SetVisual("sprite");
    const VideoVisBase* visual = object->GetVisual();
    if (visual) object->SetImage(DefaultImage(visual->GetKindName()));
    object->AssignDrawOrder();
    char name[64];
    if (visual) {
        std::snprintf(name, sizeof(name), "%s_%03i", visual->GetKindName().c_str(), object->GetDrawOrder());
    } else {
        std::snprintf(name, sizeof(name), "ITEM_%03i", object->GetDrawOrder());
    }
    object->SetName(name);
    // Taken before the move, because ownership then passes to the scene and the local pointer must
    // no longer be used.
    m_Target = object.get();
    video.AddObject(std::move(object));
    m_Target->SetVisible(true);
    // Recorded before finishing, so the successor is known when the editor drops this brush.
    m_Editor.SetPendingHandOver(VideoEditor::kHandOverKeyframe, m_Target);
    SetFinished(true);
}

// Until the brush is replaced, the new object follows the mouse.
void VidCreateObjectBrush::Render(const math::Vec2& viewOrigin, float viewScale) {
    if (!m_Target) return;
    ShowTarget(viewOrigin, viewScale);
    m_Target->SetPosition(MouseInScene());
}

// A click before a kind has been picked does not end the brush.
void VidCreateObjectBrush::OnLeftClick() {
    if (m_Target) SetFinished(true);
}

// ---- VidSetKeyframeBrush ----

VidSetKeyframeBrush::VidSetKeyframeBrush(VideoEditor& editor, VidObjBase* target)
    : VidObjectBrush(editor, target) {
    // An object without a visual gets the same help as no object at all.
    SetHelpText(target && target->GetVisual() ? kHelp : kNoTargetHelp);
    // Takes the focus away from a text field; otherwise the key and mouse handlers of this brush
    // would keep giving up.
    ui::UIManager::GetInstance().SetEditFocus(nullptr);
}

// The ownership test has to come before the target is used in any way, since the brush merely
// borrows the pointer and the object may be gone. The editor and its scene must still exist at
// this point.
VidSetKeyframeBrush::~VidSetKeyframeBrush() {
    // A scene that is being cleared or deleted may have taken the target with it already.
    if (!m_Target || !m_Editor.GetVideo().GetObjects().IsOwned(m_Target)) return;
    if (m_Target->GetKeyframes().GetKeys().empty()) m_Target->SetKeyframe(CurrentFrame());
}

bool VidSetKeyframeBrush::KeepsClonedPositions() { return g_keepClonedPositions; }

// Moving works by polling: while Ctrl is down, the target is put at the mouse on each drawn frame,
// without waiting for a mouse event.
void VidSetKeyframeBrush::Render(const math::Vec2& viewOrigin, float viewScale) {
    ShowTarget(viewOrigin, viewScale);
    const bool moveAll = IsKeyHeld(kKeyA);
    // Placed before the early return, so that letting go of A ends the group move even when Ctrl
    // is already up. The next one then takes a new anchor.
    if (!moveAll) m_MovingAll = false;
    if (!m_Target || !editor::IsCtrlDown() || IsEditingText()) return;

    const math::Vec2 mouse = MouseInScene();
    if (moveAll) {
        VidKeyframeSequence& sequence = m_Target->GetKeyframes();
        const auto& keys = sequence.GetKeys();
        // Positions and anchor are captured once, and each frame measures its offset from them
        // instead of adding small steps. A key saved at x 0.20 lands at 0.30 when the mouse goes
        // from 0.50 to 0.60, however many frames that takes.
        if (!m_MovingAll) {
            m_SavedPositions.clear();
            for (const auto& key : keys) m_SavedPositions.push_back(key->position);
            m_MovingAll = true;
            m_Anchor = mouse;
        }
        // The second bound keeps the index inside the saved list if keys were added after the
        // capture.
        for (size_t i = 0; i < keys.size() && i < m_SavedPositions.size(); ++i)
            keys[i]->position = m_SavedPositions[i] + (mouse - m_Anchor);
        // The positions were written directly into the keys, so the sequence has to be told to
        // rebuild.
        sequence.Rebuild();
    }
    // Runs for both kinds of move: the object itself goes to the mouse, even when its keys are
    // shifted only by the offset.
    m_Target->SetPosition(mouse);
    m_Editor.RefreshPanel();
}

// The frame time makes the speed independent of the frame rate: delta 1 and a frame of 0.02 s turn
// the object by 100 * 0.02 = 2 degrees.
void VidSetKeyframeBrush::StepLayer(int delta) {
    if (!m_Target) return;
    m_Target->SetRotation(m_Target->GetRotation() +
                          util::Clock::Instance().GetDt() * static_cast<float>(delta) * kRotationPerSecond);
    m_Editor.RefreshPanel();
}

// The movement is added per axis, so 0.01 to the right widens the scale by 0.05 and leaves the
// height alone. No modifier key is tested here; the caller decides when a movement means resizing.
void VidSetKeyframeBrush::OnMouseMove(const math::Vec2& movement) {
    if (!m_Target || IsEditingText()) return;
    m_Target->SetScale(m_Target->GetScreenScale() + movement * kScalePerUnit);
    m_Editor.RefreshPanel();
}

// The entry comes from the picker that OpenImagePicker filled, so it is a sprite, biped or
// animation name or a file path, depending on the visual.
void VidSetKeyframeBrush::OnPickerSelect(const std::string& entry) {
    if (!m_Target) return;
    m_Target->SetImage(entry);
    m_Editor.RefreshPanel();
}

// The brush's own keys are reported as handled even without a target; during text editing they are
// all refused.
bool VidSetKeyframeBrush::OnKeyDown(int32_t key) {
    if (IsEditingText()) return false;
    switch (key) {
        case kKeyA:
            // Ctrl+A is the group move that Render polls for, so it must not flip the flag as
            // well.
            if (m_Target && !editor::IsCtrlDown()) {
                m_Target->SetAdditive(!m_Target->IsAdditive());
                m_Editor.RefreshPanel();
            }
            return true;
        case kKeyC:
            if (m_Target) {
                m_Editor.SetPendingHandOver(VideoEditor::kHandOverColor, m_Target);
                SetFinished(true);
            }
            return true;
        case kKeyF:
            if (m_Target) {
                m_Target->SetKeyframe(CurrentFrame());
                m_Editor.RefreshPanel();
            }
            return true;
        case kKeyI:
            if (m_Target) OpenImagePicker();
            return true;
        case kKeyL:
            if (m_Target) {
                VidKeyframeSequence& sequence = m_Target->GetKeyframes();
                // Steps through 0, 1, 2 and back to 0.
                sequence.SetSplineMode((sequence.GetSplineMode() + 1) % 3);
            }
            return true;
        case kKeyM:
            if (m_Target && m_Target->GetVisual()) {
                // The mask flag belongs to the visual, not to the object, hence the extra null
                // test.
                m_Target->GetVisual()->SetMask(!m_Target->GetVisual()->IsMask());
                m_Editor.RefreshPanel();
            }
            return true;
        case kKeyQ:
            if (m_Target) PickSound();
            return true;
        case kKeyT:
            if (m_Target) {
                // Shift is read at the key press and stored, because it may be released long
                // before an entry is picked.
                g_keepClonedPositions = !editor::IsShiftDown();
                m_Editor.SetPendingHandOver(VideoEditor::kHandOverClone, m_Target);
                SetFinished(true);
            }
            return true;
        default:
            return false;
    }
}

// Expects a target; OnKeyDown checks for one. The kind of the visual decides what is offered.
void VidSetKeyframeBrush::OpenImagePicker() {
    const VideoVisBase* visual = m_Target->GetVisual();
    if (!visual) return;
    const std::string& kind = visual->GetKindName();
    if (kind == "sprite") {
        auto* picker = dynamic_cast<editor::UISpriteSet*>(m_Editor.ShowSpriteSet(this, "Sprite"));
        if (!picker) return;
        std::vector<std::string> names;
        const ui::SpriteSet& sprites = ui::SpriteSet::GetInstance();
        for (size_t i = 0; i < sprites.GetCount(); ++i)
            if (const ui::SpriteInstance* sprite = sprites.GetAt(i)) names.push_back(sprite->GetName());
        picker->ClearEntries();
        picker->SetEntries(names, true);
        return;
    }

    std::string title;
    std::vector<std::string> entries;
    if (kind == "ogv") {
        title = "ogv";
        entries = FilesMatching({"video/*.oga", "video/*.ogv"});
    } else if (kind == "biped" || kind == "alpha_biped") {
        title = "Bipeds";
        entries = BipedNames();
    } else if (kind == "vanim") {
        title = "vanim";
        entries = VAnimNames();
    } else if (kind == "p2d") {
        title = "P2D";
        entries = FilesMatching({"effects/*.p2d"});
    } else if (kind == "softbody") {
        title = "softbody";
        entries = FilesMatching({"effects/*.sbd"});
    } else {
        // A kind without a list of images opens no picker.
        return;
    }
    auto* picker = dynamic_cast<editor::TextSelect*>(m_Editor.ShowTextSelect(this, title));
    if (!picker) return;
    // Clearing first leaves just the names of this kind in the list.
    picker->ClearEntries();
    picker->SetEntries(entries, false);
}

// Accepts both kinds of slash and joins with a forward one. In "a\sfx\bell.ogg" the separators are
// at 1 and 5, so the folder is the 3 characters from 2 and the result is "sfx/bell.ogg". A bare
// file name comes back unchanged.
std::string VidSetKeyframeBrush::SoundName(const std::string& path) {
    const size_t fileStart = path.find_last_of("/\\");
    if (fileStart == std::string::npos) return path;
    const std::string file = path.substr(fileStart + 1);
    // Without the zero test, fileStart - 1 would wrap around and the search would find the same
    // separator again, turning "/bell.ogg" into "bell.ogg/bell.ogg".
    const size_t folderStart = fileStart == 0 ? std::string::npos : path.find_last_of("/\\", fileStart - 1);
    const size_t from = folderStart == std::string::npos ? 0 : folderStart + 1;
    return path.substr(from, fileStart - from) + "/" + file;
}

// The sound is stored in a keyframe, so without a current one the dialog does not even open. An
// answer that is too short leaves the earlier sound in place.
void VidSetKeyframeBrush::PickSound() {
    VidKeyframe* key = m_Target->FindCurrentKeyframe();
    if (!key) return;
    const std::string path = lang::GameScript::Instance().LoadLevelDialog(kSoundExtensions, kSoundDialogTitle, "");
    if (path.size() < kShortestSoundPath) return;
    key->triggerSound = SoundName(path);
    m_Editor.RefreshPanel();
}

// ---- VidSetColorBrush ----

VidSetColorBrush::VidSetColorBrush(VideoEditor& editor, VidObjBase* target) : m_Editor(editor), m_Target(target) {
    // The base class is default constructed here, so the owner has to be set by hand.
    m_Owner = &editor;
    if (!m_Target) return;
    const uint32_t colour = m_Target->GetColor();
    // The reverse of PackArgb: 0xFF804000 gives alpha 1, red 128 / 255, green 64 / 255 and blue 0.
    // Packing these again restores the same bytes, because Channel8 rounds.
    const auto channel = [colour](int shift) { return static_cast<float>((colour >> shift) & 0xFFu) / 255.0f; };
    SetColor(channel(16), channel(8), channel(0), channel(24));
    SyncFromColor();
}

// The object shows the colour at once, but no keyframe is set here; F does that.
void VidSetColorBrush::OnColorChanged(float red, float green, float blue, float alpha) {
    if (!m_Target) return;
    m_Target->SetColor(PackArgb(red, green, blue, alpha));
    m_Editor.RefreshPanel();
}

// Goes through OnColorChanged so that the final colour is applied even if no change was reported
// before.
void VidSetColorBrush::OnColorPicked(float red, float green, float blue, float alpha) {
    OnColorChanged(red, green, blue, alpha);
    m_Editor.SetPendingHandOver(VideoEditor::kHandOverKeyframe, m_Target);
    SetFinished(true);
}

bool VidSetColorBrush::OnKeyDown(int32_t key) {
    if (IsEditingText() || key != kKeyF) return false;
    if (m_Target) {
        // The snapshot comes first, so it holds the scene without the new keyframe.
        m_Editor.Autosave();
        m_Target->SetKeyframe(m_Editor.GetVideo().GetCurrentFrame());
        m_Editor.RefreshPanel();
    }
    return true;
}

// ---- VidCloneTimelineBrush ----

VidCloneTimelineBrush::VidCloneTimelineBrush(VideoEditor& editor, VidObjBase* target)
    : VidObjectBrush(editor, target) {
    auto* picker = dynamic_cast<editor::TextSelect*>(editor.ShowTextSelect(this, kPickerTitle));
    if (!picker) return;
    // Names are compared in lower case here and in OnPickerSelect. Other objects that share the
    // target's name are therefore left out as well; without a target the list is complete.
    const std::string own = target ? util::ToLower(target->GetName()) : std::string();
    std::vector<std::string> names;
    for (const VidObjBase* object : editor.GetVideo().GetObjects())
        if (!target || util::ToLower(object->GetName()) != own) names.push_back(object->GetName());
    picker->SetEntries(names, false);
}

// Matches by name, so CopyKeyframes runs once for each object carrying it, in list order. Without
// a target the pick merely ends the brush.
void VidCloneTimelineBrush::OnPickerSelect(const std::string& entry) {
    const std::string wanted = util::ToLower(entry);
    if (m_Target) {
        for (const VidObjBase* object : m_Editor.GetVideo().GetObjects())
            if (object != m_Target && util::ToLower(object->GetName()) == wanted)
                m_Target->CopyKeyframes(object, g_keepClonedPositions);
        m_Editor.RefreshPanel();
    }
    SetFinished(true);
}

void VidCloneTimelineBrush::Render(const math::Vec2& viewOrigin, float viewScale) { ShowTarget(viewOrigin, viewScale); }

// Changes which object receives the keyframes: the first hit in list order wins, and a click on
// nothing keeps the present target.
void VidCloneTimelineBrush::OnLeftClick() {
    const num::SafeObjectList<VidObjBase>& objects = m_Editor.GetVideo().GetObjects();
    if (!objects.IsActive()) return;
    const math::Vec2 mouse = MouseInScene();
    for (VidObjBase* object : objects) {
        if (object->HitTest(mouse)) {
            m_Target = object;
            return;
        }
    }
}

}  // namespace cutscene
