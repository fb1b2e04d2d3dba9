// Registration of resources with the device that made them.
#include "platform/gpu/gl_resource.h"

#include "platform/gpu/gl_device.h"

namespace gpu {

DeviceResource::DeviceResource(GLDevice& device) : m_device(&device) { device.Register(this); }

DeviceResource::~DeviceResource() {
    if (m_device) {
        m_device->Unregister(this);
    }
}

void DeviceResource::DetachFromDevice() {
    ReleaseGL();
    m_device = nullptr;
}

void DeviceResource::Retire() {
    if (m_device) {
        ReleaseGL();
        m_device->Unregister(this);
        m_device = nullptr;
    }
}

}  // namespace gpu
