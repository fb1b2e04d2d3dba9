#include "engine/graphics/dx9/shaders/shader_translation.h"

#include <memory>
#include <utility>
#include <vector>

#include "engine/core/files/file_list.h"
#include "engine/core/threads/kestrel_thread.h"
#include "engine/core/vfs/vfs.h"
#include "engine/graphics/dx9/shaders/dx9_shader.h"
#include "engine/graphics/dx9/shaders/shader_library.h"

namespace graphics {

namespace {

struct Source {
    std::string path;
    std::string text;
    shc::CompileResult result;
    bool taken = false;
};

// The sources of one Start and the worker translating them. The worker writes only the
// results, and nobody reads them before it has been waited for.
struct Pending {
    std::vector<Source> sources;
    std::unique_ptr<util::KestrelThread> worker;

    void Wait() {
        if (worker) worker->Wait();
    }
};

Pending& ThePending() {
    static Pending pending;
    return pending;
}

int32_t Translate(util::KestrelThread& thread) {
    auto* pending = static_cast<Pending*>(thread.GetOwner());
    for (Source& source : pending->sources)
        source.result = shc::Compile(source.text, DX9Shader::kEntry, DX9Shader::kProfile, source.path);
    return 0;
}

}  // namespace

void ShaderTranslation::Start() {
    Pending& pending = ThePending();
    if (pending.worker) return;
    util::FileList files;
    files.Scan(ShaderLibrary::kShaderPattern);
    for (int i = 0; i < files.GetCount(); ++i) {
        if (files.HasAttribute(i, util::FILE_ATTR_DIRECTORY)) continue;
        vfs::VFSFile file;
        if (!vfs::VFS::Instance().GetFile(files.GetFileName(i), file)) continue;
        Source source;
        source.path = files.GetFileName(i);
        source.text.assign(reinterpret_cast<const char*>(file.GetData()), file.GetSize());
        pending.sources.push_back(std::move(source));
    }
    if (pending.sources.empty()) return;
    pending.worker = std::make_unique<util::KestrelThread>(&Translate, &pending);
    // Without a worker the device compiles everything itself, as it would without a start.
    if (pending.worker->GetState() == util::KestrelThread::STATE_FAILED) Discard();
}

bool ShaderTranslation::Take(const std::string& path, std::string_view source, shc::CompileResult& out) {
    Pending& pending = ThePending();
    if (!pending.worker) return false;
    pending.Wait();
    for (Source& candidate : pending.sources) {
        if (candidate.taken || candidate.path != path || candidate.text != source) continue;
        candidate.taken = true;
        out = std::move(candidate.result);
        return true;
    }
    return false;
}

void ShaderTranslation::Discard() {
    Pending& pending = ThePending();
    pending.Wait();
    pending.worker.reset();
    pending.sources.clear();
}

}  // namespace graphics
