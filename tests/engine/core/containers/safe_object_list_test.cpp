#include "engine/core/containers/safe_object_list.h"

#include <gtest/gtest.h>

#include <functional>
#include <vector>

namespace {

struct Pos {
    float x, y;
};

// A scene object that logs its updates and deletion into a shared journal and may act on
// the list from inside its update.
struct Journal {
    std::vector<int> updated;
    std::vector<int> deleted;
};

struct Thing {
    Thing(int id, Journal* journal) : id(id), journal(journal) {}
    virtual ~Thing() { journal->deleted.push_back(id); }
    void Update(const Pos& position, float step) {
        journal->updated.push_back(id);
        lastPosition = position;
        lastStep = step;
        if (onUpdate) onUpdate();
    }
    int id;
    Journal* journal;
    Pos lastPosition{};
    void Tick(float step) { Update(Pos{0, 0}, step); }
    bool IsRemoveRequested() const { return removeRequested; }
    bool CanRemove() const { return canRemove; }
    float lastStep = 0;
    std::function<void()> onUpdate;
    bool removeRequested = false;
    bool canRemove = true;
};

class SafeObjectListTest : public testing::Test {
protected:
    Thing* Make(int id) { return new Thing(id, &journal); }
    std::vector<int> Ids() const {
        std::vector<int> ids;
        for (Thing* thing : list) ids.push_back(thing->id);
        return ids;
    }
    void Walk() {
        journal.updated.clear();
        list.Update(Pos{1, 2}, 0.5f);
    }

    Journal journal;  // declared first: outlives the list, whose items log into it
    num::SafeObjectList<Thing> list;
};

TEST_F(SafeObjectListTest, UpdatesInItemOrderOnlyWhileActive) {
    Thing* a = Make(1);
    list.Add(a);
    list.Add(Make(2));
    Walk();
    EXPECT_EQ(journal.updated, (std::vector<int>{1, 2}));
    EXPECT_FLOAT_EQ(a->lastPosition.y, 2);
    EXPECT_FLOAT_EQ(a->lastStep, 0.5f);

    list.SetActive(false);
    Walk();
    EXPECT_TRUE(journal.updated.empty());
}

TEST_F(SafeObjectListTest, RemovalWithDeleteDuringWalkHappensAfterIt) {
    Thing* a = Make(1);
    Thing* b = Make(2);
    Thing* c = Make(3);
    for (Thing* t : {a, b, c}) list.Add(t);
    bool removed = false;
    a->onUpdate = [&] { removed = list.Remove(c, true); };
    b->onUpdate = [&] { EXPECT_TRUE(journal.deleted.empty()); };
    Walk();
    EXPECT_TRUE(removed);
    EXPECT_EQ(journal.updated, (std::vector<int>{1, 2, 3}));  // c still updated this walk
    EXPECT_EQ(journal.deleted, std::vector<int>{3});
    EXPECT_EQ(Ids(), (std::vector<int>{1, 2}));
}

TEST_F(SafeObjectListTest, ObjectCanRemoveItselfDuringItsUpdate) {
    Thing* a = Make(1);
    list.Add(a);
    list.Add(Make(2));
    a->onUpdate = [&] { list.Remove(a, true); };
    Walk();
    EXPECT_EQ(journal.deleted, std::vector<int>{1});
    EXPECT_EQ(Ids(), std::vector<int>{2});
}

TEST_F(SafeObjectListTest, AdditionsDuringWalkJoinAfterItAndCannotBeRemovedYet) {
    Thing* a = Make(1);
    list.Add(a);
    Thing* added = Make(2);
    bool removedEarly = true;
    a->onUpdate = [&] {
        list.Add(added);
        removedEarly = list.Remove(added, true);
        a->onUpdate = nullptr;
    };
    Walk();
    EXPECT_FALSE(removedEarly);
    EXPECT_EQ(journal.updated, std::vector<int>{1});
    EXPECT_EQ(Ids(), (std::vector<int>{1, 2}));
    Walk();
    EXPECT_EQ(journal.updated, (std::vector<int>{1, 2}));
}

TEST_F(SafeObjectListTest, RemoveOutsideWalk) {
    Thing* a = Make(1);
    Thing* b = Make(2);
    Thing* c = Make(3);
    for (Thing* t : {a, b, c}) list.Add(t);
    Thing stranger(9, &journal);

    EXPECT_FALSE(list.Remove(nullptr, true));
    EXPECT_FALSE(list.Remove(&stranger, true));
    EXPECT_TRUE(list.Remove(b, false));
    EXPECT_EQ(Ids(), (std::vector<int>{1, 3}));
    EXPECT_TRUE(journal.deleted.empty());
    delete b;
    journal.deleted.clear();

    EXPECT_TRUE(list.Remove(a, true));
    EXPECT_EQ(journal.deleted, std::vector<int>{1});
    EXPECT_EQ(list.At(0), c);
    EXPECT_EQ(list.At(1), nullptr);
}

TEST_F(SafeObjectListTest, ClearAndDestructionDeleteOwnedItemsOnce) {
    list.Add(Make(1));
    list.Add(Make(2));
    list.Clear();
    EXPECT_EQ(journal.deleted, (std::vector<int>{1, 2}));
    EXPECT_EQ(list.Count(), 0u);

    journal.deleted.clear();
    {
        num::SafeObjectList<Thing> owning;
        owning.Add(Make(3));
    }
    EXPECT_EQ(journal.deleted, std::vector<int>{3});

    journal.deleted.clear();
    Thing kept(4, &journal);
    {
        num::SafeObjectList<Thing> borrowing(false);
        borrowing.Add(&kept);
        EXPECT_TRUE(borrowing.Remove(&kept, true));
        borrowing.Add(&kept);
    }
    EXPECT_TRUE(journal.deleted.empty());
}

// The scene's frame: ticks go from the last item to the first, an item added meanwhile waits
// for the next frame, and only items that asked to go and may go are deleted.
TEST_F(SafeObjectListTest, TickAllRunsBackwardsAndRemoveFinishedKeepsWhatMayNotGo) {
    Thing* a = Make(1);
    Thing* b = Make(2);
    Thing* c = Make(3);
    list.Add(a);
    list.Add(b);
    list.Add(c);
    b->onUpdate = [&] { list.Add(Make(4)); };
    list.TickAll(0.25f);
    EXPECT_EQ(journal.updated, (std::vector<int>{3, 2, 1}));
    EXPECT_EQ(Ids(), (std::vector<int>{1, 2, 3, 4}));
    EXPECT_FLOAT_EQ(a->lastStep, 0.25f);

    a->removeRequested = true;
    c->removeRequested = true;
    c->canRemove = false;
    list.RemoveFinished();
    EXPECT_EQ(Ids(), (std::vector<int>{2, 3, 4}));
    EXPECT_EQ(journal.deleted, (std::vector<int>{1}));
}

}  // namespace
