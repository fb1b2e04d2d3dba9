#pragma once
// gameflow::UIPopupManager: owns the popups by name (names compare without regard to
// case), queues open and close requests and carries them out once per frame (Tick: opens
// first, then closes, each in the order they were asked), keeps an optional dim panel just
// below the top popup, decides which popup the back key acts on, and carries the state of
// the two ready-made dialogs, the yes/no box and the prompt (ui_popup_dialogs.cpp).
//
// The popups' panels are ordinary panels of the UI manager, which draws them and routes
// input to them. One manager per process (Instance), over the process's UI manager; tests
// make their own over a UI manager of their own. Main thread only.

#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "engine/core/containers/notify_event.h"
#include "engine/gameflow/popup/ui_popup.h"
#include "engine/ui/widget/widget.h"

namespace ui {
class UIManager;
}

namespace gameflow {

class UIPopupAnimations;

class UIPopupManager {
public:
    // The ready-made dialogs' popups, and the quit question's button texts.
    static constexpr const char* kYesNoPopup = "Yesno";
    static constexpr const char* kPromptPopup = "Prompt";
    static constexpr const char16_t* kYesText = u"YES_TXT";
    static constexpr const char16_t* kNoText = u"NO_TXT";

    // The four notification lists (GetEvent).
    enum EventIndex : int32_t { kOpened = 0, kClosed = 1, kOpenRequested = 2, kCloseRequested = 3, kEventListCount = 4 };

    // Flag bits of a registration record.
    enum PopupFlag : uint32_t {
        kFlagAllowedDuringStateChange = 0x1,
        kFlagDialog = 0x2,
        kFlagBackClosable = 0x4,
        kFlagNoDim = 0x10,
        kFlagPriority = 0x10000,
        kFlagPriorityClass = 0x20000,
        kFlagStartAnimations = 0x40000,
        kFlagEndAnimations = 0x80000,
        kFlagBackWidget = 0x100000,
        kFlagApplyToExisting = 0x10000000,
    };
    // The bits the process-wide default flags may carry into CreatePopup.
    static constexpr uint32_t kDefaultFlagMask = 0xF000FFFFu;

    // An open or close request.
    struct PopupData {
        std::string name;
        int32_t argument1 = 0;
        int32_t argument2 = 0;
        bool immediate = false;
        bool focus = false;  // open requests only
        int32_t sequence = 0;
        int32_t priority = 0;
        int32_t priorityClass = 0;
    };

    // A registration record.
    struct PopupDesc {
        std::string file;
        std::string closeWidgetName;
        std::string startAnimations;
        std::string endAnimations;
        std::string backWidgetName;
        int32_t priority = 0;
        int32_t priorityClass = 0;
        uint32_t flags = 0;
    };

    // A widget whose click opens a popup.
    using WidgetPopupCallback = void (*)(void* userData, int32_t value);
    struct WidgetPopup {
        std::string popupName;
        ui::UIWidget* widget = nullptr;
        void* userData = nullptr;
        WidgetPopupCallback callback = nullptr;
        int32_t argument1 = 0;
        int32_t argument2 = 0;
        UIPopupManager* manager = nullptr;
    };

    // The yes/no box's request without heading and image. The texts are string-table keys
    // or plain texts.
    struct YesNoCopyRequest {
        std::u16string message;
        ui::UIWidget::EventHandler yesHandler;
        ui::UIWidget::EventHandler noHandler;
        bool immediate = false;
        std::u16string yesText;
        std::u16string noText;
        bool focus = false;
        bool dialog = false;
        std::string popupName = kYesNoPopup;
    };
    // The whole request.
    struct YesNoRequest : YesNoCopyRequest {
        std::u16string heading;
        std::string imageName;
    };

    using TransitionFactory = std::function<std::unique_ptr<UIPopupTransition>(UIPopup& popup)>;
    using Query = std::function<bool()>;

    // The process's manager over the process's UI manager, made on first use.
    static UIPopupManager& Instance();

    // Without animations the process's popup animations are used (loaded on first need).
    explicit UIPopupManager(ui::UIManager& uiManager, UIPopupAnimations* animations = nullptr);
    virtual ~UIPopupManager();
    UIPopupManager(const UIPopupManager&) = delete;
    UIPopupManager& operator=(const UIPopupManager&) = delete;

    // ---- Popups ----
    // The first popup whose name or panel file is `name`. Found with toFront, it moves to
    // the head of the list; not found with create, "ui/<name>.ui" is loaded.
    UIPopup* GetPopup(const std::string& name, bool toFront, bool create);
    UIPopup* FindPopup(const std::string& name) const;
    UIPopup* FindPopupByPanel(const ui::UIWidget* panel) const;
    UIPopup* CreatePopup(const std::string& file, const std::string& closeWidgetName);
    // A popup of that file is returned as it is unless kFlagApplyToExisting is set; then
    // the record's flags apply. Null for a null record.
    UIPopup* RegisterPopup(const PopupDesc* desc);
    void PreloadPopup(const std::string& name);
    const std::vector<std::unique_ptr<UIPopup>>& GetPopups() const { return m_popups; }
    bool IsPopupOpen(const std::string& name) const;

    // ---- Requests (carried out by the next Tick) ----
    // Null when the popup cannot be made, has no panel, or is refused during a change of
    // game state. A popup already shown or already requested is returned unchanged.
    UIPopup* StartPopup(const std::string& name, int32_t argument1 = 0, int32_t argument2 = 0,
                        bool immediate = false, bool focus = false);
    // Ignored while the popup's panel has input-blocking movers. Cancels a pending open.
    void ClosePopup(const std::string& name, int32_t argument1 = 0, int32_t argument2 = 0, bool immediate = false);
    bool IsOpenPending(const std::string& name) const;
    bool IsClosePending(const std::string& name) const;

    // ---- Frame ----
    void Tick(float dt);
    void RenderTransitions();
    // The back key (Escape, and Enter when it acts as the back key). With queryOnly the
    // answer tells whether the key would be used; `candidate` receives the popup acted on.
    bool HandleBackKey(bool queryOnly, UIPopup** candidate = nullptr, bool force = false);
    virtual void Navigate(int32_t direction, int32_t step, int32_t press);

    UIPopup* GetTopmostShown() const;
    int32_t CountShownDialogs() const;
    // Deletes every popup and binding and forgets every request and the dim panel.
    void Clear();

    // ---- Widget bindings ----
    void SetWidgetPopup(ui::UIWidget* widget, const std::string& popupName, void* userData,
                        WidgetPopupCallback callback, int32_t argument1, int32_t argument2);

    // ---- Ready-made dialogs (ui_popup_dialogs.cpp) ----
    UIPopup* StartYesNo(const YesNoRequest& request);
    UIPopup* StartYesNoCopy(const YesNoCopyRequest& request);
    // The yes/no box "Yesno" without heading and image, from UTF-8 texts (string-table keys
    // or plain texts); a handler without callback only closes the box.
    UIPopup* StartYesNoNarrow(const std::string& question, const ui::UIWidget::EventHandler& yesHandler,
                              const ui::UIWidget::EventHandler& noHandler, const std::string& yesText,
                              const std::string& noText);
    UIPopup* StartPrompt(const std::u16string& title, const std::u16string& message, const std::u16string& buttonText,
                         void* userData, ui::UIWidget::EventCallback callback, bool immediate = false,
                         bool focus = false, bool dialog = false);
    UIPopup* StartPromptNarrow(const std::string& title, const std::string& message, const std::string& buttonText,
                               void* userData, ui::UIWidget::EventCallback callback, bool immediate = false,
                               bool focus = false, bool dialog = false);
    // The question of the application's close request: the yes/no box "Yesno" with the
    // buttons "YES_TXT" and "NO_TXT" and the message key; Yes runs onYes, No only closes.
    // False when the box cannot open.
    bool AskYesNo(const std::u16string& messageKey, std::function<void()> onYes);

    // ---- Settings ----
    num::NotifyEvent<UIPopup>& GetEvent(int32_t index) { return m_events[index]; }
    void SetDimPanel(ui::UIWidget* panel) { m_dimPanel = panel; }
    ui::UIWidget* GetDimPanel() const { return m_dimPanel; }
    void SetDimColor(float r, float g, float b, float a) { m_dimColour = {r, g, b, a}; }
    void SetDimFadeTime(float seconds) { m_dimFadeTime = seconds; }
    UIPopup* GetFocusPopup() const { return m_focusPopup; }
    void SetHideDimPanel(bool on) { m_hideDimPanel = on; }
    bool GetBackKeyCloses() const { return m_backKeyCloses; }
    void SetBackKeyCloses(bool on) { m_backKeyCloses = on; }
    bool GetEnterIsBackKey() const { return m_enterIsBackKey; }
    void SetEnterIsBackKey(bool on) { m_enterIsBackKey = on; }
    void SetRefuseDuringStateChange(bool on) { m_refuseDuringStateChange = on; }
    void SetOpenTransitionFactory(TransitionFactory factory) { m_openFactory = std::move(factory); }
    void SetCloseTransitionFactory(TransitionFactory factory) { m_closeFactory = std::move(factory); }
    const TransitionFactory& GetOpenTransitionFactory() const { return m_openFactory; }
    const TransitionFactory& GetCloseTransitionFactory() const { return m_closeFactory; }
    // Whether the game flow is changing state; the default asks the game-flow manager.
    void SetStateChangeQuery(Query query) { m_stateChangeQuery = std::move(query); }
    // Whether the application runs and is not shutting down: only then do popups animate.
    // Without a query (the application sets one on the process's manager) they never do.
    void SetAppRunningQuery(Query query) { m_appRunningQuery = std::move(query); }
    bool IsAppRunning() const;

    ui::UIManager& GetUIManager() const { return m_ui; }
    UIPopupAnimations& GetAnimations() const;

    // Process-wide: the flags CreatePopup gives new popups, and the priority rule.
    static void SetDefaultFlags(uint32_t flags) { s_defaultFlags = flags; }
    static void SetPriorityRule(bool on) { s_priorityRule = on; }

    // The yes/no box's current widgets.
    ui::UIWidget* GetYesWidget() const { return m_yesWidget; }
    ui::UIWidget* GetNoWidget() const { return m_noWidget; }

private:
    friend class UIPopup;

    void ProcessQueues();
    // The priority rule: opens the requests allowed now, drops or keeps the others.
    void ProcessPrioritised();
    void OpenNow(const PopupData& request);
    void CloseNow(const PopupData& request);
    void ShowDimOnOpen(bool immediate);
    void SortDimOnClose(const UIPopup* closing);
    void TickDim();
    void ApplyFlags(UIPopup& popup, const PopupDesc& desc);
    bool RefusedNow(const UIPopup& popup) const;
    bool IsChanging() const;
    void Fire(int32_t index, UIPopup* popup) { m_events[index].Fire(popup); }
    static PopupData* FindRequest(std::vector<PopupData>& list, const std::string& name);
    static const PopupData* FindRequest(const std::vector<PopupData>& list, const std::string& name);
    static void RemoveRequest(std::vector<PopupData>& list, const std::string& name);

    static bool OnWidgetPopupClicked(void* binding, int32_t eventId, ui::UIWidget* widget);
    static bool OnYesNoClicked(void* self, int32_t eventId, ui::UIWidget* widget);
    static bool OnPromptClicked(void* self, int32_t eventId, ui::UIWidget* widget);
    static bool OnAskYes(void* self, int32_t eventId, ui::UIWidget* widget);

    ui::UIManager& m_ui;
    UIPopupAnimations* m_animations;
    num::NotifyEvent<UIPopup> m_events[kEventListCount];
    std::vector<PopupData> m_pendingOpens;
    std::vector<PopupData> m_pendingCloses;
    std::vector<std::unique_ptr<WidgetPopup>> m_widgetPopups;
    std::vector<std::unique_ptr<WidgetPopup>> m_retiredBindings;  // kept after Clear, inert
    std::vector<std::unique_ptr<UIPopup>> m_popups;

    ui::UIWidget* m_yesWidget = nullptr;
    ui::UIWidget* m_noWidget = nullptr;
    ui::UIWidget* m_yesTextWidget = nullptr;
    ui::UIWidget* m_noTextWidget = nullptr;
    std::string m_yesNoPopupName;
    ui::UIWidget::EventHandler m_yesHandler;
    ui::UIWidget::EventHandler m_noHandler;
    ui::UIWidget::EventHandler m_promptHandler;
    std::function<void()> m_askYes;

    ui::UIWidget* m_dimPanel = nullptr;
    struct Colour {
        float r, g, b, a;
    } m_dimColour{1.0f, 1.0f, 1.0f, 1.0f};
    float m_dimFadeTime = 0.5f;
    UIPopup* m_focusPopup = nullptr;
    bool m_hideDimPanel = false;
    bool m_backKeyCloses = false;
    bool m_enterIsBackKey = false;
    bool m_refuseDuringStateChange = true;
    TransitionFactory m_openFactory;
    TransitionFactory m_closeFactory;
    Query m_stateChangeQuery;
    Query m_appRunningQuery;

    static uint32_t s_defaultFlags;
    static bool s_priorityRule;
};

}  // namespace gameflow
