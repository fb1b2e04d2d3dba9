#pragma once
// vfx::Fade: how one image of a rotating banner comes in. Every frame the banner binds the
// image's texture and calls Render with the progress of the change (0 to 1), its rectangle
// and the image's uv rectangle; the fade draws the image as one quad or as many pieces
// (slices, boxes) whose offsets, sizes, texture windows and alphas follow the progress.
//
// Fades are made by keyword through GetFactory (the 38 keywords of vfx_fade_kinds.cpp, case
// ignored); a banner whose fade name is "Random" or unknown asks CreateRandom.

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "engine/anim/vfx/fade/vfx_fade_quad.h"
#include "engine/core/containers/meta_factory.h"
#include "engine/core/math/vector.h"

namespace vfx {

class Fade;

// The keyword registry of the fades. It remembers the order keywords were first registered
// in, which CreateRandom draws from.
class FadeFactory : public num::MetaFactory2<Fade, int32_t, int32_t> {
public:
    // A keyword that exists keeps its creator unless replace is set.
    void Register(const std::string& keyword, Creator creator, bool replace = false);
    // The keywords in registration order.
    const std::vector<std::string>& GetKeywords() const { return m_keywords; }

private:
    std::vector<std::string> m_keywords;
};

class Fade {
public:
    // countAcross and countDown are the banner's own pair; pieces fades use them.
    Fade(int32_t countAcross, int32_t countDown) : m_countAcross(countAcross), m_countDown(countDown) {}
    virtual ~Fade() = default;

    // Draws the image at this progress over the rectangle (screen units).
    virtual void Render(float progress, const math::Vec2& position, const math::Vec2& size, const math::Vec2& uvMin,
                        const math::Vec2& uvMax) = 0;
    // Sets a quad, or a list of quads, for this progress.
    virtual void Apply(float progress, FadeQuad& quad);
    virtual void Apply(float progress, std::vector<FadeQuad>& quads);

    // The process's fade factory, filled with the 38 keywords on first use.
    static FadeFactory& GetFactory();
    // The creator of a registered keyword picked by rand() modulo the keyword count; null
    // when none is registered.
    static std::unique_ptr<Fade> CreateRandom(int32_t countAcross, int32_t countDown);
    // What a banner does with its entry's fade name: an empty name means "Random"; another
    // name is looked up, and "Random", an unknown name or a null result give a random fade.
    static std::unique_ptr<Fade> CreateByName(const std::string& name, int32_t countAcross, int32_t countDown);

    int32_t GetCountAcross() const { return m_countAcross; }
    int32_t GetCountDown() const { return m_countDown; }

protected:
    int32_t m_countAcross;
    int32_t m_countDown;
};

// A fade made of one quad: a fresh default quad, Apply, Draw.
class BaseFlatFade : public Fade {
public:
    using Fade::Apply;
    using Fade::Fade;
    void Render(float progress, const math::Vec2& position, const math::Vec2& size, const math::Vec2& uvMin,
                const math::Vec2& uvMax) override;
};

// A fade made of a list of quads built once in the constructor. Render copies them into
// a process-wide scratch list (room for kScratchQuads reserved at its first use), applies
// the progress to the copy and draws its quads in order.
class BaseQuadsFade : public Fade {
public:
    static constexpr size_t kScratchQuads = 900;

    using Fade::Apply;
    using Fade::Fade;
    void Render(float progress, const math::Vec2& position, const math::Vec2& size, const math::Vec2& uvMin,
                const math::Vec2& uvMax) override;

    const std::vector<FadeQuad>& GetQuads() const { return m_quads; }

protected:
    std::vector<FadeQuad> m_quads;
};

}  // namespace vfx
