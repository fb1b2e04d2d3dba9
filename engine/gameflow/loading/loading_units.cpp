/*
 * Keeps the unit count of a finished load as a small Lua table in a file. Reading checks the
 * file's size and refuses precompiled code, then runs the text under memory and instruction limits
 * and takes one number from its globals. Failures come back as 0, so the caller can fall back on
 * its default. Writing produces the same Loading.Units field that reading looks up, so the two
 * have to change together.
 */
#include "engine/gameflow/loading/loading_units.h"

#include <cmath>
#include <fstream>
#include <iterator>

#include "engine/core/log/logger.h"
#include "engine/core/script/bounded_chunk.h"
#include "engine/core/script/scripthelper.h"
#include "engine/core/script/write_lua.h"

namespace gameflow {

namespace {

constexpr size_t kMemoryBudget = 256 * 1024;  // bytes for the whole state
constexpr int32_t kInstructionBudget = 100000;
constexpr int32_t kHookStep = 1000;

bool ReadSmallFile(const std::string& path, std::string& bytes) {
    std::ifstream in(path, std::ios::binary);
    if (!in) return false;
    in.seekg(0, std::ios::end);
    const std::streamoff size = in.tellg();
    // Checked before the contents are read, so an oversized file costs no memory. A failed tellg
    // gives -1 and is refused here too.
    if (size < 0 || static_cast<size_t>(size) > LoadingUnits::kMaxFileSize) {
        LOG_WARNING << "Ignoring " << path << ": too large for a units file";
        return false;
    }
    in.seekg(0, std::ios::beg);
    bytes.assign(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
    return true;
}

// Loading.Units when the chunk left a believable number there; 0 otherwise.
int32_t TakeUnits(const script::LuaRef& globals) {
    const script::LuaRef loading = script::ScriptHelper::GetSubTable(globals, "Loading");
    const script::LuaRef units = script::ScriptHelper::GetSubTable(loading, "Units");
    if (!units.IsNumber()) return 0;
    const double count = script::ScriptHelper::ToDouble(units, 0.0);
    // The range is tested before the cast, since converting a double that int32_t cannot hold is
    // undefined. NaN would slip through both comparisons, hence isfinite. A fraction is cut off:
    // 850.7 gives 850.
    if (!std::isfinite(count) || count < 1.0 || count > LoadingUnits::kMaxUnits) return 0;
    return static_cast<int32_t>(count);
}

}  // namespace

int32_t LoadingUnits::Read(const std::string& path) {
    std::string bytes;
    if (!ReadSmallFile(path, bytes)) return 0;
    if (script::ScriptHelper::IsPrecompiled(bytes.data(), bytes.size())) {
        LOG_ERROR << "Precompiled chunk refused: user data runs as Lua text only: " << path;
        return 0;
    }
    const script::ChunkBudget budget{kMemoryBudget, kInstructionBudget, kHookStep, "units file runs too long"};
    int32_t units = 0;
    std::string error;
    // Only a plain integer leaves the callback, so no Lua reference is kept beyond it.
    const auto take = [&units](const script::LuaRef& globals) { units = TakeUnits(globals); };
    if (script::RunBoundedChunk(bytes, "=loading.lua", budget, take, error)) {
        // The chunk ran to its end but left no number that TakeUnits accepts.
        if (units == 0) LOG_WARNING << "No usable Loading.Units in " << path;
    } else if (!error.empty()) {
        LOG_WARNING << "Unable to read " << path << ": " << error;
    }
    return units;
}

bool LoadingUnits::Write(const std::string& path, int32_t units) {
    script::WriteLua writer;
    if (!writer.Open(path)) {
        LOG_ERROR << "Unable to write " << path;
        return false;
    }
    writer.BeginTable("Loading");
    writer.WriteInt("Units", units);
    writer.EndTable(false);
    // A failed close counts as a failed write. SaveUnits ignores the result, so the log line is
    // its only trace there.
    if (!writer.Close()) {
        LOG_ERROR << "Unable to write " << path;
        return false;
    }
    return true;
}

}  // namespace gameflow
