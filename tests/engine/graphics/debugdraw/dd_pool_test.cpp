// A debug-shape pool makes its array at the first shape and keeps it, and holds at most its
// capacity.
#include "engine/graphics/debugdraw/dd_pool.h"

#include <gtest/gtest.h>

namespace {

struct Mark {
    int value = 0;
    void Render(dd::LineBatch&) const {}
};

TEST(DebugDrawPool, KeepsNoArrayUntilItsFirstShapeAndHoldsAtMostItsCapacity) {
    dd::Pool<Mark> pool(3);
    EXPECT_FALSE(pool.HasStorage());
    EXPECT_FALSE(pool.IsFull());
    pool.Clear();
    EXPECT_FALSE(pool.HasStorage());

    for (int i = 1; i <= 3; ++i) {
        ASSERT_FALSE(pool.IsFull()) << "shape " << i;
        Mark& mark = pool.Push();
        EXPECT_EQ(mark.value, 0);
        mark.value = i;
    }
    EXPECT_TRUE(pool.HasStorage());
    EXPECT_TRUE(pool.IsFull());

    // Cleared, the pool keeps its array for the next frame's shapes.
    pool.Clear();
    EXPECT_FALSE(pool.IsFull());
    EXPECT_TRUE(pool.HasStorage());
}

}  // namespace
