/*
 * Finds a fade by keyword or at random and runs it for one frame. Both Render methods hand Apply a
 * throwaway copy, a default quad or a refilled list, and then draw it, so a fade computes each
 * frame from its resting state and progress alone. The list is shared by the whole process, so two
 * pieces fades must not render at the same time.
 */
#include "engine/anim/vfx/fade/vfx_fade.h"

#include <cstdlib>

#include "engine/anim/vfx/fade/vfx_fade_kinds.h"

namespace vfx {

void FadeFactory::Register(const std::string& keyword, Creator creator, bool replace) {
    // Asked before the base class stores the creator; afterwards the keyword would already count
    // as registered and never reach the list.
    if (!IsRegistered(keyword)) m_keywords.push_back(keyword);
    num::MetaFactory2<Fade, int32_t, int32_t>::Register(keyword, creator, replace);
}

// Both overloads default to nothing, so a fade overrides just the form its Render calls.
void Fade::Apply(float, FadeQuad&) {}

void Fade::Apply(float, std::vector<FadeQuad>&) {}

FadeFactory& Fade::GetFactory() {
    // Never deleted, so it stays usable while other statics are destroyed.
    static FadeFactory& factory = *new FadeFactory();
    static const bool filled = [] {
        RegisterFadeKinds(factory);
        return true;
    }();
    (void)filled;
    return factory;
}

std::unique_ptr<Fade> Fade::CreateRandom(int32_t countAcross, int32_t countDown) {
    const FadeFactory& factory = GetFactory();
    const std::vector<std::string>& keywords = factory.GetKeywords();
    // Also keeps the modulo below from dividing by zero.
    if (keywords.empty()) return nullptr;
    const size_t pick = static_cast<size_t>(std::rand()) % keywords.size();
    return factory.Create(keywords[pick], countAcross, countDown);
}

std::unique_ptr<Fade> Fade::CreateByName(const std::string& name, int32_t countAcross, int32_t countDown) {
    const std::string wanted = name.empty() ? std::string("Random") : name;
    std::unique_ptr<Fade> fade;
    if (wanted != "Random") fade = GetFactory().Create(wanted, countAcross, countDown);
    if (!fade) fade = CreateRandom(countAcross, countDown);
    return fade;
}

void BaseFlatFade::Render(float progress, const math::Vec2& position, const math::Vec2& size, const math::Vec2& uvMin,
                          const math::Vec2& uvMax) {
    FadeQuad quad;
    Apply(progress, quad);
    quad.Draw(position, size, uvMin, uvMax);
}

namespace {

std::vector<FadeQuad>& ScratchQuads() {
    static std::vector<FadeQuad> scratch = [] {
        std::vector<FadeQuad> made;
        made.reserve(BaseQuadsFade::kScratchQuads);
        return made;
    }();
    return scratch;
}

}  // namespace

void BaseQuadsFade::Render(float progress, const math::Vec2& position, const math::Vec2& size, const math::Vec2& uvMin,
                           const math::Vec2& uvMax) {
    std::vector<FadeQuad>& scratch = ScratchQuads();
    scratch.assign(m_quads.begin(), m_quads.end());
    Apply(progress, scratch);
    for (const FadeQuad& quad : scratch) quad.Draw(position, size, uvMin, uvMax);
}

}  // namespace vfx
