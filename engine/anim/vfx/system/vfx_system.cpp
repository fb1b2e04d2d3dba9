/*
 * Creates, schedules, updates and draws named effects. Play finds the row, lets the factory build
 * its kind and hands the result to Launch, which starts it into m_active or parks it in m_delayed.
 * Update moves parked effects over when their delay ends, and removes finished ones after calling
 * Release. Drawing walks m_active alone, once per layer pass, so a waiting effect is not shown.
 * The two lists own the effects; callers get bare pointers, which they check with IsDone.
 */
#include "engine/anim/vfx/system/vfx_system.h"

#include <algorithm>

#include "engine/anim/vfx/sets/number_fx.h"
#include "engine/anim/vfx/sets/part2d_sfx_set.h"
#include "engine/anim/vfx/system/sfx_kinds.h"
#include "engine/anim/vfx/system/sfx_type.h"
#include "engine/anim/vfx/sets/simple_text_sfx.h"
#include "engine/anim/vfx/system/vfx_system_data.h"
#include "engine/anim/vfx/system/video_source.h"

namespace vfx {

namespace {

constexpr const char* kNumberFile = "effects/score_number.lua";
constexpr int32_t kNumberEntries = 50;
constexpr int32_t kTextEntries = 50;
constexpr float kTextTime = 2.0f;
// In the order the default pass draws them.
constexpr const char* kTextFonts[3] = {"gamefont", "mediumfont", "smallfont"};

bool InBGPass(const SFXType& effect) { return effect.IsBGLayer(); }
bool InBackPass(const SFXType& effect) { return effect.IsBackLayer(); }
bool InUIPass(const SFXType& effect) { return effect.IsUILayer(); }
// Catches what the other passes do not claim, including effects without a row and rows with an
// unknown layer name. Custom layers are left to the caller.
bool InDefaultPass(const SFXType& effect) {
    return !effect.IsUILayer() && !effect.IsBGLayer() && !effect.IsCustomLayer() && !effect.IsBackLayer();
}

template <typename List>
auto FindIn(List& list, const SFXType* effect) {
    return std::find_if(list.begin(), list.end(), [effect](const auto& held) { return held.get() == effect; });
}

}  // namespace

VFXSystem& VFXSystem::Instance() {
    // Never deleted, so the destructor's Clear does not run for it at exit.
    static VFXSystem& system = *new VFXSystem();
    return system;
}

VFXSystem::VFXSystem() { Init(); }

VFXSystem::~VFXSystem() { Clear(); }

void VFXSystem::Init() {
    auto numbers = std::make_unique<NumberFXSet>(this);
    numbers->Load(kNumberFile, kNumberEntries);
    m_numbers = numbers.get();
    AddSet(std::move(numbers));

    // Made in this order; drawn and ticked as kTextFonts lists them.
    for (size_t i : {size_t(0), size_t(2), size_t(1)}) {
        m_texts[i] = std::make_unique<SimpleTextSFX>(this, kTextFonts[i], kTextTime, kTextEntries, true, true);
        m_texts[i]->SetRiseSpeed(m_texts[i]->GetRiseSpeed() * 2.0f);
    }

    auto particles = std::make_unique<Part2DSFXSet>(this);
    m_particles = particles.get();
    AddSet(std::move(particles));
}

void VFXSystem::Clear() {
    ++m_clearCount;
    m_sets.clear();
    // A finished effect is released before it goes; one deleted here gives back what it
    // borrowed too (a VIDEO effect's clip).
    for (auto& effect : m_active) effect->Release();
    m_active.clear();
    for (auto& texts : m_texts) texts.reset();
    // These are bare pointers to sets given to AddSet, so they are nulled, not deleted.
    m_numbers = nullptr;
    m_particles = nullptr;
    m_spritePool.ReleaseAll();
}

void VFXSystem::Reset() {
    Clear();
    Init();
}

// The order matters for new arrivals: pooled sprites and active effects advance before delayed
// effects start, so an effect started here, and a sprite it acquires, first advances in the next
// frame.
void VFXSystem::Update(float dt) {
    EffectMan::Update(dt);
    m_spritePool.Tick(dt);
    for (auto& texts : m_texts)
        if (texts) texts->Tick(dt);

    for (auto it = m_active.begin(); it != m_active.end(); ++it) {
        if ((*it)->IsDone()) {
            (*it)->Release();
            // The erase makes the iterator invalid, so the loop must end here. With A, B and C
            // active and B done, A has advanced, B goes, and C is next visited in the following
            // frame.
            m_active.erase(it);
            break;  // one finished effect per frame; those behind it wait
        }
        (*it)->Advance(dt);
    }

    // Backwards, so erasing entry i shifts only entries already counted down. When several delays
    // end in one frame, the effect queued last starts first.
    for (size_t i = m_delayed.size(); i-- > 0;) {
        if (!m_delayed[i]->TickDelay(dt)) continue;
        // Taken out before the erase, which would otherwise delete the effect.
        std::unique_ptr<SFXType> effect = std::move(m_delayed[i]);
        m_delayed.erase(m_delayed.begin() + static_cast<std::ptrdiff_t>(i));
        effect->Start();
        m_active.push_back(std::move(effect));
    }
}

void VFXSystem::Render(const math::Vec2& offset, float scale) {
    RenderLayer(offset, scale, kLayerBGAndBack);
    RenderDefault(offset, scale);
}

void VFXSystem::RenderEffects(const math::Vec2& offset, float scale, bool (*inPass)(const SFXType&)) {
    for (const auto& effect : m_active)
        if (inPass(*effect)) effect->Render(offset, scale);
}

void VFXSystem::RenderLayer(const math::Vec2& offset, float scale, int which) {
    if (which == kLayerBG || which == kLayerBGAndBack) RenderEffects(offset, scale, &InBGPass);
    if (which == kLayerBack || which == kLayerBGAndBack) RenderEffects(offset, scale, &InBackPass);
}

void VFXSystem::RenderDefault(const math::Vec2& offset, float scale) {
    RenderEffects(offset, scale, &InDefaultPass);
    // Texts ignore the caller's offset and scale and are drawn after the default effects.
    for (auto& texts : m_texts)
        if (texts) texts->Render(math::Vec2(0.0f, 0.0f), 1.0f);
}

void VFXSystem::RenderUI(const math::Vec2& offset, float scale) { RenderEffects(offset, scale, &InUIPass); }

// ---- Playing -------------------------------------------------------------------------------

SFXType* VFXSystem::Play(const std::string& name, float scale, const math::Vec2& position, float delay, bool flipped) {
    const VFXSystemInfo* info = VFXSystemData::Instance().Find(name);
    if (!info) return nullptr;
    // Must come before Create, since the effect takes its scale there.
    if (info->ignoreScale) scale = 1.0f;
    std::unique_ptr<SFXType> effect = VFXSystemFactory::Instance().Create(info->type.name, info, scale);
    if (!effect) return nullptr;
    return Launch(std::move(effect), position, delay, flipped);
}

// System, flip and position are set before Start because kinds read them there: the sprite kind
// takes its record from the system, and the particle kind emits at the position. A delay of 0 or
// less starts at once, so the -1 passed by PlayOneOf and PlayAll means now.
SFXType* VFXSystem::Launch(std::unique_ptr<SFXType> effect, const math::Vec2& position, float delay, bool flipped) {
    effect->SetSystem(this);
    effect->SetFlipped(flipped);
    effect->SetPosition(position, math::Vec2(0.0f, 0.0f));
    SFXType* played = effect.get();
    if (delay <= 0.0f) {
        effect->Start();
        m_active.push_back(std::move(effect));
    } else {
        effect->SetDelay(delay);
        m_delayed.push_back(std::move(effect));
    }
    // Still valid, as moving the unique_ptr leaves the effect itself where it is.
    return played;
}

SFXType* VFXSystem::Play(const std::string& name, const math::Vec2& position, float delay, bool flipped) {
    return Play(name, 1.0f, position, delay, flipped);
}

SFXType* VFXSystem::PlayOneOf(const names::IndexedNameList& names, float scale, const math::Vec2& position, bool flipped) {
    const names::IndexedName* picked = names.PickWeighted();
    return picked ? Play(picked->name.name, scale, position, -1.0f, flipped) : nullptr;
}

SFXType* VFXSystem::PlayOneOf(const names::IndexedNameList& names, const math::Vec2& position, bool flipped) {
    return PlayOneOf(names, 1.0f, position, flipped);
}

// Returns only the last name's effect: null if that name has no row, even when earlier ones play,
// and null for an empty list.
SFXType* VFXSystem::PlayAll(const names::HashedNameList& names, float scale, const math::Vec2& position, bool flipped) {
    SFXType* last = nullptr;
    for (const names::HashedName& name : names) last = Play(name.name, scale, position, -1.0f, flipped);
    return last;
}

SFXType* VFXSystem::PlayAll(const names::HashedNameList& names, const math::Vec2& position, bool flipped) {
    return PlayAll(names, 1.0f, position, flipped);
}

SFXType* VFXSystem::PlayOnActor(const std::string& name, bones::VAnimInstance* actor, float delay, bool flipped) {
    return PlayOnActor(name, 1.0f, actor, delay, flipped);
}

SFXType* VFXSystem::PlayOnActorAll(const names::HashedNameList& names, float scale, bones::VAnimInstance* actor, float delay,
                                   bool flipped) {
    SFXType* last = nullptr;
    for (const names::HashedName& name : names) last = PlayOnActor(name.name, scale, actor, delay, flipped);
    return last;
}

SFXType* VFXSystem::PlayOnActorAll(const names::HashedNameList& names, bones::VAnimInstance* actor, float delay,
                                   bool flipped) {
    return PlayOnActorAll(names, 1.0f, actor, delay, flipped);
}

// ---- Queries -------------------------------------------------------------------------------

bool VFXSystem::IsDone(const SFXType* effect) const {
    if (!effect) return true;
    auto active = FindIn(m_active, effect);
    if (active != m_active.end()) return (*active)->IsDone();
    // Held by neither list means already deleted, hence done; one still waiting is not done. Only
    // addresses are compared, so the pointer passed in is not followed.
    return FindIn(m_delayed, effect) == m_delayed.end();
}

// An active effect is only told to finish here; Update later releases and deletes it. One still
// waiting has not started, so it is deleted at once and the caller's pointer must not be followed
// again.
void VFXSystem::Stop(SFXType* effect) {
    if (!effect) return;
    auto active = FindIn(m_active, effect);
    if (active != m_active.end()) {
        (*active)->Finish();
        return;
    }
    auto delayed = FindIn(m_delayed, effect);
    if (delayed != m_delayed.end()) m_delayed.erase(delayed);
}

// Looks at started effects only: waiting ones do not count, while finished ones count until Update
// removes them.
bool VFXSystem::IsAnyPlaying(const names::HashedNameList& names) const {
    if (names.empty()) return false;
    for (const auto& effect : m_active)
        if (const VFXSystemInfo* info = effect->GetInfo(); info && names.Contains(info->name)) return true;
    return false;
}

bool VFXSystem::IsPlaying(const names::HashedName& name) const {
    if (name.IsEmpty()) return false;
    for (const auto& effect : m_active)
        if (const VFXSystemInfo* info = effect->GetInfo(); info && info->name == name) return true;
    return false;
}

// ---- Fonts and videos ----------------------------------------------------------------------

void VFXSystem::RefreshFonts() {
    for (auto& texts : m_texts)
        if (texts) texts->RefreshFont();
}

void VFXSystem::ClearTexts() {
    for (auto& texts : m_texts)
        if (texts) texts->Clear();
}

void VFXSystem::PreloadVideos() {
    static const names::HashedName kVideo("VIDEO");
    VFXSystemData& data = VFXSystemData::Instance();
    VideoSource* source = GetVideoSource();
    // Without an installed source there is nothing to preload into.
    if (!source) return;
    for (const auto& item : data.GetRecords())
        if (item.value && item.value->type == kVideo) source->PreloadVideo(item.value->file);
}

}  // namespace vfx
