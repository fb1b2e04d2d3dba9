/*
 * Moves sprite records between a free list and an in-use list. Only the owning pointers move, so a
 * record keeps its address while an effect fills it in.
 */
#include "engine/anim/vfx/system/sprite_pool.h"

namespace vfx {

SpritePool::SpritePool(int32_t count, int32_t limit) : m_limit(limit) {
    for (int32_t i = 0; i < count; ++i) m_free.push_back(std::make_unique<PooledSprite>());
}

PooledSprite* SpritePool::Acquire() {
    std::unique_ptr<PooledSprite> record;
    if (m_free.empty()) {
        if (m_limit >= 1 && static_cast<int32_t>(m_inUse.size()) > m_limit) return nullptr;
        record = std::make_unique<PooledSprite>();
    } else {
        record = std::move(m_free.back());
        m_free.pop_back();
    }
    record->rotation = 0.0f;
    record->scale = 1.0f;
    record->passesLeft = 1;
    m_inUse.push_back(std::move(record));
    return m_inUse.back().get();
}

void SpritePool::Tick(float dt) {
    // Backwards, because erasing entry i shifts only entries already ticked.
    for (size_t i = m_inUse.size(); i-- > 0;) {
        PooledSprite& record = *m_inUse[i];
        // A false Tick uses up one pass; the record is freed when none is left.
        if (!record.sprite.Tick(dt)) --record.passesLeft;
        if (record.passesLeft < 1) {
            m_free.push_back(std::move(m_inUse[i]));
            m_inUse.erase(m_inUse.begin() + static_cast<std::ptrdiff_t>(i));
        }
    }
}

void SpritePool::ReleaseAll() {
    for (auto& record : m_inUse) m_free.push_back(std::move(record));
    m_inUse.clear();
    // Runs after the move, so records just freed lose their picture too.
    for (auto& record : m_free) record->sprite = ui::UISprite();
}

}  // namespace vfx
