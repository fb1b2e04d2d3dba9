/*
 * Loads the trophy room's layers from a Lua scene, draws them back to front and turns a click into
 * a request for details. Init converts design pixels to screen units and sorts the layers; drawing
 * walks that order forwards and hit testing walks it backwards, so both agree on what is in front.
 * StartReveal sets a flag that makes Tick run the layer's timer and Render add an outline whose
 * alpha comes from that timer. The flag stays set after the fade, so the outline remains until
 * ResetAll or a new Init.
 */
#include "wvh/ui/achievements/wvh_achievement_display.h"

#include <algorithm>

#include "engine/core/log/logger.h"
#include "engine/core/math/screen_metrics.h"
#include "engine/core/script/read_lua.h"
#include "engine/gameflow/flow/game_flow_manager.h"
#include "engine/graphics/graphics.h"
#include "engine/graphics/shaders/shader.h"
#include "wvh/ui/achievements/wvh_achievement_state.h"

namespace wvh {

namespace {

constexpr float kOutlineSize = 2.0f;
constexpr float kOutlineAlphaMul = 4.0f;
const math::Vec4 kOutlineColor(0.85f, 1.0f, 0.85f, 1.0f);
constexpr uint32_t kOpaqueWhite = 0xFFFFFFFFu;

// Rounds to the nearest step: 0.5 gives 128, hence 0x80FFFFFF. The clamp matters because
// converting a negative or too large float to an unsigned integer is undefined.
uint32_t WhiteWithAlpha(float alpha) {
    const float clamped = std::clamp(alpha, 0.0f, 1.0f);
    return (static_cast<uint32_t>(clamped * 255.0f + 0.5f) << 24) | 0x00FFFFFFu;
}

// One entry of "Layers", in design pixels.
struct LayerEntry {
    std::string name;
    std::string image;
    int32_t layerID = 0;
    int32_t x = 0;
    int32_t y = 0;
    int32_t width = 0;
    int32_t height = 0;
    int32_t imageWidth = 0;
    int32_t imageHeight = 0;
};

// The reader must already stand inside the entry's table. Fields that are missing come out as zero
// or empty.
LayerEntry ReadEntry(const script::ReadLua& reader) {
    LayerEntry entry;
    reader.ReadString("Name", entry.name, "");
    reader.ReadString("Image", entry.image, "");
    reader.ReadInt("LayerID", entry.layerID, 0);
    reader.ReadInt("X", entry.x, 0);
    reader.ReadInt("Y", entry.y, 0);
    reader.ReadInt("Width", entry.width, 0);
    reader.ReadInt("Height", entry.height, 0);
    reader.ReadInt("ImageWidth", entry.imageWidth, 0);
    reader.ReadInt("ImageHeight", entry.imageHeight, 0);
    return entry;
}

// The share of the picture a layer shows along one side; a picture of unknown size is
// shown whole.
float TextureExtent(int32_t shown, int32_t whole) {
    return whole != 0 ? static_cast<float>(shown) / static_cast<float>(whole) : 1.0f;
}

}  // namespace

WVHAchievementDisplay::WVHAchievementDisplay() {
    // Without a renderer the shader stays null, and Render then draws revealing layers without
    // their outline.
    if (graphics::Graphics* renderer = graphics::Graphics::Instance()) m_OutlineShader = renderer->CloneShaderPackage(kOutlinePackage);
}

WVHAchievementDisplay::~WVHAchievementDisplay() {
    m_OutlineShader.reset();
    m_Layers.clear();
}

bool WVHAchievementDisplay::Init() {
    // Emptied before the file is opened, so a failed Init leaves no layers. Pointers obtained from
    // FindLayer or LayerAt end here too.
    m_Layers.clear();
    script::ReadLua reader;
    if (!reader.Open(kSceneFile)) return false;

    int32_t designWidth = kDesignWidth;
    int32_t designHeight = kDesignHeight;
    if (reader.BeginTable("Info")) {
        reader.ReadInt("Width", designWidth, kDesignWidth);
        reader.ReadInt("Height", designHeight, kDesignHeight);
        reader.EndTable();
    }
    const float dw = static_cast<float>(designWidth);
    const float dh = static_cast<float>(designHeight);

    // Narrow screens: the design keeps its height and is cut equally on both sides.
    const math::ScreenMetrics& screen = math::GetScreenMetrics();
    float widthScale = 1.0f;
    float offsetX = 0.0f;
    if (screen.width / screen.height <= kNarrowRatio) {
        const float scale = screen.height / dh;
        const float scaledWidth = dw * scale;
        offsetX = (scaledWidth - screen.width) * 0.5f;
        widthScale = screen.width / screen.height;
        LOG_COMMENT << "Scale: " << scale << " , ScaledW " << scaledWidth << " OffsetX " << offsetX << " GUtilWidth "
                    << screen.width << " GUtilHeight " << screen.height;
    }

    if (reader.BeginTable("Layers")) {
        const int32_t count = reader.GetTableCount();
        for (int32_t i = 0; i < count; ++i) {
            // Nothing was opened in this case, so there is no table to close.
            if (!reader.BeginTableIndex(i)) continue;
            const LayerEntry entry = ReadEntry(reader);
            // Closed as soon as the entry is copied, so that the skip for a failed picture below
            // cannot leave the reader inside this table.
            reader.EndTable();

            auto sprite = std::make_unique<ui::UISprite>();
            const bool loaded =
                sprite->SetImageUV(kImageFolder + entry.image, math::Vec2(0.0f, 0.0f), math::Vec2(1.0f, 1.0f), false);
            // One bad picture costs only its own layer; the rest of the scene still loads.
            if (!loaded || !sprite->GetImage()) {
                LOG_ERROR << "Failed to load part of scene: " << entry.image;
                continue;
            }
            // On screens wider than the narrow ratio the offset is 0 and the factor 1, so x = 683
            // in a design 1366 wide lands at 0.5.
            const math::Vec2 position((static_cast<float>(entry.x) - offsetX) / dw * widthScale,
                                      static_cast<float>(entry.y) / dh);
            const math::Vec2 size(static_cast<float>(entry.width) / dw * widthScale,
                                  static_cast<float>(entry.height) / dh);
            sprite->SetRect(position, size, 0.0f, kOpaqueWhite);
            // A layer 300 wide in a picture 512 wide shows the left 0.586 of it.
            sprite->SetUV(math::Vec2(0.0f, 0.0f), math::Vec2(TextureExtent(entry.width, entry.imageWidth),
                                                             TextureExtent(entry.height, entry.imageHeight)));
            sprite->Tick(0.0f);
            sprite->SetInsetEnabled(true);

            Layer layer;
            layer.sprite = std::move(sprite);
            // The sort key. std::sort is not stable, so layers sharing an id have no guaranteed
            // order; overlapping layers need different ids.
            layer.LayerID = entry.layerID;
            layer.name = entry.name;
            // Gives the timer its length, which the later Restart calls do not pass. It stands
            // still until the layer is revealing.
            layer.revealTimer.Start(kRevealSeconds);
            m_Layers.push_back(std::move(layer));
        }
        reader.EndTable();
    }

    // Higher ids lie further back and are drawn first.
    std::sort(m_Layers.begin(), m_Layers.end(), [](const Layer& a, const Layer& b) { return a.LayerID > b.LayerID; });
    return true;
}

void WVHAchievementDisplay::Tick(float dt) {
    for (Layer& layer : m_Layers) {
        // Hidden layers are not skipped: a reveal started on one runs on unseen.
        if (layer.revealing) layer.revealTimer.Tick(dt);
    }
}

float WVHAchievementDisplay::RevealAlpha(const Layer& layer) {
    // Once the time has run below zero the alpha is fixed at 1, which keeps the finished outline
    // fully shown.
    return layer.revealTimer.m_remaining < 0.0f ? 1.0f : layer.revealTimer.GetProgress();
}

// Draws by changing the sprite for one call and then putting it back. The stored rectangle must
// stay the unscaled layout, because the next draw and the hit test both start from it.
void WVHAchievementDisplay::DrawLayer(Layer& layer, const math::Vec2& offset, float scale, float alpha) {
    ui::UISprite& sprite = *layer.sprite;
    const math::Vec2 position = sprite.GetPosition();
    const math::Vec2 size = sprite.GetDrawSize();
    // With scale 0.5 and offset (0.25, 0.25), a layer at (0.4, 0.2) is drawn at (0.45, 0.35).
    sprite.SetPosition(position * scale + offset);
    sprite.SetDrawSize(size * scale);
    sprite.SetColor(WhiteWithAlpha(alpha));
    sprite.Draw();
    sprite.SetPosition(position);
    sprite.SetDrawSize(size);
    sprite.SetColor(kOpaqueWhite);
}

void WVHAchievementDisplay::Render(const math::Vec2& offset, float scale) {
    for (Layer& layer : m_Layers) {
        if (!layer.visible) continue;
        // The outline pass comes first so that the picture drawn below covers its middle. Both
        // passes use the same sprite and rectangle; only the shader and the alpha differ.
        if (layer.revealing && m_OutlineShader) {
            m_OutlineShader->Begin();
            m_OutlineShader->SetParameter("outline_size", kOutlineSize);
            m_OutlineShader->SetParameter("outline_color", kOutlineColor);
            m_OutlineShader->SetParameter("alpha_mul", kOutlineAlphaMul);
            DrawLayer(layer, offset, scale, RevealAlpha(layer));
            m_OutlineShader->End();
        }
        DrawLayer(layer, offset, scale, 1.0f);
    }
}

const WVHAchievementDisplay::Layer* WVHAchievementDisplay::LayerAt(const math::Vec2& position) const {
    // The vector runs back to front, so the search starts at its end. The position is compared
    // with the stored layout, without the offset and scale given to Render.
    for (auto it = m_Layers.rbegin(); it != m_Layers.rend(); ++it) {
        if (it->visible && it->sprite->HitTestRect(position, false, 0.0f)) return &*it;
    }
    return nullptr;
}

void WVHAchievementDisplay::OnMouseUp(const input::MouseButtonState&, const math::Vec2& position) {
    const Layer* layer = LayerAt(position);
    if (!layer) return;
    gameflow::GameState* state = gameflow::GameFlowManager::Instance().FindState(WVHAchievementState::kStateName);
    // The cast gives null both for a missing state and for one of another class, and the click is
    // then dropped.
    if (auto* room = dynamic_cast<WVHAchievementState*>(state)) room->ShowDetails(layer->name);
}

// The search follows the sorted order, so among layers of the same name the one furthest back is
// found.
WVHAchievementDisplay::Layer* WVHAchievementDisplay::FindLayerMutable(const std::string& name) {
    for (Layer& layer : m_Layers) {
        if (layer.name == name) return &layer;
    }
    return nullptr;
}

const WVHAchievementDisplay::Layer* WVHAchievementDisplay::FindLayer(const std::string& name) const {
    for (const Layer& layer : m_Layers) {
        if (layer.name == name) return &layer;
    }
    return nullptr;
}

void WVHAchievementDisplay::ShowLayer(const std::string& name) {
    if (Layer* layer = FindLayerMutable(name)) layer->visible = true;
}

void WVHAchievementDisplay::HideLayer(const std::string& name) {
    if (Layer* layer = FindLayerMutable(name)) layer->visible = false;
}

void WVHAchievementDisplay::StartReveal(const std::string& name) {
    if (Layer* layer = FindLayerMutable(name)) {
        layer->revealing = true;
        // Calling this again during or after a fade starts the fade over.
        layer->revealTimer.Restart();
    }
}

void WVHAchievementDisplay::ResetAll() {
    for (Layer& layer : m_Layers) {
        layer.revealing = false;
        // Rewound while not revealing, so the timers wait at their full length for the next
        // StartReveal.
        layer.revealTimer.Restart();
    }
}

}  // namespace wvh
