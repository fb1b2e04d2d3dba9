/*
 * Supplies the bookkeeping shared by render targets and the pool that lends them out. The base
 * target counts its uses, stamps and labels them, and gives neutral answers where a device class
 * has the real work to do. The pool owns its targets through two lists: Get moves a fitting one
 * from free to used or makes a new one, and Release moves it back. Only the owning pointer moves
 * between the lists, so the address a caller holds stays the same until the target is destroyed.
 */
#include "engine/graphics/targets/image_cache.h"

#include <algorithm>

#include "engine/core/log/logger.h"
#include "engine/core/strings/format.h"
#include "engine/core/time/clock.h"

namespace graphics {

namespace {

// The pool's own requests, as its label shows them.
const char* const kReserveFile = "image_cache";
const char* const kReserveFunction = "ImageCachePool::Reserve";
constexpr int32_t kReserveLine = 66;

}  // namespace

// ---------------------------------------------------------------------------------------
// ImageCache

ImageCache::ImageCache() = default;

void ImageCache::SetDepthStencil(bool on) {
    // Asking for the present state must not cost the texture and its contents.
    if (m_depthStencil == on) return;
    m_depthStencil = on;
    ReleaseSurface();
}

ImageCache::~ImageCache() = default;

bool ImageCache::BeginRender() {
    ++m_beginCount;
    return true;
}

void ImageCache::EndRender() {
    ++m_endCount;
    // The stamp is taken when drawing ends; GetStatus measures the age from it.
    m_lastUsed = util::Clock::Instance().GetTime();
}

bool ImageCache::CopyToMemory() { return false; }

bool ImageCache::RestoreBuffer() { return false; }

void ImageCache::FreeMemoryCopy() {}

void ImageCache::CopyFrom(ImageCache& other) {}

bool ImageCache::FromBackBuffer() { return false; }

std::unique_ptr<uint32_t[]> ImageCache::ReadPixels() { return nullptr; }

void ImageCache::Blur(const int32_t* weights, uint32_t windowWidth, uint32_t windowHeight, int32_t divisor) {}

void ImageCache::EditPixels(PixelEditor editor, void* userData) {}

math::Vec2 ImageCache::GetScaledUV(const math::Vec2& uv) const {
    // If a 256 x 256 target serves a 128 x 64 request, the extent is (0.5, 0.25) and the corner
    // (1, 1) maps to (0.5, 0.25).
    return math::Vec2(uv.x * m_uvExtent.x, uv.y * m_uvExtent.y);
}

// A 256 x 128 target at 32 bits counts as 131072 bytes. The figure comes from the stored size, so
// a target that has given its texture up still counts in full.
uint32_t ImageCache::GetMemoryUsage() const { return m_width * m_height * m_bitsPerPixel / 8; }

bool ImageCache::SaveToFile(const std::string& path, const std::string& extension) { return false; }

// The text is built once from the size held at this moment, so the label has to be set after
// Create has settled the size.
void ImageCache::SetLabel(const std::string& file, const std::string& function, int32_t line, bool reused) {
    m_label = util::Format("[%ix%ix%i] %s : %i (%s) %s", static_cast<int>(m_width), static_cast<int>(m_height),
                           static_cast<int>(m_bitsPerPixel), file.c_str(), static_cast<int>(line), function.c_str(),
                           reused ? "Reused" : "New");
}

std::string ImageCache::GetStatus() const {
    // A target that was never drawn into has the stamp 0, so its age shows as the whole clock
    // time.
    const float age = util::Clock::Instance().GetTime() - m_lastUsed;
    return util::Format("%s : Locks[%i/%i], Last Used %f secs ago", m_label.c_str(), static_cast<int>(m_beginCount),
                        static_cast<int>(m_endCount), static_cast<double>(age));
}

// ---------------------------------------------------------------------------------------
// ImageCachePool

ImageCachePool::ImageCachePool() = default;

ImageCachePool::~ImageCachePool() { DestroyAll(); }

res::PoolStats ImageCachePool::Stats() const {
    res::PoolStats stats;
    stats.used = static_cast<uint32_t>(m_used.size());
    stats.free = static_cast<uint32_t>(m_free.size());
    for (const auto& target : m_used) stats.usedBytes += target->GetMemoryUsage();
    for (const auto& target : m_free) stats.freeBytes += target->GetMemoryUsage();
    return stats;
}

// The begin and end counts and the time of last use are not reset here, so GetStatus reports them
// across successive users.
ImageCache* ImageCachePool::Reuse(ImageCache& target, const std::string& file, const std::string& function,
                                  int32_t line, const math::Vec2& uvExtent) {
    target.SetContentsValid(false);
    target.SetUVExtent(uvExtent);
    target.Clear(0);
    target.SetLabel(file, function, line, true);
    return &target;
}

// Erasing removes the empty slot left by the move and keeps the order of the rest. Later indices
// shift down by one, so an index found before this call must not be used after it.
ImageCache* ImageCachePool::TakeFree(size_t index) {
    m_used.push_back(std::move(m_free[index]));
    m_free.erase(m_free.begin() + static_cast<std::ptrdiff_t>(index));
    return m_used.back().get();
}

ImageCache* ImageCachePool::Get(uint32_t width, uint32_t height, uint32_t bitsPerPixel, const std::string& file,
                                const std::string& function, int32_t line) {
    // The smallest free target that holds the request; the earliest of equal areas.
    size_t best = m_free.size();
    uint64_t bestArea = 0;
    for (size_t i = 0; i < m_free.size(); ++i) {
        ImageCache& candidate = *m_free[i];
        // Depth has to match exactly: a 32-bit target never serves a 16-bit request, however large
        // it is.
        if (candidate.GetBitsPerPixel() != bitsPerPixel) continue;
        // An exact fit ends the search at once, even when a larger candidate was noted before. Its
        // extent goes back to 1 x 1 because an earlier, smaller request may have reduced it.
        if (candidate.GetWidth() == width && candidate.GetHeight() == height) {
            Reuse(candidate, file, function, line, math::Vec2(1.0f, 1.0f));
            return TakeFree(i);
        }
        if (candidate.GetWidth() >= width && candidate.GetHeight() >= height) {
            const uint64_t area = uint64_t(candidate.GetWidth()) * candidate.GetHeight();
            // An index equal to the list's size means that nothing has been found yet. For a 200 x
            // 100 request with free targets of 512 x 512 and 256 x 256, the second replaces the
            // first, as 65536 is less than 262144.
            if (best == m_free.size() || area < bestArea) {
                best = i;
                bestArea = area;
            }
        }
    }
    if (best != m_free.size()) {
        ImageCache* target = TakeFree(best);
        // The extent uses the size of the target found: 200 x 100 in 256 x 256 gives (0.78125,
        // 0.390625). Callers must scale their texture coordinates by it, or they sample outside
        // their part.
        const math::Vec2 extent(static_cast<float>(width) / static_cast<float>(target->GetWidth()),
                                static_cast<float>(height) / static_cast<float>(target->GetHeight()));
        return Reuse(*target, file, function, line, extent);
    }

    std::unique_ptr<ImageCache> made = MakeTarget(width, height, bitsPerPixel, file, function, line);
    if (!made) {
        // The status is logged before the textures go, so it shows the lists as they were when
        // creation failed.
        PrintStatus();
        // Room for the new one: the free targets give their textures up.
        for (const auto& target : m_free) {
            // These targets stay in the free list and can still be handed out later. Used targets
            // are left alone because their callers still rely on the contents.
            target->FreeMemoryCopy();
            target->ReleaseSurface();
        }
        made = MakeTarget(width, height, bitsPerPixel, file, function, line);
        if (!made) {
            LOG_ERROR << "Unable to create cache even after flushing old memory buffers...";
            return nullptr;
        }
    }
    made->SetLabel(file, function, line, false);
    m_used.push_back(std::move(made));
    // The peak needs updating only here: reuse and release move a target between the lists without
    // changing their total, and destruction lowers it.
    m_peak = std::max(m_peak, static_cast<uint32_t>(m_used.size() + m_free.size()));
    return m_used.back().get();
}

std::unique_ptr<ImageCache> ImageCachePool::MakeTarget(uint32_t width, uint32_t height, uint32_t bitsPerPixel,
                                                       const std::string& file, const std::string& function,
                                                       int32_t line) {
    std::unique_ptr<ImageCache> target = NewCache(width, height, bitsPerPixel, file, function, line);
    // On either failure the unique_ptr destroys the half-made target, so it never enters a list.
    if (!target || !target->Create(width, height, bitsPerPixel)) return nullptr;
    return target;
}

void ImageCachePool::Reserve(uint32_t count, uint32_t width, uint32_t height, uint32_t bitsPerPixel) {
    // The targets are held until the loop ends; released one by one, the same target would satisfy
    // every Get. Fitting targets already free are taken first, so with two of them and a count of
    // 3 only one is made. Failed requests are skipped.
    std::vector<ImageCache*> taken;
    for (uint32_t i = 0; i < count; ++i) {
        ImageCache* target = Get(width, height, bitsPerPixel, kReserveFile, kReserveFunction, kReserveLine);
        if (target) taken.push_back(target);
    }
    for (ImageCache* target : taken) Release(target, false);
}

void ImageCachePool::Release(ImageCache* target, bool releaseSurface) {
    if (!target) return;
    // The search compares addresses and does not touch the target before it is known to be in use.
    auto found = std::find_if(m_used.begin(), m_used.end(),
                              [target](const std::unique_ptr<ImageCache>& used) { return used.get() == target; });
    if (found == m_used.end()) {
        // Given back twice, or never handed out: keeping it again would destroy it twice.
        LOG_ERROR << "Ignoring the release of a render target the pool has not handed out";
        return;
    }
    target->FreeMemoryCopy();
    if (releaseSurface) target->ReleaseSurface();
    // The owner moves to the free list before its old slot is erased; erasing first would destroy
    // the target.
    m_free.push_back(std::move(*found));
    m_used.erase(found);
}

void ImageCachePool::Destroy(ImageCache* target) {
    if (!target) return;
    auto found = std::find_if(m_used.begin(), m_used.end(),
                              [target](const std::unique_ptr<ImageCache>& used) { return used.get() == target; });
    if (found == m_used.end()) {
        LOG_ERROR << "Ignoring the destruction of a render target the pool has not handed out";
        return;
    }
    // Erasing the owning pointer deletes the target, so the caller's pointer is dead from here on,
    // unlike after Release.
    m_used.erase(found);
}

void ImageCachePool::FlushFree() { m_free.clear(); }

// Pointers that callers still hold from Get become invalid here.
void ImageCachePool::DestroyAll() {
    m_used.clear();
    m_free.clear();
}

// The targets keep their places in the lists, so pointers handed out stay valid although the
// contents are lost.
void ImageCachePool::ReleaseSurfaces() {
    for (const auto& target : m_used) target->ReleaseSurface();
    for (const auto& target : m_free) target->ReleaseSurface();
}

void ImageCachePool::PrintStatus() const {
    LOG_ERROR << "Render Cache status";
    LOG_ERROR << "Used : " << m_used.size();
    LOG_ERROR << "Free : " << m_free.size();
    LOG_ERROR << "Peak : " << m_peak;
    LOG_ERROR << "Used Render targets: ";
    for (size_t i = 0; i < m_used.size(); ++i) LOG_ERROR << "Target #" << i << " : " << m_used[i]->GetStatus();
    LOG_ERROR << "Free Render targets: ";
    for (size_t i = 0; i < m_free.size(); ++i) LOG_ERROR << "Target #" << i << " : " << m_free[i]->GetStatus();
}

}  // namespace graphics
