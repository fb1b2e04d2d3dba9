/*
 * Ties an image to a surface in one of two ways: Load shares one from the resource manager and
 * counts a reference, while AdoptSurface owns one outright. DetachSurface undoes either and runs
 * before each new attachment and on destruction.
 */
#include "engine/graphics/images/image.h"

#include "engine/core/res/res_man.h"
#include "engine/graphics/images/surface.h"

namespace graphics {

Image::Image() = default;

Image::~Image() { DetachSurface(); }

void Image::DetachSurface() {
    if (m_ownSurface) {
        // An owned surface never had a reference added, so it is destroyed rather than released.
        m_ownSurface.reset();
    } else if (m_surface && res::ResMan::IsAlive() && m_generation == res::ResMan::GetGeneration()) {
        // (A surface from before the manager's last DeleteAll is gone already.)
        m_surface->RemoveReference();
    }
    m_surface = nullptr;
}

bool Image::Load(const std::string& name) {
    DetachSurface();
    m_name = name;
    res::ResMan& manager = res::ResMan::Instance();
    res::KRLResourceFile* resource = manager.FindResource(name);
    if (!resource) resource = manager.LoadResource(name);
    // Gives null both for a failed load and for a resource that is not a surface.
    Surface* surface = dynamic_cast<Surface*>(resource);
    if (!surface) return false;
    m_surface = surface;
    // Lets DetachSurface spot a stale pointer: attached at generation 3 and detached at 4, it is
    // only cleared, not dereferenced.
    m_generation = res::ResMan::GetGeneration();
    m_surface->AddReference();
    m_width = surface->GetWidth();
    m_height = surface->GetHeight();
    return true;
}

void Image::SetSurface(Surface* surface) {
    m_surface = surface;
    m_generation = res::ResMan::GetGeneration();
}

bool Image::Tick() { return true; }

bool Image::Bind(uint32_t stage) {
    if (m_surface) m_surface->Bind(stage);
    return true;
}

Surface* Image::GetSurface() { return m_surface; }

void Image::AdoptSurface(std::unique_ptr<Surface> surface) {
    DetachSurface();
    m_ownSurface = std::move(surface);
    SetSurface(m_ownSurface.get());
    if (m_ownSurface) {
        m_width = m_ownSurface->GetWidth();
        m_height = m_ownSurface->GetHeight();
    }
}

}  // namespace graphics
