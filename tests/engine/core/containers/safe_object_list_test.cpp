#include "engine/core/containers/safe_object_list.h"

#include <gtest/gtest.h>

#include <functional>
#include <memory>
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
    std::unique_ptr<Thing> Make(int id) { return std::make_unique<Thing>(id, &journal); }
    // A new thing the list owns.
    Thing* Own(int id) {
        std::unique_ptr<Thing> thing = Make(id);
        Thing* item = thing.get();
        list.Add(std::move(thing));
        return item;
    }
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
    Thing* a = Own(1);
    Own(2);
    Walk();
    EXPECT_EQ(journal.updated, (std::vector<int>{1, 2}));
    EXPECT_FLOAT_EQ(a->lastPosition.y, 2);
    EXPECT_FLOAT_EQ(a->lastStep, 0.5f);

    list.SetActive(false);
    Walk();
    EXPECT_TRUE(journal.updated.empty());
}

TEST_F(SafeObjectListTest, RemovalWithDeleteDuringWalkHappensAfterIt) {
    Thing* a = Own(1);
    Thing* b = Own(2);
    Thing* c = Own(3);
    bool removed = false;
    a->onUpdate = [&] { removed = list.Remove(c); };
    b->onUpdate = [&] { EXPECT_TRUE(journal.deleted.empty()); };
    Walk();
    EXPECT_TRUE(removed);
    EXPECT_EQ(journal.updated, (std::vector<int>{1, 2, 3}));  // c still updated this walk
    EXPECT_EQ(journal.deleted, std::vector<int>{3});
    EXPECT_EQ(Ids(), (std::vector<int>{1, 2}));
}

TEST_F(SafeObjectListTest, ObjectCanRemoveItselfDuringItsUpdate) {
    Thing* a = Own(1);
    Own(2);
    a->onUpdate = [&] { list.Remove(a); };
    Walk();
    EXPECT_EQ(journal.deleted, std::vector<int>{1});
    EXPECT_EQ(Ids(), std::vector<int>{2});
}

TEST_F(SafeObjectListTest, AdditionsDuringWalkJoinAfterItAndCannotBeRemovedYet) {
    Thing* a = Own(1);
    bool removedEarly = true;
    a->onUpdate = [&] {
        Thing* added = Own(2);
        removedEarly = list.Remove(added);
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
    Thing* a = Own(1);
    Thing* b = Own(2);
    Thing* c = Own(3);
    Thing stranger(9, &journal);

    EXPECT_FALSE(list.Remove(nullptr));
    EXPECT_FALSE(list.Remove(&stranger));
    EXPECT_EQ(list.Release(&stranger), nullptr);
    std::unique_ptr<Thing> released = list.Release(b);
    EXPECT_EQ(released.get(), b);
    EXPECT_EQ(Ids(), (std::vector<int>{1, 3}));
    EXPECT_TRUE(journal.deleted.empty());
    released.reset();
    journal.deleted.clear();

    EXPECT_TRUE(list.Remove(a));
    EXPECT_EQ(journal.deleted, std::vector<int>{1});
    EXPECT_EQ(list.At(0), c);
    EXPECT_EQ(list.At(1), nullptr);
}

TEST_F(SafeObjectListTest, ClearAndDestructionDeleteOwnedItemsOnce) {
    Own(1);
    Own(2);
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
        num::SafeObjectList<Thing> borrowing;
        borrowing.Lend(&kept);
        EXPECT_TRUE(borrowing.Remove(&kept));
        borrowing.Lend(&kept);
    }
    EXPECT_TRUE(journal.deleted.empty());
}

// Owned and lent items side by side: removal, a finished item's removal and Clear delete the
// owned ones exactly once and never a lent one.
TEST_F(SafeObjectListTest, EachItemKeepsItsOwnOwnership) {
    Thing lentA(10, &journal);
    Thing lentB(11, &journal);
    Thing lentC(12, &journal);
    Thing* ownedA = Own(1);
    list.Lend(&lentA);
    Thing* ownedB = Own(2);
    list.Lend(&lentB);
    Own(3);
    list.Lend(&lentC);
    EXPECT_TRUE(list.IsOwned(ownedA));
    EXPECT_FALSE(list.IsOwned(&lentA));

    EXPECT_TRUE(list.Remove(ownedA));
    EXPECT_TRUE(list.Remove(&lentA));
    EXPECT_FALSE(list.Remove(ownedA));
    EXPECT_EQ(journal.deleted, std::vector<int>{1});

    ownedB->removeRequested = true;
    lentB.removeRequested = true;
    list.RemoveFinished();
    EXPECT_EQ(journal.deleted, (std::vector<int>{1, 2}));
    EXPECT_EQ(Ids(), (std::vector<int>{3, 12}));

    list.Clear();
    EXPECT_EQ(journal.deleted, (std::vector<int>{1, 2, 3}));
    EXPECT_TRUE(list.IsEmpty());
}

// Inside a walk, Release and MoveTo pass the ownership at once while the item leaves the list
// only when the walk ends; a moved item keeps being owned or lent as it was, and an item the
// other list already holds only passes its ownership there.
TEST_F(SafeObjectListTest, ReleaseAndMoveToPassOwnershipAtOnceDuringAWalk) {
    Thing lent(10, &journal);
    Thing* released = Own(1);
    Thing* moved = Own(2);
    list.Lend(&lent);
    Thing* shared = Own(3);
    num::SafeObjectList<Thing> other;
    other.Lend(shared);
    std::unique_ptr<Thing> taken;
    released->onUpdate = [&] {
        taken = list.Release(released);
        EXPECT_TRUE(list.MoveTo(moved, other));
        EXPECT_TRUE(list.MoveTo(&lent, other));
        EXPECT_TRUE(list.MoveTo(shared, other));
        released->onUpdate = nullptr;
    };
    Walk();
    EXPECT_EQ(journal.updated, (std::vector<int>{1, 2, 10, 3}));
    EXPECT_EQ(taken.get(), released);
    EXPECT_TRUE(list.IsEmpty());
    EXPECT_TRUE(journal.deleted.empty());

    std::vector<int> ids;
    for (Thing* thing : other) ids.push_back(thing->id);
    EXPECT_EQ(ids, (std::vector<int>{3, 2, 10}));
    EXPECT_TRUE(other.IsOwned(moved));
    EXPECT_TRUE(other.IsOwned(shared));
    EXPECT_FALSE(other.IsOwned(&lent));
    other.Clear();
    EXPECT_EQ(journal.deleted, (std::vector<int>{3, 2}));
}

// The scene's frame: ticks go from the last item to the first, an item added meanwhile waits
// for the next frame, and only items that asked to go and may go are deleted.
TEST_F(SafeObjectListTest, TickAllRunsBackwardsAndRemoveFinishedKeepsWhatMayNotGo) {
    Thing* a = Own(1);
    Thing* b = Own(2);
    Thing* c = Own(3);
    b->onUpdate = [&] { Own(4); };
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
