#pragma once
// background::BGElementFactory: makes scene elements by their type keyword. The ten built-in
// keywords ("partsys", "decal", "uvdecal", "bobdecal", "rotdecal", "glowdecal", "pandecal",
// "biped", "vanim", "softbody", kinds 0 to 9) make their own classes; any other keyword goes
// to a registry of the process, where other layers add kinds of their own (the drop effect,
// say) with an editor key and a brush maker for the scene editor. Keywords match without
// regard to case.
//
// The registry is made on first use. Main thread only.

#include <cstdint>
#include <memory>
#include <string>

#include "engine/anim/background/bg_editor.h"
#include "engine/core/containers/named_set.h"

namespace script {
class LuaRef;
}

namespace background {

class BGElement;
class BGScene;

class BGElementFactory {
public:
    // Makes an element of one kind for the scene.
    using Creator = std::unique_ptr<BGElement> (*)(BGScene* scene);

    // The process's registry, made on first use.
    static BGElementFactory& Instance();

    // The kind (0 to 9) of a built-in keyword; kKindNone for any other name.
    static int32_t KindFromName(const std::string& name);
    // The keyword of a built-in kind; empty outside 0 to 9.
    static const char* KeywordOfKind(int32_t kind);
    // A built-in kind's element, else the registry's; null when neither knows the name.
    static std::unique_ptr<BGElement> CreateByType(BGScene* scene, const std::string& name);
    // An element made by the entry's "Type" and loaded from the entry; null for anything
    // that is not a table, an empty or unknown "Type".
    static std::unique_ptr<BGElement> CreateFromTable(BGScene* scene, const script::LuaRef& table);

    // Adds the keyword unless it is registered already (false then).
    bool Register(const std::string& keyword, Creator creator, int32_t editorKey, const BrushMaker& brushMaker);
    // The registered keyword's element, of kind kKindFactoryMade and with the keyword as its
    // type keyword; null when the keyword or its creator is missing.
    std::unique_ptr<BGElement> Create(const std::string& keyword, BGScene* scene) const;
    // Hands every entry that has a brush maker to the editor's brush registration.
    void RegisterBrushes(BGEditor& editor) const;

    BGElementFactory(const BGElementFactory&) = delete;
    BGElementFactory& operator=(const BGElementFactory&) = delete;

private:
    struct Entry {
        std::string keyword;
        int32_t editorKey = 0;
        Creator creator = nullptr;
        BrushMaker brushMaker;
    };

    BGElementFactory() = default;
    // A new element of a built-in kind; null outside 0 to 9.
    static std::unique_ptr<BGElement> CreateBuiltIn(int32_t kind, BGScene* scene);

    num::NamedSet<Entry> m_entries{true, true, false};
};

}  // namespace background
