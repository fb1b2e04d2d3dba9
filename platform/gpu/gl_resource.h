#pragma once
// Every GL object a device hands out registers with it. When the device goes first it
// frees their GL objects and detaches them, so the caller's handles stay safe to use and
// to destroy: they simply stop working. When a resource goes first the device forgets any
// binding of it.

namespace gpu {

class GLDevice;

class DeviceResource {
public:
    explicit DeviceResource(GLDevice& device);
    virtual ~DeviceResource();
    DeviceResource(const DeviceResource&) = delete;
    DeviceResource& operator=(const DeviceResource&) = delete;

    // Called by the device that is being destroyed.
    void DetachFromDevice();
    bool IsAttached() const { return m_device != nullptr; }
    bool BelongsTo(const GLDevice* device) const { return m_device != nullptr && m_device == device; }

protected:
    // Frees the GL objects; the context is current.
    virtual void ReleaseGL() = 0;
    // Derived destructors call this first, while their members still exist.
    void Retire();

    GLDevice* m_device;
};

}  // namespace gpu
