#pragma once
// The brushes of the video scene's editor (cutscene::VideoEditor), all working on one
// object of the scene (the target):
//
// VidCreateObjectBrush (key 1) opens the picker of object kinds; the chosen kind becomes a
// new object under the mouse with its visual's default image, named "<visual>_%03i" by draw
// order ("ITEM_%03i" without a visual), and the keyframe brush takes it over.
//
// VidSetKeyframeBrush moves (Ctrl; Ctrl+A moves every keyframe along), resizes (Shift and the
// mouse) and rotates (Up/Down) its object, and sets keyframes (F), flags (A additive, M mask),
// the spline mode (L), the image (I), the key's sound (Q); C hands over to the colour brush,
// T to the clone brush. An object that had this brush keeps at least one keyframe.
//
// VidSetColorBrush colours its object with the colour picker; F sets a keyframe, picking the
// colour on the swatch returns to the keyframe brush.
//
// VidCloneTimelineBrush copies the keyframes of the objects of a name chosen in a picker into
// its object (with their positions unless Shift was held at T).
//
// Objects are borrowed from the scene. Main thread only.

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "engine/core/math/vector.h"
#include "engine/editor/color_picker_brush.h"
#include "engine/editor/editor_brush.h"

namespace cutscene {

class VideoEditor;
class VidObjBase;

// The brushes' shared part: the editor and the object they work on.
class VidObjectBrush : public editor::EditorBrush {
public:
    VidObjectBrush(VideoEditor& editor, VidObjBase* target);

    VidObjBase* GetTarget() const { return m_Target; }

protected:
    // The scene's current frame.
    int32_t CurrentFrame() const;
    // The mouse in scene units.
    math::Vec2 MouseInScene() const { return ScreenToWorld(); }
    // The target's debug drawing in the editor's view; the target becomes the selection.
    void ShowTarget(const math::Vec2& viewOrigin, float viewScale) const;

    VideoEditor& m_Editor;
    VidObjBase* m_Target;
};

class VidCreateObjectBrush : public VidObjectBrush {
public:
    static constexpr const char* kPickerTitle = "Objects";

    // The brush with the picker of object kinds open.
    static std::unique_ptr<editor::EditorBrush> Create(VideoEditor& editor);
    explicit VidCreateObjectBrush(VideoEditor& editor);

    // A new object of the kind under the mouse; an unknown kind changes nothing.
    void OnPickerSelect(const std::string& entry) override;
    void Render(const math::Vec2& viewOrigin, float viewScale) override;
    void OnLeftClick() override;

    // The default image of a visual kind: found once and kept for the run (searched again
    // while it is empty).
    static std::string DefaultImage(const std::string& visualKind);
};

class VidSetKeyframeBrush : public VidObjectBrush {
public:
    static constexpr const char* kHelp =
        "Setup Keyframe\nUP/DOWN: Rotate object\nI : Assign a sprite/animation/particle set\nC: Assign a color\nF: "
        "Create a keyframe\nA: Toggle additive on/off\nM: Toggle masking on/off \nL: Toggle Spline-following on/off "
        "\nQ: Load Sound FX from file\nT: Clone a timeline (hold shift to avoid cloning object position)\nhold SHIFT "
        "for resize\nhold CTRL to position (+A to move all nodes)\n";
    static constexpr const char* kNoTargetHelp = "Select an Object using the LMB. Note that bipeds can't be rotated.\n";
    static constexpr const char* kSoundDialogTitle = "Sound File";
    static constexpr const char* kSoundExtensions = "*.ogg, *.wav, *.mp3";
    static constexpr int32_t kKeyA = 0x41;
    static constexpr int32_t kKeyC = 0x43;
    static constexpr int32_t kKeyF = 0x46;
    static constexpr int32_t kKeyI = 0x49;
    static constexpr int32_t kKeyL = 0x4C;
    static constexpr int32_t kKeyM = 0x4D;
    static constexpr int32_t kKeyQ = 0x51;
    static constexpr int32_t kKeyT = 0x54;
    // Degrees per second of a held Up or Down.
    static constexpr float kRotationPerSecond = 100.0f;
    // Scale per screen unit of a Shift mouse movement.
    static constexpr float kScalePerUnit = 5.0f;

    VidSetKeyframeBrush(VideoEditor& editor, VidObjBase* target);
    // A target without keyframes gets one on the current frame.
    ~VidSetKeyframeBrush() override;

    void Render(const math::Vec2& viewOrigin, float viewScale) override;
    void StepLayer(int delta) override;
    void OnMouseMove(const math::Vec2& movement) override;
    void OnPickerSelect(const std::string& entry) override;
    bool OnKeyDown(int32_t key) override;

    bool IsMovingAll() const { return m_MovingAll; }
    // The keep-positions setting that the clone brush started at T uses.
    static bool KeepsClonedPositions();

    // "sfx/bell.ogg" of ".../sfx/bell.ogg": the last folder and the file name.
    static std::string SoundName(const std::string& path);

private:
    void OpenImagePicker();
    void PickSound();

    bool m_MovingAll = false;
    std::vector<math::Vec2> m_SavedPositions;
    math::Vec2 m_Anchor{0.0f, 0.0f};
};

class VidSetColorBrush : public editor::ColorPickerBrush {
public:
    static constexpr int32_t kKeyF = 0x46;

    // The picker starts from the target's colour.
    VidSetColorBrush(VideoEditor& editor, VidObjBase* target);

    void OnColorChanged(float red, float green, float blue, float alpha) override;
    void OnColorPicked(float red, float green, float blue, float alpha) override;
    bool OnKeyDown(int32_t key) override;

    VidObjBase* GetTarget() const { return m_Target; }

private:
    VideoEditor& m_Editor;
    VidObjBase* m_Target;
};

class VidCloneTimelineBrush : public VidObjectBrush {
public:
    static constexpr const char* kPickerTitle = "Objects";

    // Opens the picker of the scene's object names, the target's own name left out.
    VidCloneTimelineBrush(VideoEditor& editor, VidObjBase* target);

    void OnPickerSelect(const std::string& entry) override;
    void Render(const math::Vec2& viewOrigin, float viewScale) override;
    void OnLeftClick() override;
};

}  // namespace cutscene
