/*
 * Drives a surface through its load states, leaving the texture itself to the device class, and
 * holds the mipmap switch shared by all threads. InitializeResource moves it towards Ready, and
 * Unload takes it back to Unloaded.
 */
#include "engine/graphics/images/surface.h"

#include <atomic>

#include "engine/core/log/logger.h"

namespace graphics {

namespace {

std::atomic<bool> g_mipmapSwitch{false};

}  // namespace

void SetMipmapSwitch(bool on) { g_mipmapSwitch = on; }

bool GetMipmapSwitch() { return g_mipmapSwitch; }

Surface::Surface() { SetKind(res::ResourceKind::Texture); }

Surface::~Surface() = default;

bool Surface::InitializeResource() {
    switch (GetState()) {
        case res::ResourceState::Unloaded:
            CacheResource();
            break;
        case res::ResourceState::Cached:
            if (GetFile().GetSize() == 0) return CacheResource();
            InitTexture();
            // Must follow InitTexture, which builds the texture from these bytes.
            GetFile().Release();
            break;
        default:
            LOG_WARNING << "Surface " << GetName() << " not yet loaded!";
            break;
    }
    // Success is read from the state, so InitTexture's own return value plays no part.
    return GetState() == res::ResourceState::Ready;
}

void Surface::Unload() {
    if (m_resident) return;
    m_sourceSize = 0;
    GetFile().Release();
    SetState(res::ResourceState::Unloaded);
}

AlphaMask* Surface::GetAlphaMaskSized(uint32_t /*width*/, uint32_t /*height*/) { return GetAlphaMask(); }

bool Surface::SaveToFile(const std::string& /*path*/, const std::string& /*extension*/) {
    LOG_ERROR << "Save texture functionality not yet implemented on this platform";
    return false;
}

}  // namespace graphics
