#include "wvh/objects/deco/wvh_deco_clip.h"

#include <utility>

#include "engine/core/math/screen_metrics.h"
#include "engine/graphics/graphics.h"
#include "engine/graphics/images/image.h"

namespace wvh {

namespace {

// A video image of the renderer as a clip. The image layer has no playback controls
// (pausing, looping, the first-frame wait): the image plays as its Tick advances it.
class RendererClip : public WVHDecoClip {
public:
    explicit RendererClip(std::unique_ptr<graphics::Image> image) : m_Image(std::move(image)) {}

    void SetPaused(bool) override {}
    bool WaitForFirstFrame(int32_t, int32_t) override { return true; }
    void SetLoop(bool) override {}
    void Tick() override { m_Image->Tick(); }
    void Bind(uint32_t stage) override {
        if (graphics::Graphics* renderer = graphics::Graphics::Instance()) renderer->SetTexture(stage, m_Image.get());
    }
    math::Vec2 GetNormalizedSize() const override {
        const math::ScreenMetrics& screen = math::GetScreenMetrics();
        return {static_cast<float>(m_Image->GetWidth()) * screen.invWidth,
                static_cast<float>(m_Image->GetHeight()) * screen.invHeight};
    }
    math::Vec2 GetUsedExtent() const override { return {1.0f, 1.0f}; }

private:
    std::unique_ptr<graphics::Image> m_Image;
};

std::unique_ptr<WVHDecoClip> MakeRendererClip(const std::string& name) {
    graphics::Graphics* renderer = graphics::Graphics::Instance();
    std::unique_ptr<graphics::Image> image(renderer ? renderer->CreateVideo(name) : nullptr);
    if (!image) return nullptr;
    return std::make_unique<RendererClip>(std::move(image));
}

WVHDecoClipMaker& InstalledMaker() {
    static WVHDecoClipMaker& maker = *new WVHDecoClipMaker();
    return maker;
}

}  // namespace

void SetDecoClipMaker(WVHDecoClipMaker maker) { InstalledMaker() = std::move(maker); }

std::unique_ptr<WVHDecoClip> MakeDecoClip(const std::string& name) {
    const WVHDecoClipMaker& maker = InstalledMaker();
    return maker ? maker(name) : MakeRendererClip(name);
}

}  // namespace wvh
