#include "wvh/objects/deco/wvh_deco_clip.h"

#include <algorithm>
#include <utility>

#include "engine/graphics/graphics.h"
#include "engine/graphics/images/image.h"
#include "engine/graphics/video/theora_stream.h"

namespace wvh {

namespace {

// A video stream of the renderer as a clip.
class RendererClip : public WVHDecoClip {
public:
    explicit RendererClip(std::unique_ptr<graphics::TheoraStream> stream) : m_Stream(std::move(stream)) {}

    void SetPaused(bool paused) override { m_Stream->SetPaused(paused); }
    // The stream takes the pause first and the count second.
    bool WaitForFirstFrame(int32_t polls, int32_t millis) override {
        return m_Stream->WaitForFirstFrame(static_cast<uint32_t>(std::max(millis, 0)),
                                           static_cast<uint32_t>(std::max(polls, 0)));
    }
    void SetLoop(bool on) override { m_Stream->SetLoop(on); }
    void Tick() override { m_Stream->Tick(); }
    void Bind(uint32_t stage) override {
        if (graphics::Graphics* renderer = graphics::Graphics::Instance()) renderer->SetTexture(stage, m_Stream.get());
    }
    math::Vec2 GetNormalizedSize() const override {
        math::Vec2 size;
        m_Stream->GetScreenSize(size);
        return size;
    }
    math::Vec2 GetUsedExtent() const override { return m_Stream->GetUVScale(); }

private:
    std::unique_ptr<graphics::TheoraStream> m_Stream;
};

std::unique_ptr<WVHDecoClip> MakeRendererClip(const std::string& name) {
    graphics::Graphics* renderer = graphics::Graphics::Instance();
    std::unique_ptr<graphics::Image> image(renderer ? renderer->CreateVideo(name) : nullptr);
    // Any other image is no clip; nor is a stream whose clip did not open (and is not
    // waiting for the device): the decoration leaves the visual out.
    auto* stream = dynamic_cast<graphics::TheoraStream*>(image.get());
    if (!stream || (!stream->HasClip() && !stream->IsPending())) return nullptr;
    image.release();
    return std::make_unique<RendererClip>(std::unique_ptr<graphics::TheoraStream>(stream));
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
