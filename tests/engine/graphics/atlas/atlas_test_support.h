#pragma once
// What the atlas tests share: entries that count their own destruction, and a fixture whose
// process renderer (with its pool of real render targets) serves the pages.

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "engine/graphics/atlas/atlas_cache.h"
#include "tests/engine/graphics/atlas/atlas_fill.h"
#include "tests/engine/graphics/targets/instance_renderer.h"

namespace atlastest {

// An entry that adds one to a counter when destroyed.
class CountedEntry : public graphics::AtlasCache::AtlasEntry {
public:
    CountedEntry(const std::string& name, const Rectangle& rectangle, int* destroyed, DrawCallback draw = nullptr,
                 void* userData = nullptr, bool option = false)
        : AtlasEntry(name, draw, userData, nullptr, option, rectangle), m_destroyed(destroyed) {}
    ~CountedEntry() override {
        if (m_destroyed) ++*m_destroyed;
    }

private:
    int* m_destroyed;
};

class AtlasTest : public dx9test::InstanceRendererTest {
protected:
    void SetUp() override {
        InstanceRendererTest::SetUp();
        m_cache = std::make_unique<graphics::AtlasCache>();
    }
    // The pages go back to the pool before the renderer goes.
    void TearDown() override {
        m_cache.reset();
        InstanceRendererTest::TearDown();
    }

    graphics::AtlasCache& Cache() { return *m_cache; }
    // Adds an entry of that many screen pixels (before the padding) to the test's cache.
    graphics::AtlasCache::AtlasEntry* Add(const std::string& name, float width, float height, FillRecord* fill = nullptr) {
        return m_cache->AddImage(std::make_unique<CountedEntry>(name, PixelRect(width, height), &m_destroyed,
                                                                fill ? &FillEntry : nullptr, fill));
    }

    int m_destroyed = 0;
    std::unique_ptr<graphics::AtlasCache> m_cache;
};

}  // namespace atlastest
