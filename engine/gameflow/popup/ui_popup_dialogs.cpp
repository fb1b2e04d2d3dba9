// The two ready-made dialogs of the popup manager: the yes/no box, which asks a question
// and calls one of two handlers, and the prompt, a message with one button. Each fills its
// popup's panel by the names of its children, binds the buttons, makes the popup
// back-closable and opens it through StartPopup.

#include "engine/core/log/logger.h"
#include "engine/core/strings/unicode.h"
#include "engine/gameflow/popup/ui_popup_manager.h"

namespace gameflow {

namespace {

constexpr float kMinTextScale = 0.25f;
constexpr float kStoredFontScale = -1.0f;

void SetFittedText(ui::UIWidget* widget, const std::u16string& text) {
    // Null is accepted, so a panel may leave out such a text. The text is set before the fit
    // because the fit depends on it.
    if (!widget) return;
    widget->SetText(text);
    widget->FitText(false, kMinTextScale, kStoredFontScale);
}

// The button's text child when it has one, else the button.
ui::UIWidget* TextWidgetOf(ui::UIWidget* button, const std::string& childName) {
    // The same test as in SetButtonText, so the widget remembered as the button's text is the one
    // that received it. The button must not be null.
    ui::UIWidget* label = button->FindChild(childName);
    return label && label != button ? label : button;
}

}  // namespace

UIPopup* UIPopupManager::StartYesNo(const YesNoRequest& request) {
    UIPopup* popup = GetPopup(request.popupName, false, true);
    if (!popup || !popup->GetPanel()) {
        LOG_ERROR << "No valid yes/no box created!";
        return nullptr;
    }
    // The test comes before any text or handler is changed, so a refused request leaves the box as
    // it was.
    if (RefusedNow(*popup)) return nullptr;

    ui::UIWidget* no = popup->GetWidget("NoWidget");
    ui::UIWidget* yes = popup->GetWidget("YesWidget");
    ui::UIWidget* text = popup->GetWidget("YesNoText");
    ui::UIWidget* heading = popup->GetWidget("YesNoHeading");
    ui::UIWidget* image = popup->GetWidget("YesNoImage");
    m_noWidget = no;
    m_yesWidget = yes;
    // Both buttons and the text are required. The heading and the image are optional and are
    // tested where they are filled.
    if (!no || !yes || !text) {
        LOG_ERROR << "The Yes/No box is missing required widgets!";
        return nullptr;
    }

    popup->SetButtonText("NoWidget", request.noText, "_txt");
    popup->SetButtonText("YesWidget", request.yesText, "_txt");
    m_noTextWidget = TextWidgetOf(no, "NoWidget_txt");
    m_yesTextWidget = TextWidgetOf(yes, "YesWidget_txt");

    // All three buttons share one handler, which tells them apart by the clicked widget. If
    // "close_btn" was bound to a plain close when the popup was created, that binding is replaced
    // here, so closing counts as an answer too.
    const ui::UIWidget::EventHandler clicked{&UIPopupManager::OnYesNoClicked, this};
    popup->Bind(no, ui::kEventLmbRelease, clicked);
    popup->Bind(yes, ui::kEventLmbRelease, clicked);
    popup->Bind(popup->GetWidget("close_btn"), ui::kEventLmbRelease, clicked);
    m_yesHandler = request.yesHandler;
    m_noHandler = request.noHandler;
    // The panel's own name is kept for closing, since it can differ from the name in the request.
    m_yesNoPopupName = popup->GetName();

    SetFittedText(text, request.message);
    if (heading) heading->SetText(request.heading);
    if (image) image->SetSpriteImage(0, request.imageName);

    // The popup is reused from one question to the next, so the old list has to go or the buttons
    // would be added again. Yes comes first and gets index 0.
    popup->ClearNavWidgets();
    popup->AddNavWidget("YesWidget");
    popup->AddNavWidget("NoWidget");
    popup->SetDialog(request.dialog);
    // Going back thus answers no. A tagged close button also reaches the no handler, because
    // OnTaggedCloseClicked fires the back widget first.
    popup->SetBackWidget(no, ui::kEventLmbRelease);

    // The popup is opened last, when its texts, handlers and navigation are complete.
    StartPopup(request.popupName, 0, 0, request.immediate, request.focus);
    return popup;
}

UIPopup* UIPopupManager::StartYesNoCopy(const YesNoCopyRequest& request) {
    YesNoRequest full;
    // Only the base part is assigned; the fields that YesNoRequest adds keep their defaults.
    static_cast<YesNoCopyRequest&>(full) = request;
    return StartYesNo(full);
}

UIPopup* UIPopupManager::StartYesNoNarrow(const std::string& question, const ui::UIWidget::EventHandler& yesHandler,
                                          const ui::UIWidget::EventHandler& noHandler, const std::string& yesText,
                                          const std::string& noText) {
    // The narrow strings are taken as UTF-8. Fields not set here, such as the heading and the
    // image, keep the defaults of the request.
    YesNoRequest request;
    request.message = util::Utf8ToWide(question);
    request.yesHandler = yesHandler;
    request.noHandler = noHandler;
    request.yesText = util::Utf8ToWide(yesText);
    request.noText = util::Utf8ToWide(noText);
    request.popupName = kYesNoPopup;
    return StartYesNo(request);
}

bool UIPopupManager::OnYesNoClicked(void* self, int32_t eventId, ui::UIWidget* widget) {
    auto* manager = static_cast<UIPopupManager*>(self);
    // Anything but the yes button answers no, "close_btn" included.
    const ui::UIWidget::EventHandler handler = widget == manager->m_yesWidget ? manager->m_yesHandler
                                                                               : manager->m_noHandler;
    // The handler was copied above, because it may start a new question that overwrites the
    // members. It runs while the box is still open, and a missing callback simply closes the box.
    if (handler.callback) handler.callback(handler.userData, eventId, widget);
    manager->ClosePopup(manager->m_yesNoPopupName, 0, 0, false);
    return true;
}

bool UIPopupManager::AskYesNo(const std::u16string& messageKey, std::function<void()> onYes) {
    // An event handler carries just a function and one pointer, here the manager, so the callable
    // itself waits in m_askYes. There is one such slot: the next question replaces it, and an
    // answer of no leaves it in place until then.
    m_askYes = std::move(onYes);
    YesNoRequest request;
    request.message = messageKey;
    request.yesText = kYesText;
    request.noText = kNoText;
    request.yesHandler = {&UIPopupManager::OnAskYes, this};
    request.popupName = kYesNoPopup;
    return StartYesNo(request) != nullptr;
}

bool UIPopupManager::OnAskYes(void* self, int32_t, ui::UIWidget*) {
    auto* manager = static_cast<UIPopupManager*>(self);
    // Taken out first: the answer may start another question.
    std::function<void()> onYes = std::move(manager->m_askYes);
    // A moved-from std::function is in an unspecified state, so it is emptied explicitly.
    manager->m_askYes = nullptr;
    if (onYes) onYes();
    return true;
}

UIPopup* UIPopupManager::StartPrompt(const std::u16string& title, const std::u16string& message,
                                     const std::u16string& buttonText, void* userData,
                                     ui::UIWidget::EventCallback callback, bool immediate, bool focus, bool dialog) {
    UIPopup* popup = GetPopup(kPromptPopup, false, true);
    if (!popup || !popup->GetPanel()) {
        LOG_ERROR << "No valid prompt box created!";
        return nullptr;
    }
    if (RefusedNow(*popup)) return nullptr;

    // Unlike the yes/no box, the prompt has no required children: a missing title, message or
    // button is skipped.
    SetFittedText(popup->GetWidget("namebox"), title);
    SetFittedText(popup->GetWidget("messagebox"), message);
    popup->SetButtonText("btn_ok", buttonText, "_txt");

    const ui::UIWidget::EventHandler clicked{&UIPopupManager::OnPromptClicked, this};
    ui::UIWidget* ok = popup->GetWidget("btn_ok");
    popup->Bind(ok, ui::kEventLmbRelease, clicked);
    // Both buttons run the same callback, which can tell them apart by the widget it is given.
    popup->Bind(popup->GetWidget("close_btn"), ui::kEventLmbRelease, clicked);
    popup->ClearNavWidgets();
    // With a single entry a step wraps back to it: index 0 and step 1 give 1, which is not below
    // the count, so 0.
    popup->AddNavWidget("btn_ok");
    popup->SetDialog(dialog);
    // Going back counts as pressing the button. If "btn_ok" is missing, the back widget is null
    // and the popup's back-closable setting stays as it was.
    popup->SetBackWidget(ok, ui::kEventLmbRelease);

    StartPopup(kPromptPopup, 0, 0, immediate, focus);
    m_promptHandler = {callback, userData};
    return popup;
}

UIPopup* UIPopupManager::StartPromptNarrow(const std::string& title, const std::string& message,
                                           const std::string& buttonText, void* userData,
                                           ui::UIWidget::EventCallback callback, bool immediate, bool focus,
                                           bool dialog) {
    return StartPrompt(util::Utf8ToWide(title), util::Utf8ToWide(message), util::Utf8ToWide(buttonText), userData,
                       callback, immediate, focus, dialog);
}

bool UIPopupManager::OnPromptClicked(void* self, int32_t eventId, ui::UIWidget* widget) {
    auto* manager = static_cast<UIPopupManager*>(self);
    // Copied before the call, so a callback that starts another prompt cannot change the handler
    // being run. The prompt is closed after the callback returns.
    const ui::UIWidget::EventHandler handler = manager->m_promptHandler;
    if (handler.callback) handler.callback(handler.userData, eventId, widget);
    manager->ClosePopup(kPromptPopup, 0, 0, false);
    return true;
}

}  // namespace gameflow
