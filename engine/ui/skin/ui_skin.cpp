/*
 * Fills the skin registry from a Lua theme file and hands out its one shared instance. Load
 * empties the registry, then turns each element of the Skin array into a record, with ParseState
 * filling its three mouse states and LoadSlice their pictures. Clear also raises the generation
 * count, which tells a UISkinElement that the record pointer it holds is stale.
 */
#include "engine/ui/skin/ui_skin.h"

#include "engine/core/log/logger.h"
#include "engine/core/script/read_lua.h"
#include "engine/core/script/scripthelper.h"

namespace ui {

namespace {

constexpr const char* kStateKeys[kSkinStateCount] = {"MouseOff", "MouseOver", "MouseClick"};
constexpr const char* kSliceKeys[9] = {"TL", "TC", "TR", "CL", "CC", "CR", "BL", "BC", "BR"};

// Loads a picture into a slice at its natural size; an empty name empties the slice.
void LoadSlice(UISprite& sprite, const std::string& name) {
    if (name.empty()) {
        sprite.Release();
        return;
    }
    sprite.SetImageUV(name, math::Vec2(0.0f, 0.0f), math::Vec2(1.0f, 1.0f), false);
    math::Vec2 size = sprite.GetDrawSize();
    sprite.GetSize(size, 1.0f);
    sprite.SetDrawSize(size);
}

// A table fills the nine slices, and a key missing from it gives an empty name, which releases
// that slice. A string fills only the single picture. With neither, the state is left as it was
// made, and UISkinElement draws MouseOff in its place.
void ParseState(const script::LuaRef& skin, const char* key, UISkinData::State& state) {
    const script::LuaRef slices = script::ScriptHelper::GetSubTable(skin, key);
    if (slices.IsTable()) {
        state.singleImage = false;
        for (int32_t i = 0; i < 9; ++i) {
            LoadSlice(state.sprites[i], script::ScriptHelper::GetTableString(slices, kSliceKeys[i], ""));
        }
        return;
    }
    const std::string single = script::ScriptHelper::GetTableString(skin, key, "");
    if (!single.empty()) {
        state.singleImage = true;
        LoadSlice(state.sprites[kSliceSingle], single);
    }
}

}  // namespace

math::Vec2 UISkinData::State::GetCornerSize() const {
    math::Vec2 size(0.0f, 0.0f);
    const UISprite& leading = Leading();
    if (leading.GetImage()) leading.GetSize(size, 1.0f);
    return size;
}

UISkin& UISkin::GetInstance() {
    // The object is never deleted, so its sprites are not destroyed during static teardown.
    static UISkin& instance = *new UISkin();
    return instance;
}

UISkin::UISkin() = default;
UISkin::~UISkin() = default;

void UISkin::Clear() {
    m_skins.Clear();
    ++m_generation;
}

void UISkin::Load(const std::string& file) {
    Clear();
    script::ReadLua reader;
    if (!reader.Open(file)) {
        LOG_ERROR << "Unable to load UI theme " << file << "!";
        return;
    }
    if (!reader.BeginTable("Skin") || !reader.StartTableIteration(0)) return;
    do {
        const script::LuaRef& table = reader.GetCurrent();
        auto skin = std::make_unique<UISkinData>();
        skin->name = script::ScriptHelper::GetTableString(table, "Name", "");
        skin->clampSize = script::ScriptHelper::GetTableBool(table, "ClampSize", true);
        for (int32_t state = 0; state < kSkinStateCount; ++state) ParseState(table, kStateKeys[state], skin->states[state]);
        // On success the registry owns the record and the unique_ptr lets go; a refused record is
        // deleted at the end of this pass.
        if (m_skins.Add(skin->name, skin.get())) skin.release();
    } while (reader.NextTableElement());
    reader.EndTableIteration();
}

}  // namespace ui
