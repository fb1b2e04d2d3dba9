#pragma once
// cutscene::UICutscene: the cutscene kind "uianim" (its entry type answers "UIAnim"; the
// cache set ignores case). It animates widgets of one ".ui" panel: the holder takes the panel
// from the UI manager and each element draws one widget's picture from the texture atlas,
// moved, sized, turned and tinted by its key tracks, with sounds on key frames.
//
// The pictures live in atlas pages that are render targets, so the kind does not load on a
// renderer without render targets (and the entry cache hands none out while they are
// switched off). A loaded entry is paused at time 0; its owner plays it by ticking with
// force set or by clearing paused. Given back to its cache it drops its pictures; handed
// out again it binds its widgets anew and has the atlas re-drawn.
//
// The file is the global table "UICutscene" = { Settings = { UIFile, NativeWidth,
// NativeHeight }, Elements = { element tables (ui_cutscene_element.h) } }.

#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "engine/cutscene/entries/vfx_entry.h"
#include "engine/cutscene/ui/ui_cutscene_element.h"
#include "engine/cutscene/ui/ui_cutscene_holder.h"

namespace cutscene {

class EntryFactory;
class UICutscene;

// The editor an entry hosts while one is attached; the editors' library supplies it through
// UICutscene::SetEditorCreator. Every handler does nothing unless the editor overrides it.
class UICutsceneEntryEditor {
public:
    virtual ~UICutsceneEntryEditor() = default;
    virtual void Tick(float dt) { (void)dt; }
    virtual void Render() {}
    virtual void OnMouseHeld(int32_t button, const math::Vec2& point) { (void)button, (void)point; }
    virtual void OnMousePress(int32_t button, const math::Vec2& point) { (void)button, (void)point; }
    virtual void OnMouseClick(int32_t button, const math::Vec2& point) { (void)button, (void)point; }
    virtual void OnMouseMove(const math::Vec2& previous, const math::Vec2& position) { (void)previous, (void)position; }
    virtual void OnMouseWheel(int32_t sign, const math::Vec2& position) { (void)sign, (void)position; }
    virtual void OnKeyDown(uint32_t key) { (void)key; }
    virtual void OnKeyHeld(uint32_t key) { (void)key; }
    virtual void ResetSelection() {}
    // The entry loaded new content.
    virtual void AttachContent() {}
    // Moves the key strip to the frame.
    virtual void SetStripFrame(int32_t frame) { (void)frame; }
    // The element names in the editor's order.
    virtual std::vector<std::string> GetElementOrder() const { return {}; }
};

class UICutscene : public VFXEntry {
public:
    static constexpr const char* kKeyword = "uianim";
    using EditorCreator = std::function<std::unique_ptr<UICutsceneEntryEditor>(UICutscene& entry)>;

    // Adds the kind to the entry factory.
    static void Register(EntryFactory& factory);
    // The maker of editors; none (the start) means CreateEditor attaches nothing.
    static void SetEditorCreator(EditorCreator creator);
    // The native size of the UI cutscene loaded last (0 x 0 before the first).
    static math::Vec2 GetLastNativeSize();

    UICutscene();
    ~UICutscene() override;

    bool Clear() override;
    // Updates the atlas; plays on when forced, or when no editor is attached and not paused.
    void Tick(float dt, bool force) override;
    void Render(const math::Vec2& origin, float scale) override;
    void RenderOverlay(const math::Vec2& origin, float scale) override;
    bool SaveState(script::WriteLua& writer) override;
    // False, logged, without render targets or without the "UICutscene" table.
    bool LoadState(lua_State* state) override;
    void OnMouseHeld(int32_t button, const math::Vec2& point) override;
    void OnMousePress(int32_t button, const math::Vec2& point) override;
    void OnMouseClick(int32_t button, const math::Vec2& point) override;
    void OnMouseMove(const math::Vec2& previous, const math::Vec2& position) override;
    void OnMouseWheel(int32_t sign, const math::Vec2& position) override;
    // With an editor the key is its; else "L" toggles looping, "P" paused, "R" seeks to 0.
    void OnKeyDown(uint32_t key) override;
    void OnKeyHeld(uint32_t key) override;
    // Every element takes frame trunc(seconds / frame time).
    void SetTime(float seconds) override;
    bool HasEditor() const override { return m_editor != nullptr; }
    void CreateEditor() override;
    void Refresh() override;
    void Restart() override { SetTime(0.0f); }
    void OnRelease() override;
    void ResetState() override;
    void ReleaseResources() override;
    void Rewind() override;
    bool HitTest(const math::Vec2& point, bool all) override;
    std::string GetEntryType() const override { return "UIAnim"; }
    void UpdateLayout(const math::Vec2& origin, float scale) override;
    std::unique_ptr<VFXEntry> Clone() const override { return nullptr; }

    // A new holder on the panel file; every element binds its widget again.
    void SetUIFile(const std::string& fileName);
    void ApplyFrameAll(int32_t frame);
    // Time 0; the frame count becomes the last key frame over the elements.
    void UpdateLength();

    UICutsceneHolder* GetHolder() const { return m_holder.get(); }
    UICutsceneEntryEditor* GetEditor() const { return m_editor.get(); }
    const std::vector<std::unique_ptr<UICutsceneElement>>& GetElements() const { return m_elements; }
    UICutsceneElement* AddElement();
    UICutsceneElement* FindElement(const std::string& name) const;
    UICutsceneElement* FindElementAt(const math::Vec2& point) const;
    UICutsceneElement* FindElementOfTimeline(const CutsceneTimeline* timeline) const;
    void DeleteElement(UICutsceneElement* element);
    // Puts the elements in the attached editor's order (those it does not list go).
    void ReorderElements();

    const math::Vec2& GetCentre() const { return m_centre; }
    bool GetShowPanel() const { return m_showPanel; }
    void SetShowPanel(bool on) { m_showPanel = on; }
    bool GetOverview() const { return m_overview; }
    void SetOverview(bool on) { m_overview = on; }

private:
    std::unique_ptr<UICutsceneEntryEditor> m_editor;
    math::Vec2 m_centre{0.5f, 0.5f};
    std::unique_ptr<UICutsceneHolder> m_holder;
    bool m_showPanel = true;
    bool m_overview = false;
    std::vector<std::unique_ptr<UICutsceneElement>> m_elements;
};

}  // namespace cutscene
