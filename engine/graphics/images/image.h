#pragma once
// Image: the handle through which everything that draws a picture refers to a texture: a
// named pointer to a surface resource (surface.h) with the picture's size. An image holds
// one reference on the surface Load attached; the resource manager may unload surfaces
// that nothing references (a later Bind loads them again).
//
// The renderer makes images: LoadImageFromFile by file name, CreateImageFromMemory from
// file bytes, CreateDynamicImage for pictures written at run time (dynamic_image.h); the
// caller owns what it gets. Images are bound through Graphics::SetTexture.
//
// Loaded on the main thread or the loading worker, bound on the main thread.

#include <cstdint>
#include <memory>
#include <string>

namespace graphics {

class Surface;

class Image {
public:
    Image();
    // Drops the reference on the surface while the resource manager exists.
    virtual ~Image();
    Image(const Image&) = delete;
    Image& operator=(const Image&) = delete;

    // Attaches the surface of that resource name: the one the resource manager holds, or
    // one it loads now (it picks the creator by the extension). The previous surface's
    // reference is dropped first. True when a surface was attached; otherwise the image
    // has none and keeps its old size (the manager has logged why).
    virtual bool Load(const std::string& name);
    // Stores the pointer; reference counts are not touched.
    virtual void SetSurface(Surface* surface);
    // Once per tick from sprites; a plain image does nothing and answers true (videos
    // advance here).
    virtual bool Tick();
    // Binds the surface's texture to the stage when there is a surface; true.
    virtual bool Bind(uint32_t stage);
    virtual Surface* GetSurface();

    // Takes a surface that belongs to this image alone (made from memory): it is attached
    // without a reference, the image takes its size, and it is destroyed with the image.
    void AdoptSurface(std::unique_ptr<Surface> surface);

    const std::string& GetName() const { return m_name; }
    // Picture size in pixels: 256 x 256 until Load attaches a surface.
    uint32_t GetWidth() const { return m_width; }
    uint32_t GetHeight() const { return m_height; }

protected:
    // Drops the attached surface: its reference, or the surface itself when it is ours.
    void DetachSurface();

    std::string m_name;
    uint32_t m_width = 256;
    uint32_t m_height = 256;
    Surface* m_surface = nullptr;

private:
    // The resource manager's generation when the surface was attached.
    uint32_t m_generation = 0;
    std::unique_ptr<Surface> m_ownSurface;
};

}  // namespace graphics
