/*
 * Wraps a snow effect as a cutscene entry: loading turns a script table into layers and wind
 * settings, and each tick and draw goes to the snow first and then to an attached editor. The snow
 * stays with the entry during editing, so it keeps moving and can be saved meanwhile. The
 * constructor makes a snow and Clear swaps in a new one, so a pointer from GetSnow is good only
 * until the next Clear.
 */
#include "engine/cutscene/particles/vfx_snow_layer.h"

#include "engine/core/script/scripthelper.h"
#include "engine/core/script/write_lua.h"
#include "engine/cutscene/entries/entry_factory.h"

namespace cutscene {

namespace {

VFXSnowLayer::EditorCreator& SnowEditorCreatorSlot() {
    static VFXSnowLayer::EditorCreator creator = nullptr;
    return creator;
}

}  // namespace

void VFXSnowLayer::Register(EntryFactory& factory) {
    factory.Register(kKeyword, []() -> std::unique_ptr<VFXEntry> { return std::make_unique<VFXSnowLayer>(); });
}

void VFXSnowLayer::SetEditorCreator(EditorCreator creator) { SnowEditorCreatorSlot() = creator; }

VFXSnowLayer::VFXSnowLayer() : m_snow(std::make_unique<vfx::VFXSnow>()) {}

// m_editor is declared before m_snow, so the default reverse order of destruction would free the
// snow first.
VFXSnowLayer::~VFXSnowLayer() {
    m_editor.reset();  // before the snow it may be looking at
    m_snow.reset();
}

bool VFXSnowLayer::Clear() {
    // An editor that loads a file or an undo snapshot into this entry is still running.
    if (!m_inEditorKey) m_editor.reset();
    m_snow = std::make_unique<vfx::VFXSnow>();
    return true;
}

void VFXSnowLayer::Tick(float dt, bool force) {
    (void)force;
    m_snow->Update(dt);
    if (m_editor) m_editor->Tick(dt);
}

void VFXSnowLayer::Render(const math::Vec2& origin, float scale) {
    m_renderPosition = origin;
    m_renderScale = scale;
    m_snow->Render(origin, scale);
    if (m_editor) m_editor->Render();
}

bool VFXSnowLayer::LoadState(lua_State* state) {
    using namespace script::ScriptHelper;
    const script::LuaRef root = GetGlobalTable(state, kKeyword);
    if (!root.IsTable()) return true;
    // The settings are read into locals and applied only after the Layers check, so a table
    // without layers leaves the snow as it was.
    const float speed = GetTableFloat(root, "Speed", 1.0f);
    const bool preInit = GetTableBool(root, "PreInit", true);
    const math::Vec2 wind = GetTableVec2(root, "WindDir", math::Vec2(0.0f, 0.0f));
    const float randomness = GetTableFloat(root, "WindRand", 0.0f);
    const script::LuaRef layers = GetSubTable(root, "Layers");
    if (!layers.IsTable()) return true;

    m_snow->SetPreFill(preInit);
    const int32_t count = script::ScriptHelper::GetLength(layers);
    // Script arrays count from 1. Nothing here removes earlier layers, so loading into a filled
    // entry needs a Clear first.
    for (int32_t i = 1; i <= count; ++i) {
        const script::LuaRef layer = GetTableElement(layers, i);
        if (!layer.IsTable()) continue;
        // An empty picture name adds no layer; a count below 1 takes the snow's default.
        m_snow->AddLayer(GetTableString(layer, "Texture", ""), GetTableInt(layer, "Max", 100),
                         GetTableVec2(layer, "Distance", math::Vec2(0.5f, 1.0f)));
    }
    m_snow->SetSpeed(speed);
    m_snow->GetWind().SetDirection(wind);  // the next tick starts a gust at once
    m_snow->GetWind().SetRandomness(randomness);
    return true;
}

bool VFXSnowLayer::SaveState(script::WriteLua& writer) {
    if (!m_snow) return false;
    const vfx::VFXSnowWind& wind = m_snow->GetWind();
    writer.BeginTable(kKeyword);
    writer.WriteFloat("Speed", m_snow->GetSpeed());
    writer.WriteInt("PreInit", m_snow->IsPreFill() ? 1 : 0);
    // Direction and strength are saved as one vector: direction (1, 0) with length 0.4 gives
    // WindDir (0.4, 0) and WindBaseForce 0.2. Loading passes that vector to SetDirection as it
    // stands.
    writer.WriteVec2("WindDir", wind.GetDirection() * wind.GetLength());
    writer.WriteFloat("WindRand", wind.GetRandomness());
    writer.WriteFloat("WindBaseForce", wind.GetLength() * 0.5f);
    writer.BeginTable("Layers");
    for (int32_t i = 0; i < m_snow->GetLayerCount(); ++i) {
        const vfx::VFXSnowPart* layer = m_snow->GetLayer(i);
        // A table without a name becomes an array element, which LoadState finds by its index.
        writer.BeginTable(nullptr);
        writer.WriteInt("Max", layer->GetCapacity());
        writer.WriteString("Texture", layer->GetTextureName());
        writer.WriteVec2("Distance", layer->GetDistanceRange());
        writer.EndTable(true);
    }
    writer.EndTable(true);
    writer.EndTable(false);
    return true;
}

void VFXSnowLayer::CreateEditor() {
    if (m_editor) {
        // The snow was never handed over, so detaching has nothing to take back.
        m_editor.reset();
        return;
    }
    if (const EditorCreator creator = SnowEditorCreatorSlot()) m_editor = creator(*this);
}

void VFXSnowLayer::OnKeyDown(uint32_t key) {
    if (!m_editor) return;
    // The key may make the editor call Clear on this entry; the flag keeps Clear from destroying
    // the editor while its own OnKeyDown is still running.
    m_inEditorKey = true;
    m_editor->OnKeyDown(key);
    m_inEditorKey = false;
}

}  // namespace cutscene
