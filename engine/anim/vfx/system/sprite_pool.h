#pragma once
// The sprites SPRITE effects leave behind. An effect takes a record, sets its picture and
// placement and is done; the system ticks the record's sprite until its animation has run
// the record's passes, then puts the record back on the free list with its picture still
// loaded, so the next effect of the same picture reuses it. Releasing every record (the
// system's Clear) lets the pictures go as well: the resources may be emptied after it.

#include <cstdint>
#include <memory>
#include <vector>

#include "engine/core/math/vector.h"
#include "engine/ui/sprite/ui_sprite.h"

namespace vfx {

struct PooledSprite {
    ui::UISprite sprite;
    math::Vec2 position{0.0f, 0.0f};  // screen units
    float rotation = 0.0f;            // degrees
    float scale = 1.0f;
    int32_t passesLeft = 1;  // animation cycles still to show
    bool flipped = false;
};

class SpritePool {
public:
    // `count` records wait on the free list from the start; a limit of -1 means none.
    SpritePool(int32_t count, int32_t limit);
    SpritePool(const SpritePool&) = delete;
    SpritePool& operator=(const SpritePool&) = delete;

    // The last free record, or a new one when none is free (null once a limit of 1 or more
    // is passed). It joins the in-use list with rotation 0, scale 1 and one pass left.
    PooledSprite* Acquire();
    // Ticks the in-use sprites from the last to the first; a record whose sprite finished
    // its last pass goes to the free list.
    void Tick(float dt);
    // Every in-use record goes to the free list, and every free record lets its picture go.
    void ReleaseAll();

    size_t GetInUseCount() const { return m_inUse.size(); }
    size_t GetFreeCount() const { return m_free.size(); }
    const PooledSprite* GetInUse(size_t i) const { return m_inUse[i].get(); }
    const PooledSprite* GetFree(size_t i) const { return m_free[i].get(); }

private:
    int32_t m_limit;
    std::vector<std::unique_ptr<PooledSprite>> m_inUse;
    std::vector<std::unique_ptr<PooledSprite>> m_free;
};

}  // namespace vfx
