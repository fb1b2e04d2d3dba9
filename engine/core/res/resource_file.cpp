/*
 * Carries a resource from its name to cached bytes, then leaves the run-time form to the derived
 * kind. Load sets the names and calls CacheResource, which reads the file and calls
 * InitializeResource; Reload repeats that step from the stored path. CacheFromMemory stops at
 * Cached.
 */
#include "engine/core/res/resource_file.h"

#include <cstring>
#include <memory>

#include "engine/core/log/logger.h"
#include "engine/core/names/name_hash.h"
#include "engine/core/res/frame_stamp.h"
#include "engine/core/strings/string_util.h"
#include "engine/core/vfs/vfs.h"

namespace res {

// "a.b.tga" and plain "tga" both give "tga"; a name ending in "." gives an empty string.
std::string ResourceExtension(const std::string& name) {
    const size_t dot = name.rfind('.');
    return dot == std::string::npos ? name : name.substr(dot + 1);
}

void KRLResourceFile::Reload(uint32_t) {
    Unload();
    CacheResource();
}

bool KRLResourceFile::CacheResource() {
    m_state = ResourceState::Loading;
    if (vfs::VFS::Instance().GetFile(m_path, m_file) && m_file.GetSize() > 0) {
        // Set before InitializeResource, which moves the state on to Ready or Failed; setting it
        // afterwards would overwrite that result.
        m_state = ResourceState::Cached;
        const bool ok = InitializeResource();
        StampLastUsed();
        return ok;
    }
    LOG_ERROR << "Unable to load surface " << m_name;
    m_state = ResourceState::Failed;
    return false;
}

void KRLResourceFile::GetMemoryUsage(uint32_t& total, uint32_t& compressed, uint32_t& fullColour,
                                     uint32_t& palettized) const {
    total = compressed = fullColour = palettized = 0;
}

bool KRLResourceFile::Load(const std::string& name) {
    m_name = (!name.empty() && name[0] == '/') ? name : util::ToLower(name);
    m_path = name;
    m_extension = util::ToLower(ResourceExtension(m_name));
    if (m_path.empty()) {
        LOG_WARNING << "Unable to find resource " << name;
        return false;
    }
    m_nameHash = names::NameHash(name, true);
    CacheResource();
    // The state decides, not CacheResource's answer.
    return m_state != ResourceState::Failed;
}

void KRLResourceFile::CacheFromMemory(const uint8_t* bytes, uint32_t length) {
    m_name = "FROM_MEMORY";
    m_path = "MEMORY";
    m_extension.clear();
    m_nameHash = 0;
    // The file layer's buffers carry one zero byte past the end.
    std::unique_ptr<uint8_t[]> copy(new uint8_t[size_t(length) + 1]);
    // With a length of 0, bytes may be null.
    if (length) std::memcpy(copy.get(), bytes, length);
    copy[length] = 0;
    m_file.Adopt(std::move(copy), length, "FROM_MEMORY");
    m_file.SetPosition(0);
    m_state = ResourceState::Cached;
}

void KRLResourceFile::StampLastUsed() { m_lastUsedFrame = GetFinishedSceneCount(); }

}  // namespace res
