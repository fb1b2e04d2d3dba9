// The atlas cache's entries and their packing into pages.
#include "engine/graphics/atlas/atlas_cache.h"

#include <algorithm>

#include "engine/core/log/logger.h"
#include "engine/core/math/screen_metrics.h"
#include "engine/core/res/free_heap.h"
#include "engine/graphics/targets/image_cache.h"

namespace graphics {

AtlasCache::AtlasEntry::AtlasEntry(const std::string& name, DrawCallback draw, void* userData, void* owner,
                                   bool option, const Rectangle& rectangle)
    : m_name(name), m_draw(draw), m_userData(userData), m_owner(owner), m_option(option), m_rectangle(rectangle) {}

AtlasCache::AtlasEntry::~AtlasEntry() = default;

void AtlasCache::AtlasEntry::Bind(uint32_t stage) const {
    if (m_page && m_page->GetTarget()) m_page->GetTarget()->Bind(stage);
}

AtlasCache& AtlasCache::Instance() {
    static AtlasCache& cache = *new AtlasCache();
    return cache;
}

AtlasCache::AtlasCache() = default;

AtlasCache::~AtlasCache() {
    // Pages first: their trees point at entries.
    m_pages.clear();
}

AtlasCache::AtlasEntry* AtlasCache::AcquireEntry(const std::string& name, bool option) {
    AtlasEntry* entry = m_entries.Find(name);
    if (!entry) return nullptr;
    if (entry->m_option != option) {
        entry->m_option = option;
        m_dirty = true;
    }
    ++entry->m_refCount;
    return entry;
}

AtlasCache::AtlasEntry* AtlasCache::AddImage(std::unique_ptr<AtlasEntry> entry) {
    if (!entry || entry->m_name.empty()) return nullptr;
    // A second entry of a known name would be neither stored nor owned: the caller gets the
    // one the cache knows, as AcquireEntry would give it.
    if (AtlasEntry* present = m_entries.Find(entry->m_name)) {
        ++present->m_refCount;
        return present;
    }
    AtlasEntry* added = entry.get();
    ++added->m_refCount;
    m_entries.Add(added->m_name, entry.release());
    m_dirty = true;
    return added;
}

AtlasCache::AtlasEntry* AtlasCache::ReleaseImage(const std::string& name, bool markDirty) {
    if (markDirty) m_dirty = true;
    AtlasEntry* entry = m_entries.Find(name);
    if (!entry) return nullptr;
    if (--entry->m_refCount > 0) return entry;
    // The page trees may still name it until the next re-pack; they only look at it while
    // rendering, which follows a re-pack.
    m_entries.Erase(name);
    if (m_entries.Count() == 0 && !m_pages.empty()) {
        for (const std::unique_ptr<AtlasPage>& page : m_pages) page->ReleaseTarget(true);
        m_pages.clear();
        res::RequestFreeHeapRelease();
    }
    return nullptr;
}

void AtlasCache::Update() {
    if (!m_dirty) return;
    PrepareEntries();
    m_pages.clear();
    for (AtlasEntry* entry : SortedEntries()) SetupEntry(*entry);
    for (const std::unique_ptr<AtlasPage>& page : m_pages) page->Render();
    m_dirty = false;
}

void AtlasCache::ReleasePages() {
    for (const std::unique_ptr<AtlasPage>& page : m_pages) page->ReleaseTarget();
}

void AtlasCache::PrepareEntries() {
    // Sizes follow the logical screen the pictures are drawn on.
    const math::ScreenMetrics& screen = math::GetScreenMetrics();
    for (const auto& item : m_entries) {
        AtlasEntry& entry = *item.value;
        const AtlasEntry::Rectangle& r = entry.m_rectangle;
        entry.m_page = nullptr;
        entry.m_width = static_cast<int32_t>(screen.width * (r.right - r.left)) + kPadding;
        entry.m_height = static_cast<int32_t>(screen.height * (r.bottom - r.top)) + kPadding;
        entry.m_x = 0;
        entry.m_y = 0;
    }
}

std::vector<AtlasCache::AtlasEntry*> AtlasCache::SortedEntries() const {
    std::vector<AtlasEntry*> sorted;
    sorted.reserve(m_entries.Count());
    for (const auto& item : m_entries) sorted.push_back(item.value);
    std::stable_sort(sorted.begin(), sorted.end(), [](const AtlasEntry* a, const AtlasEntry* b) {
        return static_cast<int64_t>(a->m_width) * a->m_height > static_cast<int64_t>(b->m_width) * b->m_height;
    });
    return sorted;
}

void AtlasCache::SetupEntry(AtlasEntry& entry) {
    if (entry.m_width > kPageSize || entry.m_height > kPageSize) {
        LOG_ERROR << "Atlas cache entry is too big: " << entry.m_name;
        return;
    }
    for (const std::unique_ptr<AtlasPage>& page : m_pages) {
        if (page->Insert(entry)) {
            entry.m_page = page.get();
            return;
        }
    }
    // The new page belongs to the entry even when the pool had no target for it: the entry
    // then renders nothing and binds nothing.
    auto page = std::make_unique<AtlasPage>();
    if (!page->Renew()) LOG_ERROR << "Faled to create oages for atlas cache entry: " << entry.m_name;
    page->Insert(entry);
    entry.m_page = page.get();
    m_pages.push_back(std::move(page));
}

}  // namespace graphics
