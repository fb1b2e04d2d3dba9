/*
 * Switches the fonts of named widgets by language. Loading groups the Lua entries into one set per
 * widget name; linking a widget stores its own font and scale in that set, and applying a language
 * lays the entry's values over the stored ones. Linking has to come before a language is applied,
 * or a localized font would be recorded as the widget's own.
 */
#include "engine/ui/fonts/ui_localization.h"

#include "engine/core/log/logger.h"
#include "engine/core/script/scripthelper.h"
#include "engine/ui/widget/widget.h"

namespace ui {

using namespace script::ScriptHelper;

bool UILocSet::AddLanguage(UILocInfo* info) {
    std::unique_ptr<UILocInfo> owned(info);
    if (owned->language.empty() || m_languages.Find(owned->language)) return false;
    // Ownership passes to the list only once Add succeeds; on both failing returns the unique_ptr
    // deletes the info.
    if (!m_languages.Add(owned->language, owned.get())) return false;
    owned.release();
    return true;
}

void UILocSet::Link(UIWidget& widget) {
    m_widget = &widget;
    m_fontName = widget.GetTextBlock().GetFontName();
    m_scale = widget.GetTextBlock().GetFontScale();
}

void UILocSet::Unlink(const UIWidget& widget) {
    // A later widget of the same name replaces the earlier link, so destroying the earlier one
    // must not clear it.
    if (m_widget == &widget) m_widget = nullptr;
}

UILocalization& UILocalization::Instance() {
    // Never destroyed, so widgets that die during program exit can still unlink.
    static UILocalization& table = *new UILocalization();
    static const bool loaded = (table.Load(), true);
    (void)loaded;
    return table;
}

UILocalization::UILocalization(std::string fileName) : m_fileName(std::move(fileName)) {}

void UILocalization::Load() { LoadFromFile(m_fileName, kTableName, true); }

void UILocalization::LoadObject(const script::LuaRef& entry) {
    const std::string name = GetTableString(entry, "Name", "");
    if (name.empty()) return;
    UILocSet* set = Find(name);
    if (!set) {
        set = new UILocSet(name);
        m_records.Add(name, set);
    }
    auto* info = new UILocInfo{GetTableString(entry, "Language", ""), GetTableString(entry, "Font", ""),
                               GetTableFloat(entry, "Scale", -1.0f)};
    // Copied because a failed AddLanguage deletes info before the warning needs the language.
    const std::string language = info->language;
    if (!set->AddLanguage(info) && !language.empty())
        LOG_BADDATA << "UI font entry for widget " << name << " and language " << language
                    << " repeats an earlier one and is ignored";
}

void UILocalization::Apply(UILocSet& set, const std::string& language) {
    UIWidget* widget = set.GetWidget();
    if (!widget) return;
    std::string font = set.GetFontName();
    float scale = set.GetScale();
    if (const UILocInfo* info = set.FindLanguage(language)) {
        if (!info->fontName.empty()) font = info->fontName;
        // An own scale of 1.0 with an entry of 0.8 gives 0.8; an entry of -1 leaves 1.0.
        if (info->scale > 0.0f) scale = info->scale;
    }
    if (!font.empty()) widget->GetTextBlock().SetFont(font);
    if (scale > 0.0f) widget->SetFontScale(scale);
}

void UILocalization::ApplyAll(const std::string& language) {
    for (const auto& entry : m_records)
        if (entry.value) Apply(*entry.value, language);
}

void UILocalization::Link(UIWidget& widget) {
    if (UILocSet* set = Find(widget.GetName())) set->Link(widget);
}

void UILocalization::Unlink(const UIWidget& widget) {
    if (UILocSet* set = Find(widget.GetName())) set->Unlink(widget);
}

}  // namespace ui
