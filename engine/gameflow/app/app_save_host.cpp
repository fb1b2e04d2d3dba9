/*
 * Answers the save store from the application object, its window handler and the text layer. The
 * handler is fetched at each call and may be null, which the folder and message box calls allow
 * for.
 */
#include "engine/gameflow/app/app_save_host.h"

#include "engine/gameflow/app/game_app.h"
#include "engine/graphics/window/window_handler.h"
#include "engine/text/linebreak/rules.h"
#include "engine/text/localization/strman.h"

namespace gameflow {

std::string AppSaveHost::GetSaveFolder() {
    graphics::WindowHandler* handler = m_app.GetWindowHandler();
    return handler ? handler->GetSaveFolder() : std::string();
}

std::string AppSaveHost::GetSaveFileName() { return m_app.GetSaveFileName(); }

std::string AppSaveHost::GetCheatKeyword() { return m_app.GetCheatKeyword(); }

std::u16string AppSaveHost::GetText(const std::string& key) { return lang::StrMan::Instance().Get(key, u""); }

void AppSaveHost::ShowMessageBox(const std::u16string& caption, const std::u16string& text) {
    graphics::WindowHandler* handler = m_app.GetWindowHandler();
    // Without a handler the message is dropped and the caller is not told.
    if (handler) handler->ShowMessageBox(caption, text);
}

// Only the line-breaking rules change here; this call does not switch the texts.
void AppSaveHost::OnLanguageSet(const std::string& name) { lang::Rules::Instance().SetLanguage(name); }

void AppSaveHost::OnSaveFailed(int32_t code) { m_app.ReportSaveFailure(code); }

}  // namespace gameflow
