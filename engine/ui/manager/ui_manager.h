#pragma once
// ui::UIManager: the owner of the loaded panels. It reads ".ui" panel files into widget
// trees, keeps the panels in a list from bottom (index 0) to top, ticks and draws them,
// lays them out against the screen and keeps the tooltip panel. As the widgets' host it
// keeps the keyboard focus, the edited text, the pressed lists, the capture widget and the
// dragged widget; as a keyboard, mouse and gesture listener it routes input into the panels
// from the top down until one answers "handled".
//
// Positions are normalised screen units (0 to 1, top-left origin). Main thread only.

#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "engine/core/containers/named_set.h"
#include "engine/core/containers/notify_event.h"
#include "engine/core/math/counter.h"
#include "engine/core/math/vector.h"
#include "engine/ui/controls/control_host.h"
#include "engine/ui/input/gesture_listener.h"
#include "engine/ui/input/keyboard_listener.h"
#include "engine/ui/input/mouse_listener.h"
#include "engine/ui/widget/widget_host.h"

namespace ui {

class UIPanelLayer;
class UIText;
class UIWidget;

// Consulted before a widget handles a release: Accepts claims the widget's release outright,
// TakeRelease may take it at that point.
class UIReleaseHook {
public:
    virtual ~UIReleaseHook() = default;
    virtual bool Accepts(UIWidget* widget) = 0;
    virtual bool TakeRelease(UIWidget* widget, const math::Vec2& point, int32_t button) = 0;
};

class UIManager : public WidgetHost,
                  public ControlInputHost,
                  public input::KeyboardListener,
                  public input::MouseListener,
                  public input::GestureListener {
public:
    struct InvalidPanel {
        std::string fileName;
    };
    // Runs a line of Lua for the panels (installed by the console's owner).
    using ScriptRunner = std::function<bool(const std::string& line)>;
    // Called after each unit of loading with its user data.
    using LoadingHook = void (*)(void* user);
    // Called on each panel once it is loaded (the application's version tags and game links).
    using PanelHook = std::function<void(UIWidget& panel)>;

    // The process's manager, built on first use; it also becomes the current widget host.
    static UIManager& GetInstance();

    // Tests build managers of their own; a new manager becomes the current widget host.
    UIManager();
    ~UIManager() override;

    // ---- Panel files ----
    // The panel of that file, loaded when needed; null on failure and for the tooltip file.
    UIWidget* AddPanelEx(const std::string& fileName);
    UIWidget* AddPanel(const std::string& fileName) { return AddPanelEx(fileName); }
    void ClearPlatformTags() { m_platformTags.clear(); }
    void AddPlatformTag(const std::string& tag);
    const std::vector<std::string>& GetPlatformTags() const { return m_platformTags; }
    // Replaces the path with its first platform variant that exists; false when none does.
    bool ResolvePlatformFile(std::string& path) const;
    bool IsInvalidPanel(const std::string& fileName) const;
    // Forgets the files that failed to load: the next request reads them again (a process
    // that changes its working folder, such as a test run, may find them there).
    void ForgetInvalidPanels() { m_invalidPanels.Clear(); }

    // ---- Panel list ----
    void AddPanelWidget(UIWidget* panel);
    bool RemovePanel(UIWidget* panel, bool destroy);
    void RemoveAllPanels();
    void HideAllPanels();
    UIWidget* GetPanel(const std::string& name) const;
    UIWidget* GetPanelByFile(const std::string& fileName) const;
    bool IsPanel(const UIWidget* widget) const;
    int32_t GetPanelIndex(const UIWidget* panel) const;
    UIWidget* GetTopPanel(bool visibleOnly, int32_t* index = nullptr) const;
    void GetVisiblePanels(std::vector<UIWidget*>& list) const;
    const std::vector<UIWidget*>& GetPanels() const { return m_panels; }
    void MovePanelBelow(UIWidget* panel, UIWidget* other);
    void SortPanelByLayer(UIWidget* panel) override;
    // The layer table SortPanelByLayer reads; null means the process's table.
    void SetLayerTable(UIPanelLayer* table) { m_layerTable = table; }
    UIWidget* GetTooltipPanel() const { return m_tipsPanel.get(); }

    // ---- Layout ----
    void LayoutPanel(UIWidget* panel, bool now);
    // The letterbox rectangle panels are laid out in (the whole screen at start).
    void SetScreenRect(const math::Vec2& min, const math::Vec2& max) {
        m_screenMin = min;
        m_screenMax = max;
    }
    // A panel laid out for a design of assetWidth x assetHeight pixels, fitted to the
    // screen (the renderer's logical size): the whole design is scaled by one factor (the
    // smaller of the two side ratios) and centred, so that every widget, its picture and
    // its text (font scale times the factor) keep their places relative to each other; the
    // rest of the screen is a letterbox. A full-screen root without a picture keeps the
    // whole screen (it only groups and blocks clicks).
    void ScalePanelToScreen(UIWidget* panel, int32_t assetWidth, int32_t assetHeight);
    // The screen size (pixels) panels are fitted to instead of the renderer's, for a game
    // drawn at its logical size into a target that is then scaled to the window: the
    // renderer may still have the window's size while the panels load. 0 x 0 (the start)
    // follows the renderer.
    void SetLayoutScreenSize(int32_t width, int32_t height) {
        m_layoutWidth = width;
        m_layoutHeight = height;
    }
    num::NotifyEvent<UIManager>& GetLayoutNotify() { return m_layoutNotify; }

    // ---- Language ----
    void RefreshText();
    void RefreshFonts();
    void ReloadLocalizedMedia();
    void AddExtraText(UIText* text);
    void RemoveExtraText(UIText* text);
    const std::string& GetLanguage() const { return m_language; }
    void SetLanguage(const std::string& name) { m_language = name; }

    // ---- Frame ----
    void Tick(float dt);
    void Render(const math::Vec2& offset, float scale);
    void RequestMouseRefresh() { m_mouseRefresh = true; }
    bool IsEnabled() const { return m_enabled; }
    void SetEnabled(bool on) { m_enabled = on; }
    bool IsInputEnabled() const { return m_inputEnabled; }
    void SetInputEnabled(bool on);
    // The camera of the screen being shown, handed over by the UI state that is entered; not
    // owned, and only asked whether there is one. Null at start: the particle and banner
    // widgets then draw nothing of their effects.
    void SetCamera(camera::AbstractCamera* camera) { m_camera = camera; }
    camera::AbstractCamera* GetCamera() const override { return m_camera; }

    // ---- Hooks ----
    void SetScriptRunner(ScriptRunner runner) { m_scriptRunner = std::move(runner); }
    bool RunScript(const std::string& line) { return ExecuteScript(line); }
    void SetPanelLoadedHook(PanelHook hook) { m_panelHook = std::move(hook); }
    // Loaded panels get their version variants applied while this is on (off at start).
    void SetUseVersionTags(bool on) { m_useVersionTags = on; }
    // Forwarded to the data tables' loading progress.
    void SetLoadingHook(LoadingHook hook, void* user);
    LoadingHook GetLoadingHook() const { return m_loadingHook; }
    void AddReleaseHook(UIReleaseHook* hook);
    void RemoveReleaseHook(UIReleaseHook* hook);
    bool CallReleaseHooks(UIWidget* widget, const math::Vec2& point, int32_t button);

    // ---- Input state ----
    void SetCaptureWidget(UIWidget* widget) override { m_capture = widget; }
    // No widget owns the wheel: the one under the pointer takes it.
    UIWidget* GetWheelWidget() const override { return nullptr; }
    // Per-language fonts from "fonts/ui_localization.lua".
    void LinkLanguageFont(UIWidget& widget) override;
    void UnlinkLanguageFont(UIWidget& widget) override;
    UIWidget* GetCaptureWidget() const { return m_capture; }
    void SetOpenDropDown(UIWidget* widget) override { m_dropDown = widget; }
    UIWidget* GetOpenDropDown() const override { return m_dropDown; }
    // A drop-down asks to be closed by the next press outside it.
    void RequestDropDownClose(bool on) { m_dropDownClose = on; }
    UIWidget* GetActiveWidget() const { return m_active; }
    UIText* GetEditedText() const { return m_editedText; }
    bool IsEditingText() const;
    UIWidget* GetTipWidget() const { return m_tipWidget; }
    const math::Vec2& GetMousePosition() const { return m_mousePos; }
    bool IsMouseOverUI(const math::Vec2& point) const;
    bool IsPointOverVisual(const math::Vec2& point) const;
    UIWidget* WidgetAt(const math::Vec2& point, bool interactiveOnly, const UIWidget* excluded) const;
    // Touch pointers 1 to 10 are routed only while this is on (off at start).
    void SetTouchRouting(bool on) { m_touchRouting = on; }

    // ---- WidgetHost ----
    UIWidget* CreateWidget(const script::LuaRef& table, UIWidget* parent) override;
    bool ExecuteScript(const std::string& line) override;
    void GetScreenRect(math::Vec2& min, math::Vec2& max) const override;
    math::Vec2 GetPointerPosition() const override { return m_mousePos; }
    bool TakesRelease(const math::Vec2& point, int32_t button) override;
    void SetFocusWidget(UIWidget* widget) override;
    void SetEditFocus(UIWidget* widget) override;
    void SetDragWidget(UIWidget* widget, const math::Vec2& origin) override;
    void ReleaseCapture(UIWidget* widget) override;
    void SetCurrentTip(const std::string& tipName) override;
    void RefreshMouseStates() override { m_mouseRefresh = true; }
    void OnWidgetDestroyed(UIWidget* widget) override;

    // ---- Keyboard face ----
    void OnKeyDown(const input::KeyState& key) override;
    void OnKeyOther(const input::KeyState& key) override;
    void OnChar(uint32_t character) override;
    void OnKeyHeld(const input::KeyState& key) override;
    void OnKeyUp(const input::KeyState& key) override;
    // The answer of the last key handled by the edited text.
    bool LastKeyHandled() const { return m_lastKeyHandled; }

    // ---- Mouse face ----
    using input::MouseListener::OnDoubleClick;
    using input::MouseListener::OnDrag;
    using input::MouseListener::OnDrop;
    using input::MouseListener::OnMouseDown;
    using input::MouseListener::OnMouseHeld;
    using input::MouseListener::OnMouseHover;
    using input::MouseListener::OnMouseLongPress;
    using input::MouseListener::OnMouseMove;
    using input::MouseListener::OnMouseRepeat;
    using input::MouseListener::OnMouseUp;
    using input::MouseListener::OnMouseWheel;
    void OnMouseDown(const input::MouseButtonState& button, const math::Vec2& position) override;
    void OnMouseDown(const input::MouseButtonState& button, const math::Vec2& position, int32_t id) override;
    void OnDoubleClick(const input::MouseButtonState& button, const math::Vec2& pressPosition) override;
    void OnMouseUp(const input::MouseButtonState& button, const input::MousePointer& pointer) override;
    void OnMouseUp(const input::MouseButtonState& button, const input::MousePointer& pointer, int32_t id) override;
    void OnMouseHeld(const input::MouseButtonState& button, const input::MousePointer& pointer) override;
    void OnMouseRepeat(const input::MouseButtonState& button, const input::MousePointer& pointer) override;
    void OnMouseLongPress(const input::MouseButtonState& button, const input::MousePointer& pointer) override;
    void OnMouseWheel(int32_t sign, const input::MousePointer& pointer) override;
    void OnMouseHover(const input::MousePointer& pointer) override;
    void OnMouseMove(const math::Vec2& previous, const math::Vec2& position) override { MouseMove(previous, position); }
    void OnDrag(const math::Vec2& dragStart, const input::MousePointer& pointer) override;
    void OnDrop(const math::Vec2& dragStart, const input::MousePointer& pointer) override;
    void MouseMove(const math::Vec2& previous, const math::Vec2& point);

    // ---- Gesture face ----
    void OnTouchBegan(float x, float y, int32_t flag) override;
    void OnTouchEnded(float x, float y, int32_t flag) override;
    void OnTouchMoved(float x, float y, int32_t flag) override;
    void OnZoom(float x, float y, float amount) override;

private:
    // Runs the file (or its first platform variant) and builds what it describes.
    UIWidget* LoadPanelFile(const std::string& fileName);
    void MarkInvalid(const std::string& fileName);
    void FinishPanel(UIWidget* panel, const std::string& fileName, int32_t assetWidth, int32_t assetHeight);
    void LayoutOne(UIWidget* panel);
    void UpdateFocus();
    void TickTooltip(float dt);
    void ApplyMouseRefresh();
    bool InputOn() const { return m_enabled && m_inputEnabled; }
    // Asks the panels from the top down; true at the first that answers true.
    bool AskPanels(const std::function<bool(UIWidget&)>& ask) const;
    // The three move passes: from the top down, stopping after a block-all panel the point hits.
    void MovePass(const math::Vec2& point, const std::function<void(UIWidget&)>& pass) const;
    bool HitsDropDown(const math::Vec2& point) const;
    bool EditedTextContains(const math::Vec2& point) const;
    void FireKeyOnPanels(int32_t eventId);

    std::vector<UIWidget*> m_panels;  // owned; deleted by RemovePanel and the destructor
    std::unique_ptr<UIWidget> m_tipsPanel;
    std::vector<std::string> m_platformTags;
    num::NamedSet<InvalidPanel> m_invalidPanels{true, true};
    std::vector<UIText*> m_extraTexts;
    std::vector<UIReleaseHook*> m_releaseHooks;
    num::NotifyEvent<UIManager> m_layoutNotify;
    UIPanelLayer* m_layerTable = nullptr;
    ScriptRunner m_scriptRunner;
    PanelHook m_panelHook;
    LoadingHook m_loadingHook = nullptr;
    camera::AbstractCamera* m_camera = nullptr;

    UIWidget* m_active = nullptr;
    UIWidget* m_dropDown = nullptr;
    bool m_dropDownClose = false;
    UIWidget* m_capture = nullptr;
    bool m_releasingCapture = false;
    UIText* m_editedText = nullptr;
    UIWidget* m_tipWidget = nullptr;
    std::string m_tipName;
    std::string m_passTip;  // the tip set while one panel runs its mouse-over pass
    math::Counter m_tipDelay;
    math::Vec2 m_mousePos{0.0f, 0.0f};
    math::Vec2 m_screenMin{0.0f, 0.0f};
    math::Vec2 m_screenMax{1.0f, 1.0f};
    std::string m_language = "English";
    bool m_enabled = true;
    bool m_inputEnabled = true;
    bool m_mouseRefresh = false;
    bool m_layoutRequested = false;
    bool m_touchRouting = false;
    bool m_lastKeyHandled = false;
    bool m_destroying = false;
    bool m_useVersionTags = false;
    int32_t m_layoutWidth = 0;  // see SetLayoutScreenSize
    int32_t m_layoutHeight = 0;
};

}  // namespace ui
