/*
 * Exercises the keyword-to-creator factories through small shapes whose text reveals which creator
 * ran and with which argument. A creator is registered under a keyword, Create looks the keyword
 * up without regard to case and passes its remaining arguments on, and a lookup that finds no
 * usable creator yields null. One test goes through a singleton subclass that fills itself; the
 * others use the templates directly, so their registrations stay local to the test.
 */
#include "engine/core/containers/meta_factory.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>

namespace {

struct Shape {
    virtual ~Shape() = default;
    virtual std::string Describe() const = 0;
};
struct Sprite : Shape {
    // The size is cut to an int in the text, so 3.0f reads as "sprite 3".
    explicit Sprite(float size) : size(size) {}
    std::string Describe() const override { return "sprite " + std::to_string(int(size)); }
    float size;
};
struct Circle : Shape {
    explicit Circle(float radius) : radius(radius) {}
    std::string Describe() const override { return "circle " + std::to_string(int(radius)); }
    float radius;
};

// The pattern every concrete factory follows: a singleton that registers in its constructor.
class ShapeFactory : public num::MetaFactory1<Shape, float> {
public:
    // The static is built on the first call, so its creators are registered before a caller gets
    // the reference.
    static ShapeFactory& Instance() {
        static ShapeFactory factory;
        return factory;
    }

private:
    ShapeFactory() {
        Register("Sprite", [](float size) -> std::unique_ptr<Shape> {
            return std::make_unique<Sprite>(size);
        });
        Register("circle", [](float radius) -> std::unique_ptr<Shape> {
            return std::make_unique<Circle>(radius);
        });
    }
};

TEST(MetaFactory, KeywordsIgnoreCaseAndUnknownGivesNull) {
    ShapeFactory& factory = ShapeFactory::Instance();
    for (const char* keyword : {"Sprite", "sprite", "SPRITE"}) {
        std::unique_ptr<Shape> shape = factory.Create(keyword, 3);
        // ASSERT leaves the test here on null, since the next line dereferences the shape.
        ASSERT_NE(shape, nullptr) << keyword;
        EXPECT_EQ(shape->Describe(), "sprite 3");
    }
    EXPECT_EQ(factory.Create("Circle", 5)->Describe(), "circle 5");
    EXPECT_EQ(factory.Create("square", 1), nullptr);
    EXPECT_EQ(factory.Create("", 1), nullptr);
}

TEST(MetaFactory, RegisterKeepsFirstCreatorUnlessReplacing) {
    num::MetaFactory1<Shape, float> factory;
    auto makeSprite = [](float v) -> std::unique_ptr<Shape> { return std::make_unique<Sprite>(v); };
    auto makeCircle = [](float v) -> std::unique_ptr<Shape> { return std::make_unique<Circle>(v); };
    factory.Register("shape", makeSprite);
    factory.Register("SHAPE", makeCircle);
    EXPECT_EQ(factory.Count(), 1u);
    EXPECT_EQ(factory.Create("shape", 1)->Describe(), "sprite 1");
    // The third argument allows replacement: the entry switches to circles under the same key, so
    // the count stays at 1.
    factory.Register("Shape", makeCircle, true);
    EXPECT_EQ(factory.Create("shape", 1)->Describe(), "circle 1");
    EXPECT_EQ(factory.Count(), 1u);
}

TEST(MetaFactory, NullCreatorAndClearedRegistryGiveNull) {
    num::MetaFactory0<Shape> factory;
    // A null creator may be registered; Create then answers null instead of calling it.
    factory.Register("nothing", nullptr);
    factory.Register("unit", []() -> std::unique_ptr<Shape> { return std::make_unique<Circle>(1); });
    EXPECT_EQ(factory.Create("nothing"), nullptr);
    EXPECT_NE(factory.Create("Unit"), nullptr);
    factory.ClearEntries();
    EXPECT_EQ(factory.Count(), 0u);
    EXPECT_EQ(factory.Create("unit"), nullptr);
    // Registering again after a clear works.
    factory.Register("unit", []() -> std::unique_ptr<Shape> { return std::make_unique<Circle>(2); });
    EXPECT_EQ(factory.Create("UNIT")->Describe(), "circle 2");
}

TEST(MetaFactory, TwoArgumentsReachTheCreatorInOrder) {
    num::MetaFactory2<Shape, const std::string&, int> factory;
    factory.Register("named", [](const std::string& name, int n) -> std::unique_ptr<Shape> {
        // Weighting the name's length by ten makes both arguments visible in one number: "abc" and
        // 4 give 3 * 10 + 4 = 34.
        return std::make_unique<Sprite>(static_cast<float>(name.size() * 10 + n));
    });
    EXPECT_EQ(factory.Create("NAMED", std::string("abc"), 4)->Describe(), "sprite 34");
}

}  // namespace
