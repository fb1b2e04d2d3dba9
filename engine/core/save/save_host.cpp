/*
 * Answers the store from plain settings: a save folder that cannot be made is reported through a
 * message box, which here is a log line.
 */
#include "engine/core/save/save_host.h"

#include "engine/core/log/logger.h"
#include "engine/core/save/save_folder.h"
#include "engine/core/strings/unicode.h"

namespace save {

std::string DefaultSaveHost::GetSaveFolder() {
    std::string folder = util::GetSaveFolder(m_settings.company, m_settings.product);
    if (folder.empty()) {
        std::u16string caption = GetText("SAVE_GAME_ERROR_HEADER");
        std::u16string text = GetText("SAVE_GAME_ERROR_MSG");
        // GetText is virtual, so a derived host can supply its own words; an empty answer selects
        // these.
        ShowMessageBox(caption.empty() ? u"Savegame Error" : caption,
                       text.empty() ? u"Error creating savegame folder!" : text);
    }
    return folder;
}

void DefaultSaveHost::ShowMessageBox(const std::u16string& caption, const std::u16string& text) {
    LOG_WARNING << "Message box: " << util::WideToUtf8(caption) << ": " << util::WideToUtf8(text);
}

}  // namespace save
