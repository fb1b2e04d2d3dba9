/*
 * Plays a library character as a cutscene element, either as sprite layers or through a biped
 * instance of its own. SetCharacter finds the character, SetAnimation starts one of its
 * animations, and Tick steps it until OnAnimationFinished picks a successor or clears it, after
 * which Tick falls back to a random "Idle". m_character and m_currentAnim point into the shared
 * CutsceneCharacterData and are not owned. The layers, with their sprites, frame times and shown
 * values, live there too, so elements showing the same character work on the same layers.
 */
#include "engine/cutscene/character/cutscene_character.h"

#include <algorithm>

#include "engine/anim/bones/biped_instance.h"
#include "engine/core/math/random.h"
#include "engine/cutscene/character/char_data.h"
#include "engine/graphics/debugdraw/dd_manager.h"

namespace cutscene {

namespace {

constexpr uint32_t kCharWhite = 0xFFFFFFFFu;
constexpr uint32_t kCharDebugRed = 0xFFFF0000u;

// A layer can show either a plain image or a sprite instance; with neither there is nothing to
// draw or hit.
bool CharLayerHasPicture(const CharLayer& layer) {
    return layer.sprite.GetImage() != nullptr || layer.sprite.GetSpriteInstance() != nullptr;
}

}  // namespace

CutsceneCharacter::CutsceneCharacter(Cutscene* owner) : CutsceneElement(owner, kCharacter) {}

CutsceneCharacter::~CutsceneCharacter() = default;

void CutsceneCharacter::SetCharacter(const std::string& name) {
    m_biped.reset();
    // Clearing the animation makes the next Tick choose an "Idle" of the new character.
    m_currentAnim = nullptr;
    m_lipSync = false;
    m_character = CutsceneCharacterData::Instance().Find(name);
    if (m_character && m_character->biped) m_biped = std::make_unique<bones::BipedInstance>();
}

void CutsceneCharacter::SetAnimation(const std::string& name) {
    if (!m_character) return;
    CharAnim* anim = m_character->animations.Find(name);
    // An unknown name leaves the current animation running. This also covers the "none" that
    // RandomMember returns for an empty set, unless an animation has that name.
    if (!anim) return;
    m_currentAnim = anim;
    m_lipSync = false;
    if (m_biped && !anim->bipedAnims.empty()) {
        const int32_t last = static_cast<int32_t>(anim->bipedAnims.size()) - 1;
        const std::string& biped = anim->bipedAnims[static_cast<size_t>(math::Random::Instance().RangeInt(0, last))];
        // An animation already current on the instance goes on (loading sprites rewinds).
        if (m_biped->SetAnimation(biped, false)) m_biped->LoadSprites();
        return;
    }
    // Unlike a biped animation, a layered one starts over even when it is already current.
    for (const auto& layer : anim->layers) {
        layer->finished = false;
        layer->ShowFrame(0);
        if (layer->lipChooser) {
            layer->lipChooser->Init(layer->GetFrameCount());
            m_lipSync = true;
        }
    }
}

void CutsceneCharacter::Tick(float dt) {
    // The flag holds from the tick in which an animation ends until the next one, so GetAnimFrame
    // can report the end although a new animation may already be current.
    m_endedThisTick = false;
    if (!m_character) return;
    if (m_currentAnim) {
        if (m_biped && !m_currentAnim->bipedAnims.empty()) {
            TickBiped(dt);
        } else {
            TickLayers(dt);
        }
    }
    // Checked after the animation has been stepped, so one that ended without a successor is
    // replaced within the same tick.
    if (!m_currentAnim && m_character->HasNonEmptySet("Idle")) SetAnimation(m_character->RandomMember("Idle"));
}

void CutsceneCharacter::TickBiped(float dt) {
    if (!m_biped->Update(dt)) {
        m_currentFrame = 0;
        m_endedThisTick = true;
        OnAnimationFinished();
    } else {
        m_currentFrame = 1;
    }
}

void CutsceneCharacter::TickLayers(float dt) {
    // The size is the furthest right and bottom edge of the layers: offset 0.1 with width 0.3 and
    // offset 0.25 with width 0.2 give 0.45.
    m_size = math::Vec2(0.0f, 0.0f);
    for (const auto& layer : m_currentAnim->layers) {
        math::Vec2 drawn = layer->sprite.GetDrawSize();
        m_size.x = std::max(m_size.x, layer->offset.x + drawn.x);
        m_size.y = std::max(m_size.y, layer->offset.y + drawn.y);
    }
    // A layer's finished flag stays set while it wraps and plays on, so the animation ends once
    // each layer has run through at least once. An animation without layers ends on its first
    // tick.
    bool allFinished = true;
    for (const auto& layer : m_currentAnim->layers) {
        TickLipSync(*layer, dt);
        StepLayer(*layer, dt * m_speed);
        allFinished = allFinished && layer->finished;
    }
    if (allFinished) {
        m_currentFrame = 0;
        m_endedThisTick = true;
        // Called after the loop, because it can change m_currentAnim, whose layers the loop walks
        // over.
        OnAnimationFinished();
    } else {
        m_currentFrame = 1;
    }
}

bool CutsceneCharacter::TickLipSync(CharLayer& layer, float dt) {
    if (!layer.lipChooser) return false;
    int32_t frame = 0;
    if (m_talking) {
        frame = std::clamp(layer.lipChooser->Update(dt, VoiceLevelForLipSync()), 0, layer.GetFrameCount() - 1);
    } else {
        // While silent the mouth rests on frame 0, and the chooser is set up afresh so that the
        // next speech does not carry on from the last one.
        layer.lipChooser->Init(layer.GetFrameCount());
    }
    if (frame != layer.currentFrame) {
        // ShowFrame begins a new frame time. Without restoring the old one, a mouth that changes
        // often would not reach its frame length in StepLayer, and the animation could not end.
        const float shownFor = layer.frameTime;
        layer.ShowFrame(frame);
        layer.frameTime = shownFor;  // the mouth's frames share one running time
    }
    return true;
}

// Moves on by at most one frame a call, however large dt is. An empty layer counts as finished, or
// it would keep the whole animation from ending.
void CutsceneCharacter::StepLayer(CharLayer& layer, float dt) {
    if (layer.frames.empty()) {
        layer.finished = true;
        return;
    }
    layer.sprite.Tick(dt);
    layer.frameTime += dt;
    if (layer.frameTime < layer.FrameLength(layer.currentFrame)) return;
    // The frames of a mouth are shapes to choose from, not a sequence, so its layer finishes
    // without stepping to the next frame.
    if (layer.lipChooser) {
        layer.finished = true;
        return;
    }
    int32_t next = layer.currentFrame + 1;
    // After frame 2 of 3, next is 3: a wrapping layer goes back to 0, another one stays on frame
    // 2.
    if (next >= layer.GetFrameCount()) {
        layer.finished = true;
        next = layer.wrapAnim ? 0 : layer.GetFrameCount() - 1;
    }
    layer.ShowFrame(next);
}

void CutsceneCharacter::OnAnimationFinished() {
    if (!m_currentAnim) return;
    for (const AnimListener& listener : m_finishedListeners) listener(*m_currentAnim);
    // The names are copied because SetAnimation replaces m_currentAnim.
    const std::string current = m_currentAnim->name;
    const std::string next = m_currentAnim->nextAnim;
    // While talking, "NextAnim" comes first, then a random "Talk"; a character that talks only by
    // lip sync has no such set and repeats its animation so that the mouth goes on moving.
    if (m_talking) {
        if (!next.empty()) {
            SetAnimation(next);
        } else {
            SetAnimation(HasTalk() ? m_character->RandomMember("Talk") : current);
        }
    } else if (m_looping) {
        SetAnimation(current);  // even over a "NextAnim"
    } else if (!next.empty()) {
        SetAnimation(next);
    } else {
        // Leaves the choice of an "Idle" to the end of Tick.
        m_currentAnim = nullptr;
    }
}

void CutsceneCharacter::SetTalking(bool talking) {
    if (!m_character) return;
    // Talking takes the best means the character has: a "Talk" set, else the mouth of the current
    // animation, else looping. With a set, a new animation is started only when the state changes,
    // so repeated calls do not restart it.
    if (HasTalk()) {
        if (talking && !m_talking) SetAnimation(m_character->RandomMember("Talk"));
        if (!talking && m_talking) SetAnimation(m_character->RandomMember("Idle"));
        m_talking = talking;
    } else if (m_lipSync) {
        m_talking = talking;
    } else {
        SetLooping(talking);
    }
}

bool CutsceneCharacter::HasTalk() const { return m_character && m_character->HasNonEmptySet("Talk"); }

CharLayer* CutsceneCharacter::FindLayer(const std::string& layerId) const {
    if (layerId.empty() || !m_currentAnim) return nullptr;
    // Only the current animation is searched. A layer with the same id in another animation is a
    // separate object with its own shown value.
    for (const auto& layer : m_currentAnim->layers) {
        if (SameLayerId(layer->elementId, layerId)) return layer.get();
    }
    return nullptr;
}

void CutsceneCharacter::SetLayerValue(const std::string& layerId, int32_t value) {
    // Only the low byte is kept, so 256 is stored as 0 and hides the layer.
    if (CharLayer* layer = FindLayer(layerId)) layer->shown = static_cast<uint8_t>(value & 0xFF);
}

int32_t CutsceneCharacter::GetLayerValue(const std::string& layerId) const {
    const CharLayer* layer = FindLayer(layerId);
    return layer ? layer->shown : 0;
}

bool CutsceneCharacter::HitTest(const math::Vec2& point, const std::string* layerId, std::string* layerOut) {
    if (!m_currentAnim) return false;
    for (const auto& layer : m_currentAnim->layers) {
        // A layer without an id cannot be reported, so it is passed over even when any layer would
        // do. Sprites are tested where Render last placed them, by rectangle alone.
        if (layer->elementId.empty()) continue;
        if (layerId && !layerId->empty() && !SameLayerId(layer->elementId, *layerId)) continue;
        if (!CharLayerHasPicture(*layer)) continue;
        if (layer->sprite.HitTestRect(point, false, 0.0f)) {
            if (layerOut) *layerOut = layer->elementId;
            return true;
        }
    }
    return false;
}

bool CutsceneCharacter::DebugHit(const math::Vec2& point) {
    if (m_biped) return m_biped->PickBone(point, 0.0f) != nullptr;
    if (m_flip || !m_currentAnim) return false;
    for (const auto& layer : m_currentAnim->layers) {
        ui::UISprite& sprite = layer->sprite;
        // The cheap rectangle test comes first, so a hit mask is built only for a sprite that the
        // point may really touch, and then kept for later calls.
        if (!CharLayerHasPicture(*layer) || !sprite.HitTestRect(point, false, 0.0f)) continue;
        if (!sprite.GetHitMask()) sprite.BuildHitMask();
        if (!sprite.HitTest(point, false, 0.0f)) continue;
        dd::Manager::Instance().AddBox2D(sprite.GetPosition(), sprite.GetPosition() + sprite.GetDrawSize(),
                                         kCharDebugRed);
        return true;
    }
    return false;
}

void CutsceneCharacter::OnClick() {
    if (!m_currentAnim) return;
    for (const AnimListener& listener : m_clickedListeners) listener(*m_currentAnim);
    if (!m_currentAnim->onClickAnim.empty()) SetAnimation(m_currentAnim->onClickAnim);
}

void CutsceneCharacter::UnloadImages() {
    if (m_biped) m_biped->UnloadSprites();
    if (!m_currentAnim) return;
    for (const auto& layer : m_currentAnim->layers) layer->sprite.UnloadImage();
}

int32_t CutsceneCharacter::GetAnimFrameCount() const {
    if (!m_currentAnim) return 0;
    if (m_biped && !m_currentAnim->bipedAnims.empty()) return std::max(1, m_biped->GetFrameCount());
    return m_currentAnim->GetLength();
}

// Gives length - 1 only in the tick an animation ends, and at most length - 2 while it plays, so a
// frame with DelayAnimation waits for the true end and not for the last picture to appear. With
// length 4 that is 3 against at most 2. Without an animation the result is -1 and the count 0,
// which does not hold such a frame back.
int32_t CutsceneCharacter::GetAnimFrame() const {
    const int32_t length = GetAnimFrameCount();
    if (m_endedThisTick) return length - 1;
    if (!m_currentAnim) return -1;
    if (m_biped && !m_currentAnim->bipedAnims.empty()) return std::min(m_biped->GetFrame(), length - 2);
    int32_t furthest = 0;
    for (const auto& layer : m_currentAnim->layers) furthest = std::max(furthest, layer->currentFrame);
    return std::min(furthest, length - 2);
}

void CutsceneCharacter::Render(const math::Vec2& origin, float zoom) {
    if (!m_character || !m_currentAnim) return;
    const uint32_t colour = ui::ColorSetAlpha(kCharWhite, m_alpha);
    if (m_biped && !m_currentAnim->bipedAnims.empty()) {
        m_biped->SetPosition((m_position + m_currentAnim->basePos - origin) * zoom);
        m_biped->SetScale(zoom);
        m_biped->SetColor(colour);
        m_biped->Render(math::Vec2(0.0f, 0.0f));
        math::Vec2 min;
        math::Vec2 max;
        m_biped->GetAnimationBounds(min, max);
        m_size = max - min;
        return;
    }
    m_size = math::Vec2(0.0f, 0.0f);
    for (const auto& layer : m_currentAnim->layers) {
        ui::UISprite& sprite = layer->sprite;
        if (layer->shown == 0 || !CharLayerHasPicture(*layer)) continue;
        // Ascending texture coordinates first: the natural size is measured from them.
        const math::Vec2& uv1 = sprite.GetUV1();
        const math::Vec2& uv2 = sprite.GetUV2();
        // The corners are copied before SetUV because uv1 and uv2 are references. A mirrored draw
        // leaves (1, 0) and (0, 1) in the sprite, which become (0, 0) and (1, 1) again here.
        const math::Vec2 uvMin(std::min(uv1.x, uv2.x), std::min(uv1.y, uv2.y));
        const math::Vec2 uvMax(std::max(uv1.x, uv2.x), std::max(uv1.y, uv2.y));
        sprite.SetUV(uvMin, uvMax);
        math::Vec2 size(0.0f, 0.0f);
        sprite.GetSize(size, zoom * m_scale);
        sprite.SetDrawSize(size);
        sprite.SetColor(colour);
        math::Vec2 position = (m_position + m_character->pos + layer->offset - origin) * zoom;
        m_size.x = std::max(m_size.x, layer->offset.x + size.x);
        m_size.y = std::max(m_size.y, layer->offset.y + size.y);
        if (m_flip) {
            sprite.SetUV(math::Vec2(uvMax.x, uvMin.y), math::Vec2(uvMin.x, uvMax.y));
            // Mirrors the layer's place within the width gathered so far: at zoom 1, width 0.6,
            // offset 0.1 and layer width 0.2 give a mirrored offset of 0.3.
            position.x = zoom * (m_character->pos.x + m_position.x + m_size.x - (size.x + layer->offset.x + origin.x));
        }
        sprite.SetPosition(position);
        sprite.Draw();
    }
}

}  // namespace cutscene
