#pragma once
// background::ElementBrush and its kinds: the scene editor's brushes that place scene
// elements (decals 1, particle systems 3, bipeds 4, soft bodies 6, vertex animations 8).
//
// A brush keeps a live preview element that is already part of the scene: it follows the
// cursor and takes the brush's layer (its Sort: below 0 under the board), rotation and
// alpha. A click leaves it in the scene and a fresh preview of the same resource takes its
// place. Moving decals take two clicks (or a click and Enter): the first fixes the position,
// the second sets the direction to the cursor's travel in between. A right click deletes the
// element under the cursor, never the preview. Left/Right pressed turn by a quarter (rounded
// to 90 and wrapped), the wheel by single degrees, held Up/Down change the layer, held
// Insert/Delete the alpha. Each brush opens its own picker of resources.
//
// Positions: the element's in scene units; motion in screen units. Main thread only.

#include <cstdint>
#include <memory>
#include <string>

#include "engine/core/math/vector.h"
#include "engine/editor/editor_brush.h"

namespace background {

class BGBiped;
class BGElement;
class BGScene;
class BGVAnim;
class BGEditor;

class ElementBrush : public editor::EditorBrush {
public:
    static constexpr const char* kLayerLine =
        "Layer : %.1f. [Up/Down for single steps, PgUp/PgDown for steps of 10]. >0 is above the game board, ";
    static constexpr const char* kRotationLine =
        "Rotation : %.1f. [Left/Right to rotation 90 degrees. Mousewheel to rotate single degrees";
    static constexpr const char* kAlphaLine = "Alpha : %.3f. [Ins/Del]";

    ElementBrush(editor::EditorMain* owner, BGScene& scene);
    // Takes an unplaced preview out of the scene and deletes it.
    ~ElementBrush() override;

    using EditorBrush::OnLeftClick;
    using EditorBrush::Render;
    void Render(const math::Vec2& viewOrigin, float viewScale) override;
    void OnLeftClick() override;
    void OnEnter() override { OnLeftClick(); }
    // Deletes the topmost selectable element under the cursor; never the preview.
    bool OnRightClick(const math::Vec2& position) override;
    void StepLayer(int delta) override;
    // A quarter turn from the arrows: rounded to a multiple of 90, wrapped.
    void OnWheel(int32_t step) override;
    // One degree in the sign of the step, only for steps of 2 or more (the wheel).
    void StepRotation(int32_t step) override;

    virtual void UpdatePlacement();
    virtual void ResortElement();
    virtual void CreateElement(const std::string& name) = 0;
    // The preview becomes the element; the previous one is deleted.
    virtual void SetElement(std::unique_ptr<BGElement> element);
    // Whether the preview shows the direction while it is being given.
    virtual bool PreviewsDirection() const { return false; }
    // Whether placing takes a second click for the direction.
    virtual bool UsesMotion() const { return false; }

    BGElement* GetElement() const { return m_Element; }
    float GetRotation() const { return m_Rotation; }
    float GetLayer() const { return m_Layer; }
    bool IsInMotion() const { return m_Motion; }
    const std::string& GetResource() const { return m_Resource; }

protected:
    // Sets the preview's position and start position.
    void PlaceAt(const math::Vec2& world);
    // Takes the preview out of the scene and deletes it.
    void DropElement();
    void ApplyRotation();

    BGScene& m_Scene;
    BGElement* m_Element = nullptr;  // owned by the scene while it is in it
    std::string m_Resource;
    float m_Rotation = 0.0f;
    float m_Layer = 1.0f;
    math::Vec2 m_MotionStart{0.0f, 0.0f};
    math::Vec2 m_MotionDir{0.0f, 0.0f};
    bool m_Motion = false;
};

// Picked from "effects/*.p2d"; Shift+move grows the box, Insert/Delete the start time.
class PartBrush : public ElementBrush {
public:
    static std::unique_ptr<PartBrush> Make(BGEditor& editor);
    PartBrush(editor::EditorMain* owner, BGScene& scene) : ElementBrush(owner, scene) {}
    void Render(const math::Vec2& viewOrigin, float viewScale) override;
    void OnMouseMove(const math::Vec2& movement) override;
    void AdjustAlpha(float delta) override;
    void OnPickerSelect(const std::string& entry) override;
    void CreateElement(const std::string& name) override;

private:
    void RefreshHelp();
};

// Picked from "effects/*.sbd"; Shift toggles additive drawing.
class SoftbodyBrush : public ElementBrush {
public:
    static std::unique_ptr<SoftbodyBrush> Make(BGEditor& editor);
    SoftbodyBrush(editor::EditorMain* owner, BGScene& scene) : ElementBrush(owner, scene) {}
    void OnShift() override;
    void OnMouseMove(const math::Vec2& movement) override;
    void AdjustAlpha(float delta) override;
    void OnPickerSelect(const std::string& entry) override;
    void CreateElement(const std::string& name) override;
    bool IsAdditive() const { return m_Additive; }

private:
    bool m_Additive = false;
};

// Picked from "bganim/*.sbp"; Ctrl mirrors the biped.
class BipedBrush : public ElementBrush {
public:
    static std::unique_ptr<BipedBrush> Make(BGEditor& editor);
    BipedBrush(editor::EditorMain* owner, BGScene& scene) : ElementBrush(owner, scene) {}
    void OnCtrl() override;
    void OnPickerSelect(const std::string& entry) override;
    void CreateElement(const std::string& name) override;

private:
    BGBiped* m_Biped = nullptr;
};

// Picked from the vertex-animation cache; Ctrl mirrors, Shift+move scales.
class VAnimBrush : public ElementBrush {
public:
    static std::unique_ptr<VAnimBrush> Make(BGEditor& editor);
    VAnimBrush(editor::EditorMain* owner, BGScene& scene) : ElementBrush(owner, scene) {}
    void OnCtrl() override;
    void OnMouseMove(const math::Vec2& movement) override;
    void AdjustAlpha(float delta) override;
    void OnPickerSelect(const std::string& entry) override;
    void CreateElement(const std::string& name) override;

private:
    BGVAnim* m_VAnim = nullptr;
};

// Picked from the "Decals" sprite set; Ctrl cycles the decal kind (keeping the size), Shift
// toggles additive drawing, Shift+move grows it.
class DecalBrush : public ElementBrush {
public:
    enum Kind : int32_t { kPlain = 0, kTransient, kRotating, kBobbing, kUV, kGlow, kKindCount };
    static std::unique_ptr<DecalBrush> Make(BGEditor& editor);
    static const char* KindName(int32_t kind);

    DecalBrush(editor::EditorMain* owner, BGScene& scene) : ElementBrush(owner, scene) {}
    void OnCtrl() override;
    void OnShift() override;
    void OnMouseMove(const math::Vec2& movement) override;
    void AdjustAlpha(float delta) override;
    void OnPickerSelect(const std::string& entry) override { CreateElement(entry); }
    void CreateElement(const std::string& name) override;
    bool PreviewsDirection() const override { return m_Kind != kTransient; }
    bool UsesMotion() const override { return m_Kind >= kTransient && m_Kind <= kUV; }

    int32_t GetKind() const { return m_Kind; }
    bool IsAdditive() const { return m_Additive; }

private:
    int32_t m_Kind = kPlain;
    bool m_Additive = false;
};

}  // namespace background
