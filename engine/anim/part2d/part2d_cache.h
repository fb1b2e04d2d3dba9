#pragma once
// part2d::Part2DCache: one loaded prototype per particle file and a pool of ready copies, so
// that an effect that fires often takes a system from the pool and gives it back instead of
// reading its file each time. Names are compared case-insensitively (name hash).
//
//   part2d::Part2D* system = part2d::Part2DCache::Instance().Acquire("effects/spark.p2d");
//   ... SpawnAt / Update / Render ...
//   part2d::Part2DCache::Instance().Release(system);
//
// A file that does not load is remembered as invalid: the WARNING is logged once and every
// later Acquire of it answers null without reading the file again. Main thread only.

#include <list>
#include <memory>
#include <string>

#include "engine/core/containers/named_set.h"

namespace part2d {

class Part2D;

class Part2DCache {
public:
    // The record of one file: its prototype, the idle copies (taken from the front, given
    // back to the back) and whether the file loaded.
    struct PART_CACHE {
        std::unique_ptr<Part2D> prototype;
        std::list<std::unique_ptr<Part2D>> pool;
        bool valid = false;
    };

    static Part2DCache& Instance();

    Part2DCache();
    ~Part2DCache();
    Part2DCache(const Part2DCache&) = delete;
    Part2DCache& operator=(const Part2DCache&) = delete;

    // A system of the file, owned by the cache's user until Release; null when the file
    // does not load.
    Part2D* Acquire(const std::string& file);
    // Gives a system back: its particles die, its tint returns to white, its groups'
    // emission time is cleared and it waits in its file's pool. A system of a file the
    // cache does not hold (or holds as invalid) is deleted. Null is ignored.
    void Release(Part2D* system);
    // Deletes every record with its prototype and idle copies.
    void Clear();

    // The record of a file, or null; for inspection.
    const PART_CACHE* FindRecord(const std::string& file) const;

private:
    PART_CACHE* CreateNewElement(const std::string& file);

    num::NamedSet<PART_CACHE> m_records;
};

}  // namespace part2d
