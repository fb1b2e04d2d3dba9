/*
 * Sorts items into families and works out how strongly a candidate for a customer's order should
 * be turned down, so that orders stay varied. GetRejectChance takes the candidate's family from
 * GetItemCategory, compares its recent picks with the limit for the difficulty, and otherwise adds
 * up likenesses with the order so far. The families rest on two fixed name lists and on the
 * components an item is formed from, which IsRefillLike follows recursively.
 */
#include "demos/wv1/level/wv1_item_balancer.h"

#include <algorithm>
#include <array>
#include <initializer_list>
#include <unordered_set>

#include "wvh/data/service_tables.h"

namespace wv1 {

namespace {

using NameSet = std::unordered_set<int32_t>;

// Stores only the hash keys, so a lookup compares integers. A name listed twice has no further
// effect.
NameSet MakeNameSet(std::initializer_list<const char*> names) {
    NameSet set;
    for (const char* name : names) set.insert(names::HashedNameKey(name));
    return set;
}

// Items that take long to make.
const NameSet& SlowItems() {
    // Built on the first call and then shared, so it does not depend on the order in which static
    // objects of other files are set up.
    static const NameSet names = MakeNameSet({
        "DigitalPicture",  "DevelopedPicture", "Mold1_Yellow",  "Mold1B_Yellow", "Mold2_Yellow", "Mold2B_Yellow",
        "Mold3_Yellow",    "Mold3B_Yellow",    "Mold1_Red",     "Mold1B_Red",    "Mold2_Red",    "Mold2B_Red",
        "Mold3_Red",       "Mold3B_Red",       "Mold1_Blue",    "Mold1B_Blue",   "Mold2_Blue",   "Mold2B_Blue",
        "Mold3_Blue",      "Mold3B_Blue",      "Puzzle_a",      "Puzzle_b",      "bakedpot1",    "bakedpot2",
        "raccoonapplique", "rabbitapplique",   "tuftapplique1", "tuftapplique2", "candlesquare", "candleoctagon",
    });
    return names;
}

// Items taken from shelves that run empty.
const NameSet& RefillItems() {
    static const NameSet names = MakeNameSet({
        "CircularFrame",     "PlainFrame",    "thread1",          "thread1b",      "tuftwhitedoll",
        "tuftblackdoll",     "fabric_plain",  "fabric_checkered", "applique_star", "applique_heart",
        "fabric_polka",      "fabric_zigzag", "daffodil",         "daisy",         "rose",
        "sunflower",         "hydrangeas",    "callalily",        "figurine_tuft", "figurine_corgi",
        "houseframe1",       "houseframe2",   "quilt1",           "quilt2",        "candlesquaremold",
        "candleoctagonmold",
    });
    return names;
}

bool Holds(const NameSet& set, const names::HashedName& name) { return set.count(name.hash) != 0; }

// Limits of recent picks by difficulty: easy, normal, hard.
constexpr std::array<int32_t, 3> kRefillLimits = {3, 4, 4};
constexpr std::array<int32_t, 3> kDelayLimits = {2, 2, 3};

}  // namespace

// The order of the tests decides: a slow item stays in the delay family even if it has refill
// components, and a combination is only what neither earlier test claimed.
names::HashedName WV1ItemBalancer::GetItemCategory(const wvh::WVHItemInfo* item) const {
    if (!item) return names::HashedName(kNormal);
    if (Holds(SlowItems(), item->name)) return names::HashedName(kDelay);
    std::vector<const wvh::WVHItemInfo*> path;
    if (IsRefillLike(item, path)) return names::HashedName(kRefill);
    if (!item->autoForm.empty()) return names::HashedName(kCombination);
    return names::HashedName(kNormal);
}

// The item must not be null. One with components is judged by them alone, one without by the list;
// a single refill component at any depth is enough.
bool WV1ItemBalancer::IsRefillLike(const wvh::WVHItemInfo* item, std::vector<const wvh::WVHItemInfo*>& path) const {
    if (item->autoForm.empty()) return Holds(RefillItems(), item->name);
    path.push_back(item);
    bool found = false;
    for (const names::HashedName& component : item->autoForm) {
        const wvh::WVHItemInfo* part = wvh::WVHItemData::Instance().FindByHash(component.hash);
        // The path holds the items now being expanded. If A is formed from B and B from A, A is
        // skipped when it comes up again, so the recursion ends. Unknown components are skipped
        // too.
        if (!part || std::find(path.begin(), path.end(), part) != path.end()) continue;
        if (IsRefillLike(part, path)) {
            found = true;
            break;
        }
    }
    // Taken off again on both outcomes, so the path is as the caller left it.
    path.pop_back();
    return found;
}

int32_t WV1ItemBalancer::GetRecentLimit(const names::HashedName& family, int32_t difficulty) {
    // Keeps the index inside the three columns: a difficulty of 5 reads the last one, which gives
    // 3 for the delay family.
    const size_t column = static_cast<size_t>(std::clamp(difficulty, 0, 2));
    if (family == names::HashedName(kRefill)) return kRefillLimits[column];
    if (family == names::HashedName(kDelay)) return kDelayLimits[column];
    // Zero means no limit; GetRejectChance tests only limits above it.
    return 0;
}

int32_t WV1ItemBalancer::GetRejectChance(const wvh::WVHItemInfo* candidate, const std::vector<names::HashedName>& orderSoFar,
                                         int32_t difficulty) const {
    if (!candidate) return 0;
    const names::HashedName family = GetItemCategory(candidate);
    const int32_t limit = GetRecentLimit(family, difficulty);
    // A family at its limit is refused outright, whatever the order holds. On easy, two recent
    // delay picks are enough.
    if (limit > 0 && CountRecent(family) >= limit) return 100;

    int32_t lookAlikes = 0;
    for (const names::HashedName& name : orderSoFar)
        if (name.name == candidate->name.name) ++lookAlikes;

    // Normal items count only as exact repeats. In the other families a repeat counts twice over:
    // once by name above and again by its family's weight here.
    if (family != names::HashedName(kNormal)) {
        const int32_t weight = family == names::HashedName(kCombination) ? kCombinationWeight : kSameFamilyWeight;
        for (const names::HashedName& name : orderSoFar) {
            const wvh::WVHItemInfo* item = wvh::WVHItemData::Instance().FindByHash(name.hash);
            if (item && GetItemCategory(item) == family) lookAlikes += weight;
        }
    }
    return kChancePerItem * lookAlikes;
}

}  // namespace wv1
