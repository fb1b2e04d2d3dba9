// Made<T>, the owning pointer of the factory's products: a product made with
// std::make_unique is deleted exactly once, as the class it was made as, whichever way it
// leaves: dropped, replaced, handed into a std::unique_ptr of its class or of a base.

#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <utility>

#include "wvh/data/wvh_made.h"

namespace {

struct Counts {
    int made = 0;
    int deleted = 0;
};

class Product {
public:
    virtual ~Product() = default;
};

// Made as this class, handed out as a Product.
class CountingProduct : public Product {
public:
    explicit CountingProduct(Counts* counts) : m_Counts(counts) { ++m_Counts->made; }
    ~CountingProduct() override { ++m_Counts->deleted; }

private:
    Counts* m_Counts;
};

// A creation operation as a game overrides it.
wvh::Made<Product> MakeProduct(Counts* counts) { return std::make_unique<CountingProduct>(counts); }

TEST(MadeTest, AProductIsDeletedOnceWhicheverWayItLeaves) {
    struct Case {
        const char* way;
        std::function<void(Counts*)> run;
        int made;
    };
    const Case cases[] = {
        {"dropped", [](Counts* counts) { wvh::Made<Product> product = MakeProduct(counts); }, 1},
        {"reset to null",
         [](Counts* counts) {
             wvh::Made<Product> product = MakeProduct(counts);
             product.reset();
             EXPECT_EQ(counts->deleted, 1);
         },
         1},
        {"replaced by another product",
         [](Counts* counts) {
             wvh::Made<Product> product = MakeProduct(counts);
             product = MakeProduct(counts);
             EXPECT_EQ(counts->deleted, 1);
         },
         2},
        {"moved to another Made",
         [](Counts* counts) {
             wvh::Made<Product> first = MakeProduct(counts);
             wvh::Made<Product> second = std::move(first);
             EXPECT_EQ(first, nullptr);
             EXPECT_EQ(counts->deleted, 0);
         },
         1},
        {"handed into a std::unique_ptr of its base",
         [](Counts* counts) {
             std::unique_ptr<Product> kept = MakeProduct(counts);
             EXPECT_NE(kept, nullptr);
             kept = MakeProduct(counts);
             EXPECT_EQ(counts->deleted, 1);
         },
         2},
        {"moved from a Made into a std::unique_ptr",
         [](Counts* counts) {
             wvh::Made<Product> plain = std::make_unique<Product>();
             wvh::Made<Product> counted = MakeProduct(counts);
             std::unique_ptr<Product> kept(std::move(counted));
             EXPECT_EQ(counted, nullptr);
             EXPECT_EQ(counts->deleted, 0);
         },
         1},
        {"the framework answered null", [](Counts*) { wvh::Made<Product> product = nullptr; }, 0},
    };
    for (const Case& c : cases) {
        Counts counts;
        c.run(&counts);
        EXPECT_EQ(counts.made, c.made) << c.way;
        EXPECT_EQ(counts.deleted, c.made) << c.way;
    }
}

}  // namespace
