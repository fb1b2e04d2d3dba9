/*
 * Turns a type keyword or a scene table into a new element. A name is first looked up in a fixed
 * keyword array whose index is the kind, and a switch then builds the matching class; a name not
 * found there goes to the entries held by the single registry object. Entries come in through
 * Register, which pairs a keyword with a creator function and a brush maker, and elements made
 * from them are stamped with one common kind plus their own keyword. The caller owns the element
 * it gets back, and null means that nothing was made.
 */
#include "engine/anim/background/bg_element_factory.h"

#include <strings.h>

#include "engine/anim/background/bg_biped.h"
#include "engine/anim/background/bg_decal_variants.h"
#include "engine/anim/background/bg_drop_fx.h"
#include "engine/anim/background/bg_element.h"
#include "engine/anim/background/bg_partsys.h"
#include "engine/anim/background/bg_softbody.h"
#include "engine/anim/background/bg_vanim.h"
#include "engine/core/script/scripthelper.h"

namespace background {

namespace {

// The position in this array is the kind number, so a new keyword has to sit at the index of its
// kind constant and needs a case in CreateBuiltIn as well.
constexpr const char* kBuiltInKeywords[kKindBuiltInCount] = {
    "partsys", "decal", "uvdecal", "bobdecal", "rotdecal", "glowdecal", "pandecal", "biped", "vanim", "softbody",
};

}  // namespace

BGElementFactory& BGElementFactory::Instance() {
    // The object is made with new and never deleted, so it stays valid while other statics are
    // destroyed at exit. The registration below is handed the factory directly, because calling
    // Instance() from inside that initializer would re-enter a static that is still being
    // initialized.
    static BGElementFactory& factory = *new BGElementFactory();
    // The engine's own factory-made kinds.
    static const bool registered = (RegisterDropFX(factory), true);
    (void)registered;
    return factory;
}

int32_t BGElementFactory::KindFromName(const std::string& name) {
    for (int32_t kind = 0; kind < kKindBuiltInCount; ++kind) {
        if (strcasecmp(name.c_str(), kBuiltInKeywords[kind]) == 0) return kind;
    }
    return kKindNone;
}

const char* BGElementFactory::KeywordOfKind(int32_t kind) {
    return kind >= 0 && kind < kKindBuiltInCount ? kBuiltInKeywords[kind] : "";
}

std::unique_ptr<BGElement> BGElementFactory::CreateByType(BGScene* scene, const std::string& name) {
    const int32_t kind = KindFromName(name);
    // Built-in names win: a registered keyword spelled like one of them, such as "Decal", is not
    // reached from here.
    if (kind != kKindNone) return CreateBuiltIn(kind, scene);
    return Instance().Create(name, scene);
}

std::unique_ptr<BGElement> BGElementFactory::CreateFromTable(BGScene* scene, const script::LuaRef& table) {
    if (!table.IsTable()) return nullptr;
    const std::string type = script::ScriptHelper::GetTableString(table, "Type", "");
    if (type.empty()) return nullptr;
    std::unique_ptr<BGElement> element = CreateByType(scene, type);
    if (element) element->Load(table);
    return element;
}

bool BGElementFactory::Register(const std::string& keyword, Creator creator, int32_t editorKey,
                                const BrushMaker& brushMaker) {
    if (m_entries.Find(keyword)) return false;
    auto entry = std::make_unique<Entry>();
    entry->keyword = keyword;
    entry->editorKey = editorKey;
    entry->creator = creator;
    entry->brushMaker = brushMaker;
    // Until release() the unique_ptr still owns the entry, so a failed Add frees it instead of
    // leaking it.
    if (!m_entries.Add(keyword, entry.get())) return false;
    entry.release();  // the set owns it now
    return true;
}

std::unique_ptr<BGElement> BGElementFactory::Create(const std::string& keyword, BGScene* scene) const {
    const Entry* entry = m_entries.Find(keyword);
    // Register accepts a null creator, so an entry may exist and still make no element.
    if (!entry || !entry->creator) return nullptr;
    std::unique_ptr<BGElement> element = entry->creator(scene);
    if (!element) return nullptr;
    // Set after the creator has run, so both replace whatever it chose. The keyword is the
    // registered spelling, not the one passed in.
    element->SetKind(kKindFactoryMade);
    element->SetTypeKeyword(entry->keyword);
    return element;
}

void BGElementFactory::RegisterBrushes(BGEditor& editor) const {
    for (const auto& item : m_entries) {
        const Entry* entry = item.value;
        if (entry && entry->brushMaker) editor.RegisterBrush(entry->keyword, entry->editorKey, entry->brushMaker);
    }
}

std::unique_ptr<BGElement> BGElementFactory::CreateBuiltIn(int32_t kind, BGScene* scene) {
    switch (kind) {
        case kKindPartSys: return std::make_unique<BGPartSys>(scene);
        case kKindDecal: return std::make_unique<BGDecal>(scene);
        case kKindUVDecal: return std::make_unique<BGUVDecal>(scene);
        case kKindBobDecal: return std::make_unique<BGBobDecal>(scene);
        case kKindRotDecal: return std::make_unique<BGRotDecal>(scene);
        case kKindGlowDecal: return std::make_unique<BGGlowDecal>(scene);
        case kKindPanDecal: return std::make_unique<BGPanDecal>(scene);
        case kKindBiped: return std::make_unique<BGBiped>(scene);
        case kKindVAnim: return std::make_unique<BGVAnim>(scene);
        case kKindSoftbody: return std::make_unique<BGSoftbody>(scene);
        default: return nullptr;
    }
}

}  // namespace background
