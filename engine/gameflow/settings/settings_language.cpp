// The language dialog ("language"): one row (and flag) per language the language manager
// lists, the current one marked, scrolling when the panel has fewer rows than languages,
// and the switch when the player clicks another language.

#include <string>
#include <vector>

#include "engine/core/save/game_rms.h"
#include "engine/core/save/save_point.h"
#include "engine/core/strings/string_util.h"
#include "engine/gameflow/popup/ui_popup_manager.h"
#include "engine/gameflow/settings/game_settings.h"
#include "engine/gameflow/settings/settings_app_hooks.h"
#include "engine/text/localization/game_script.h"
#include "engine/text/localization/lang_manager.h"
#include "engine/ui/widget/widget_names.h"

namespace gameflow {

// The event handlers the dialog binds; each forwards to the settings object in its user data.
class LanguageDialogEvents {
public:
    static bool LanguageClicked(void* self, int32_t, ui::UIWidget* widget) {
        static_cast<GameSettings*>(self)->ApplyLanguage(widget);
        return true;
    }
    static bool OkClicked(void* self, int32_t, ui::UIWidget*) {
        static_cast<GameSettings*>(self)->GetPopupManager().ClosePopup(GameSettings::kLanguagePopup);
        return true;
    }
    static bool UpClicked(void* self, int32_t, ui::UIWidget*) {
        static_cast<GameSettings*>(self)->ScrollLanguages(-1);
        return true;
    }
    static bool DownClicked(void* self, int32_t, ui::UIWidget*) {
        static_cast<GameSettings*>(self)->ScrollLanguages(1);
        return true;
    }
};

namespace {

using LangInfo = lang::LangManager::LangInfo;

// Language names are lower-case ASCII in the manager; the save store's may be typed in any case.
bool SameLanguage(const std::string& a, const std::string& b) { return util::ToLower(a) == util::ToLower(b); }

// Shows prefix + the language's name, else, when that picture does not exist and the
// language has another base language, prefix + the base language's name.
void ShowLanguagePicture(ui::UIWidget& widget, const std::string& prefix, const LangInfo& language,
                         const lang::LangManager& languages) {
    widget.SetStateImage(0, prefix + language.name);
    const std::string base = languages.GetBaseLanguage(language.name);
    if (!widget.HasStateImage(0) && base != language.name) widget.SetStateImage(0, prefix + base);
}

// Fills one position of the dialog: its row, its flag and its language picture.
struct LanguageRowFiller {
    LanguageRowFiller(GameSettings& settings, const lang::LangManager& languages, const std::string& current, bool bind,
                      std::string& loadedFont, std::vector<GameSettings::LanguageEntry>& entries)
        : languages(languages),
          rowFont(settings.GetLanguageRowFont()),
          currentEastAsian(languages.IsEastAsian(current)),
          images(settings.ShowLanguageImages()),
          fitRows(settings.FitLanguageRows()),
          currentColour(settings.GetCurrentLanguageColor()),
          otherColour(settings.GetOtherLanguageColor()),
          bind(bind),
          clicked{&LanguageDialogEvents::LanguageClicked, &settings},
          loadedFont(loadedFont),
          entries(entries) {}

    const lang::LangManager& languages;
    const std::string rowFont;  // for East Asian names; empty: rows keep their font
    const bool currentEastAsian;
    const bool images;
    const bool fitRows;
    const uint32_t currentColour;
    const uint32_t otherColour;
    const bool bind;
    const ui::UIWidget::EventHandler clicked;
    std::string& loadedFont;  // the rows' font as the panel file gave it
    std::vector<GameSettings::LanguageEntry>& entries;

    void FillRow(ui::UIWidget& row, const LangInfo* language, bool isCurrent) {
        if (fitRows) row.SetVisible(language != nullptr);
        if (loadedFont.empty()) loadedFont = row.GetTextBlock().GetFontName();
        if (bind) row.SetEventHandler(ui::kEventLmbRelease, clicked);
        if (!language || images) {
            row.SetText(std::string());
        } else {
            // The interface's own font may lack the glyphs of an East Asian name.
            if (!rowFont.empty())
                row.GetTextBlock().SetFont(language->eastAsian && !currentEastAsian ? rowFont : loadedFont);
            row.SetText(languages.GetBaseLanguage(language->name));
        }
        if (!language) return;
        row.GetTextBlock().SetColor(isCurrent ? currentColour : otherColour);
        entries.push_back({language->name, &row});
    }

    void FillFlag(ui::UIWidget& flag, const LangInfo* language) {
        if (bind) flag.SetEventHandler(ui::kEventLmbRelease, clicked);
        if (!language) {
            flag.SetStateImage(0, std::string());
            return;
        }
        ShowLanguagePicture(flag, "flag_", *language, languages);
        flag.RestartSprites(false);
        entries.push_back({language->name, &flag});
    }

    void FillPicture(ui::UIWidget& picture, const LangInfo* language, bool isCurrent) {
        if (!language) {
            picture.SetStateImage(0, std::string());
            return;
        }
        ShowLanguagePicture(picture, "language_", *language, languages);
        const float shade = isCurrent ? 1.0f : 0.5f;
        picture.SetColor(shade, shade, shade, 1.0f);
    }
};

UIPopup* FindLanguagePopup(const GameSettings& settings) {
    return settings.GetPopupManager().GetPopup(GameSettings::kLanguagePopup, false, false);
}

}  // namespace

void GameSettings::SetLanguageServices(lang::LangManager* languages, lang::GameScript* script) {
    m_languages = languages;
    m_languageScript = script;
}

lang::LangManager& GameSettings::Languages() const {
    return m_languages ? *m_languages : lang::LangManager::Instance();
}

lang::GameScript& GameSettings::LanguageScript() const {
    return m_languageScript ? *m_languageScript : lang::GameScript::Instance();
}

void GameSettings::OpenLanguageDialog() {
    if (UIPopup* popup = GetPopupManager().StartPopup(kLanguagePopup)) SetupLanguagePanel(popup, false, false);
}

void GameSettings::SetupLanguagePanel(UIPopup* popup, bool bind, bool scrollToCurrent) {
    save::GameRMS* store = save::GameRMS::Instance();
    if (!popup || !popup->GetPanel() || !store) return;
    ui::UIWidget* panel = popup->GetPanel();
    const lang::LangManager& languages = Languages();
    const auto& list = languages.GetLanguages();
    const int32_t count = static_cast<int32_t>(list.size());

    const std::string current = store->GetLanguage();
    LanguageRowFiller filler(*this, languages, current, bind, m_languageRowFont, m_languageEntries);
    m_languageEntries.clear();
    // The current language's place in the whole list, so that a current language outside
    // the rows can be scrolled to.
    int32_t selected = -1;
    for (int32_t i = 0; i < count && selected < 0; ++i)
        if (SameLanguage(list[i]->name, current)) selected = i;
    if (m_firstLanguage > 0 && m_firstLanguage >= count) m_firstLanguage = count > 0 ? count - 1 : 0;

    int32_t position = 0;
    for (;; ++position) {
        const int32_t k = position + 1;
        const int32_t index = m_firstLanguage + position;
        ui::UIWidget* row = panel->FindChildF("language_%i", k);
        ui::UIWidget* flag = panel->FindChildF("flag_%i", k);
        // A flag named by language follows the language's place in the whole list.
        if (!flag && position < count) flag = panel->FindChildF("flag_%s", list[position]->name.c_str());
        if (!row && !flag) break;

        const LangInfo* language = index < count ? list[index].get() : nullptr;
        const bool isCurrent = language && SameLanguage(language->name, current);
        if (row) filler.FillRow(*row, language, isCurrent);
        if (flag) filler.FillFlag(*flag, language);
        ui::UIWidget* picture = filler.images ? panel->FindChildF("loctext_%i", k) : nullptr;
        if (picture) filler.FillPicture(*picture, language, isCurrent);
    }
    m_languageRows = position;

    if (scrollToCurrent && selected >= 0 && m_languageRows > 0) {
        const int32_t first = m_firstLanguage;
        if (selected < first) m_firstLanguage = selected;
        if (selected >= first + m_languageRows) m_firstLanguage = selected - m_languageRows + 1;
        if (m_firstLanguage != first) {
            SetupLanguagePanel(popup, bind, false);
            return;
        }
    }

    if (filler.fitRows) {
        popup->ShowWidget("arrowup", m_firstLanguage > 0);
        popup->ShowWidget("arrowdown", m_firstLanguage + m_languageRows - 1 < count - 1);
    }
    if (bind) {
        popup->SetWidgetHandler("OkBtn", {&LanguageDialogEvents::OkClicked, this}, ui::kEventLmbRelease);
        popup->SetWidgetHandler("arrowup", {&LanguageDialogEvents::UpClicked, this}, ui::kEventLmbRelease);
        popup->SetWidgetHandler("arrowdown", {&LanguageDialogEvents::DownClicked, this}, ui::kEventLmbRelease);
    }
}

void GameSettings::ScrollLanguages(int32_t direction) {
    const int32_t count = static_cast<int32_t>(Languages().GetLanguages().size());
    if (direction < 0 && m_firstLanguage >= 1) --m_firstLanguage;
    if (direction > 0 && m_languageRows > 0 && m_firstLanguage + m_languageRows - 1 < count - 1) ++m_firstLanguage;
    SetupLanguagePanel(FindLanguagePopup(*this), false, false);
}

void GameSettings::ApplyLanguage(ui::UIWidget* clicked) {
    std::string choice;
    for (const LanguageEntry& entry : m_languageEntries) {
        if (entry.widget != clicked) continue;
        choice = entry.language;
        break;
    }
    save::GameRMS* store = save::GameRMS::Instance();
    if (!store || choice.empty() || SameLanguage(choice, store->GetLanguage())) return;

    LanguageScript().SetupLanguage(choice, std::string());
    save::SaveProgress(store, save::SavePoint::kSettings);
    // The title's text follows the language too.
    SettingsAppHooks::Get().SetWindowTitle(GetCaptionKey());
    SetupLanguagePanel(FindLanguagePopup(*this), false, false);
}

}  // namespace gameflow
