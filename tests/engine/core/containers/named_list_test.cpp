/*
 * Pins down an ordered list of named pointers: where entries land, which names are refused, and
 * who deletes the values. Children carry their own name, so the order is read from the values, and
 * an optional counter records deletions. By default the list owns its values and ignores case; the
 * constructor's two flags turn these off. A refused value stays with the caller, which is why the
 * duplicates here can live on the stack.
 */
#include "engine/core/containers/named_list.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

struct Child {
    // The counter is optional; children built without one die uncounted.
    Child(std::string name, int* deaths = nullptr) : name(std::move(name)), deaths(deaths) {}
    virtual ~Child() {
        if (deaths) ++*deaths;
    }
    std::string name;
    int* deaths;
};

using ChildList = num::NamedList<Child>;

// ASSERT_TRUE needs a void function and on failure leaves only this helper, not the calling test.
// The new children pass to the list, which deletes them when it owns its values.
void BuildList(ChildList& list, const std::vector<std::string>& names) {
    for (const std::string& name : names) ASSERT_TRUE(list.Add(name, new Child(name)));
}

// The list's order by the children's own names.
std::vector<std::string> OrderOf(const ChildList& list) {
    std::vector<std::string> names;
    // A null value shows as "-", so an empty slot keeps its place in the result.
    for (const auto& entry : list) names.push_back(entry.value ? entry.value->name : "-");
    return names;
}

// An owning list of children, which a test fills by name.
class NamedListTest : public testing::Test {
protected:
    void Build(const std::vector<std::string>& names) { BuildList(list, names); }
    std::vector<std::string> Order() const { return OrderOf(list); }
    ChildList list;
};

TEST_F(NamedListTest, AddRefusesPresentNameIgnoringCase) {
    Build({"Door"});
    Child shouted("DOOR");
    EXPECT_FALSE(list.Add("DOOR", &shouted));
    EXPECT_EQ(Order(), (std::vector<std::string>{"Door"}));

    // The first flag turns ownership off, as the children are on the stack; the second makes names
    // case-sensitive, so both spellings are stored.
    num::NamedList<Child> exact(false, false);
    Child a("Door"), b("DOOR");
    EXPECT_TRUE(exact.Add("Door", &a));
    EXPECT_TRUE(exact.Add("DOOR", &b));
    EXPECT_EQ(exact.Find("DOOR"), &b);
}

TEST(NamedList, InsertAfterAndBeforePlaceEntryOrAppend) {
    struct Case {
        bool before;
        std::string anchor;
        std::vector<std::string> order;
    };
    // Each case starts from a, b, c. Anchors match without regard to case, and an absent anchor
    // appends the entry for both methods rather than failing: before "absent" gives a, b, c, new.
    const Case cases[] = {
        {false, "a", {"a", "new", "b", "c"}},
        {false, "B", {"a", "b", "new", "c"}},
        {false, "c", {"a", "b", "c", "new"}},  // after the last entry: appended
        {false, "absent", {"a", "b", "c", "new"}},
        {true, "A", {"new", "a", "b", "c"}},
        {true, "c", {"a", "b", "new", "c"}},
        {true, "absent", {"a", "b", "c", "new"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE((c.before ? "before " : "after ") + c.anchor);
        ChildList list;
        BuildList(list, {"a", "b", "c"});
        Child* child = new Child("new");
        EXPECT_TRUE(c.before ? list.InsertBefore("new", child, c.anchor)
                             : list.InsertAfter("new", child, c.anchor));
        EXPECT_EQ(OrderOf(list), c.order);

        Child dup("B");  // a present name is refused either way
        EXPECT_FALSE(c.before ? list.InsertBefore("B", &dup, "a")
                              : list.InsertAfter("B", &dup, "a"));
        EXPECT_EQ(OrderOf(list), c.order);
    }
}

TEST_F(NamedListTest, RemoveUnlinksWithoutDeleting) {
    int deaths = 0;
    // Only this child gets the counter, and it is added between a and c so that the removal has to
    // join its two neighbours.
    Child* b = new Child("b", &deaths);
    Build({"a"});
    list.Add("b", b);
    Build({"c"});

    EXPECT_FALSE(list.Remove("absent"));
    EXPECT_EQ(Order(), (std::vector<std::string>{"a", "b", "c"}));

    EXPECT_TRUE(list.Remove("B"));
    EXPECT_EQ(deaths, 0);
    EXPECT_EQ(Order(), (std::vector<std::string>{"a", "c"}));
    EXPECT_FALSE(list.Contains("b"));
    EXPECT_EQ(list.Find("b"), nullptr);
    delete b;  // the caller took it back
    EXPECT_EQ(deaths, 1);
}

// An entry with a null value keeps its name but reads as absent, so a later Add under that name,
// in whatever case, fills it instead of being refused.
TEST_F(NamedListTest, NullEntryCountsAsAbsent) {
    EXPECT_TRUE(list.Add("slot", nullptr));
    EXPECT_FALSE(list.Contains("slot"));
    EXPECT_EQ(list.Find("slot"), nullptr);
    Child* real = new Child("slot");
    EXPECT_TRUE(list.Add("SLOT", real));
    EXPECT_TRUE(list.Contains("slot"));
    EXPECT_EQ(list.Find("slot"), real);
}

TEST_F(NamedListTest, WalksBothWays) {
    Build({"a", "b", "c"});
    std::vector<std::string> backwards;
    for (auto it = list.rbegin(); it != list.rend(); ++it) backwards.push_back(it->value->name);
    EXPECT_EQ(backwards, (std::vector<std::string>{"c", "b", "a"}));
}

TEST(NamedList, DestructorDeletesOwnedValuesOnce) {
    std::vector<int> deaths(3, 0);
    // The borrowed child has its own counter and outlives the inner scope, so its count must still
    // be 0 when checked; its own destructor runs only at the end of the test.
    int borrowedDeaths = 0;
    Child borrowed("x", &borrowedDeaths);
    {
        num::NamedList<Child> owning;
        owning.Add("a", new Child("a", &deaths[0]));
        owning.InsertAfter("b", new Child("b", &deaths[1]), "a");
        owning.InsertBefore("c", new Child("c", &deaths[2]), "a");
        // The owning list's destructor must also cope with a null value.
        owning.Add("empty", nullptr);

        num::NamedList<Child> viewing(false);
        viewing.Add("x", &borrowed);
    }
    // One counter per child keeps a double delete of one from hiding a leak of another, as a
    // shared total of 3 would.
    EXPECT_EQ(deaths, (std::vector<int>{1, 1, 1}));
    EXPECT_EQ(borrowedDeaths, 0);
}

}  // namespace
