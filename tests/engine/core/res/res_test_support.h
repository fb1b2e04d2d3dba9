#pragma once
// A resource kind for the resource-manager tests: it "builds" its run-time form by keeping
// the file's text, fails on a file that says "bad", reports its byte count as texture
// memory, and counts its live instances.

#include <memory>
#include <string>

#include "engine/core/res/res_man.h"

namespace restest {

class TextResource : public res::KRLResourceFile {
public:
    static inline int s_alive = 0;

    TextResource() { ++s_alive; }
    ~TextResource() override { --s_alive; }

    bool InitializeResource() override {
        const vfs::VFSFile& file = GetFile();
        m_text.assign(reinterpret_cast<const char*>(file.GetData()), file.GetSize());
        GetFile().Release();
        ++m_initCount;
        SetState(m_text == "bad" ? res::ResourceState::Failed : res::ResourceState::Ready);
        return m_text != "bad";
    }
    void Unload() override {
        m_text.clear();
        SetState(res::ResourceState::Unloaded);
    }
    void GetMemoryUsage(uint32_t& total, uint32_t& compressed, uint32_t& fullColour,
                        uint32_t& palettized) const override {
        compressed = palettized = 0;
        fullColour = uint32_t(m_text.size()) * 1024;  // a kilobyte per character
        total = fullColour;
    }
    uint32_t GetWidth() const override { return uint32_t(m_text.size()); }
    uint32_t GetHeight() const override { return 2; }

    const std::string& Text() const { return m_text; }
    int InitCount() const { return m_initCount; }

    static std::unique_ptr<res::KRLResourceFile> Create() { return std::make_unique<TextResource>(); }
    // The same kind counted as a texture.
    static std::unique_ptr<res::KRLResourceFile> CreateTexture() {
        auto resource = std::make_unique<TextResource>();
        resource->SetKind(res::ResourceKind::Texture);
        return resource;
    }

private:
    std::string m_text;
    int m_initCount = 0;
};

}  // namespace restest
