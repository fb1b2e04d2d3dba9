/*
 * Translates the shader folder's sources ahead of the moment they are needed and hands each result
 * to the compile that matches it. Start fills one process-wide Pending with sources and cache
 * hits, and a worker compiles the rest in place. Take and Discard wait for that worker before they
 * touch the list, which keeps the two threads apart. Translate tries Take first, then the cache,
 * then the compiler.
 */
#include "engine/graphics/dx9/shaders/shader_translation.h"

#include <memory>
#include <utility>
#include <vector>

#include "engine/core/files/file_list.h"
#include "engine/core/log/logger.h"
#include "engine/core/threads/kestrel_thread.h"
#include "engine/core/vfs/vfs.h"
#include "engine/graphics/dx9/shaders/dx9_shader.h"
#include "engine/graphics/dx9/shaders/shader_cache.h"
#include "engine/graphics/dx9/shaders/shader_library.h"

namespace graphics {

namespace {

struct Source {
    std::string path;
    std::string text;
    shc::CompileResult result;
    bool fromCache = false;
    // Set when Take moves the result out, so an emptied entry is not matched again by a later
    // compile of the same text.
    bool taken = false;
};

// The sources of one Start and the worker translating those the cache did not have. The
// worker writes only their results and the cache's files, and nobody reads the results
// before it has been waited for.
struct Pending {
    std::vector<Source> sources;
    ShaderCache cache;
    // Null when the cache held every source or nothing was started. Declared last, so it is
    // destroyed before the sources and the cache that the worker uses.
    std::unique_ptr<util::KestrelThread> worker;

    void Wait() {
        if (worker) worker->Wait();
    }
};

Pending& ThePending() {
    static Pending pending;
    return pending;
}

// The cache that Start hands to its worker and that Translate uses.
ShaderCache& TheCache() {
    static ShaderCache cache;
    return cache;
}

int32_t TranslateMisses(util::KestrelThread& thread) {
    auto* pending = static_cast<Pending*>(thread.GetOwner());
    // Holds references into the vector while the main thread goes on, so the list must not grow,
    // shrink or be cleared until the worker has been waited for.
    for (Source& source : pending->sources) {
        if (source.fromCache) continue;
        source.result = shc::Compile(source.text, DX9Shader::kEntry, DX9Shader::kProfile, source.path);
        pending->cache.Store(source.text, source.path, DX9Shader::kEntry, DX9Shader::kProfile, source.result);
    }
    return 0;
}

void ReadSources(std::vector<Source>& sources) {
    util::FileList files;
    files.Scan(ShaderLibrary::kShaderPattern);
    for (int i = 0; i < files.GetCount(); ++i) {
        if (files.HasAttribute(i, util::FILE_ATTR_DIRECTORY)) continue;
        vfs::VFSFile file;
        // A file that cannot be opened is left out, so its compile finds no match in Take and goes
        // through Translate's other steps.
        if (!vfs::VFS::Instance().GetFile(files.GetFileName(i), file)) continue;
        Source source;
        source.path = files.GetFileName(i);
        source.text.assign(reinterpret_cast<const char*>(file.GetData()), file.GetSize());
        sources.push_back(std::move(source));
    }
}

}  // namespace

void ShaderTranslation::SetCacheFolder(const std::string& folder) { TheCache() = ShaderCache(folder); }

void ShaderTranslation::Start() {
    Pending& pending = ThePending();
    // A list with entries marks an earlier start, even if all its results were taken; Discard
    // empties it and allows a new start.
    if (!pending.sources.empty()) return;
    ReadSources(pending.sources);
    pending.cache = TheCache();
    size_t hits = 0;
    for (Source& source : pending.sources) {
        source.fromCache =
            pending.cache.Load(source.text, source.path, DX9Shader::kEntry, DX9Shader::kProfile, source.result);
        if (source.fromCache) ++hits;
    }
    LOG_COMMENT << "Shaders from the cache: " << hits << " of " << pending.sources.size()
                << (pending.cache.IsEnabled() ? "" : " (no cache folder)");
    // Also true for 0 hits of 0 sources, so an empty folder starts no thread.
    if (hits == pending.sources.size()) return;
    pending.worker = std::make_unique<util::KestrelThread>(&TranslateMisses, &pending);
    // Without a worker the device translates everything itself, as it would without a start.
    if (pending.worker->GetState() == util::KestrelThread::STATE_FAILED) Discard();
}

bool ShaderTranslation::Take(const std::string& path, std::string_view source, shc::CompileResult& out) {
    Pending& pending = ThePending();
    pending.Wait();
    for (Source& candidate : pending.sources) {
        if (candidate.taken || candidate.path != path || candidate.text != source) continue;
        candidate.taken = true;
        out = std::move(candidate.result);
        return true;
    }
    return false;
}

shc::CompileResult ShaderTranslation::Translate(const std::string& path, std::string_view source,
                                                const std::string& entry) {
    shc::CompileResult result;
    // Start compiled with kEntry, so other entries have nothing to take.
    if (entry == DX9Shader::kEntry && Take(path, source, result)) return result;
    const ShaderCache& cache = TheCache();
    if (cache.Load(source, path, entry, DX9Shader::kProfile, result)) return result;
    result = shc::Compile(source, entry, DX9Shader::kProfile, path);
    cache.Store(source, path, entry, DX9Shader::kProfile, result);
    return result;
}

void ShaderTranslation::Discard() {
    Pending& pending = ThePending();
    // The wait comes first because the worker may still be walking the list that is cleared below.
    pending.Wait();
    pending.worker.reset();
    pending.sources.clear();
}

}  // namespace graphics
