#pragma once
// ui::UILocalization: per widget name and language, the font and the font scale a widget's
// text takes in that language, read once from "fonts/ui_localization.lua":
//
//   UILocalization = {
//       { Name = "TitleText", Language = "japanese", Font = "Title_JP", Scale = 0.8 },
//   }
//
// An entry without a name is ignored; the first entry of a widget and language wins. An
// empty Font keeps the widget's own font, a Scale of 0 or less its own scale.
//
// Panels link each listed widget to its set once the tree is built (Link, which records the
// widget's own font and scale); after a language change the UI manager applies the new
// language to every set (ApplyAll), and switching to a language without entry gives the
// widget its own font and scale back. A widget unlinks itself when it is destroyed.

#include <memory>
#include <string>

#include "engine/core/containers/named_set.h"
#include "engine/core/script/state_data.h"

namespace ui {

class UIWidget;

struct UILocInfo {
    std::string language;
    std::string fontName;
    float scale = -1.0f;
};

class UILocSet {
public:
    explicit UILocSet(std::string name) : m_name(std::move(name)) {}

    const std::string& GetName() const { return m_name; }
    UIWidget* GetWidget() const { return m_widget; }
    const std::string& GetFontName() const { return m_fontName; }
    float GetScale() const { return m_scale; }
    const UILocInfo* FindLanguage(const std::string& language) const { return m_languages.Find(language); }
    // False (the info deleted) when the language is empty or already listed.
    bool AddLanguage(UILocInfo* info);

    // Records the widget with its own font name and scale.
    void Link(UIWidget& widget);
    // Forgets the widget when it is the one linked.
    void Unlink(const UIWidget& widget);

private:
    std::string m_name;
    UIWidget* m_widget = nullptr;
    std::string m_fontName;
    float m_scale = -1.0f;
    num::NamedSet<UILocInfo> m_languages{true, true};
};

class UILocalization : public script::StateDataAbstract<UILocSet> {
public:
    static constexpr const char* kFileName = "fonts/ui_localization.lua";
    static constexpr const char* kTableName = "UILocalization";

    // Loads kFileName the first time.
    static UILocalization& Instance();

    explicit UILocalization(std::string fileName = kFileName);

    // Reads the file; sets read before are dropped first. A missing file leaves none.
    void Load() override;
    void LoadObject(const script::LuaRef& entry) override;

    // The language's font and scale (or the widget's own) given to the set's widget.
    void Apply(UILocSet& set, const std::string& language);
    void ApplyAll(const std::string& language);
    // Links the widget to the set of its name, when there is one.
    void Link(UIWidget& widget);
    void Unlink(const UIWidget& widget);

private:
    std::string m_fileName;
};

}  // namespace ui
