#include "engine/graphics/dx9/images/picture_decoding.h"

#include <algorithm>
#include <memory>
#include <utility>

#include "engine/core/threads/kestrel_thread.h"
#include "engine/core/vfs/vfs.h"

namespace graphics {

namespace {

struct AheadPicture {
    std::vector<uint8_t> bytes;
    img::DecodedImage decoded;
    img::Status status = img::Status::Ok;
    bool taken = false;
};

// The files of one Start and the worker decoding them. The worker writes only the decoded
// images and their status, and nobody reads those before it has been waited for; the bytes
// stay as Start read them.
struct PendingPictures {
    std::vector<AheadPicture> pictures;
    std::unique_ptr<util::KestrelThread> worker;

    void Wait() {
        if (worker) worker->Wait();
    }
};

PendingPictures& ThePendingPictures() {
    static PendingPictures pending;
    return pending;
}

int32_t DecodePictures(util::KestrelThread& thread) {
    auto* pending = static_cast<PendingPictures*>(thread.GetOwner());
    for (AheadPicture& picture : pending->pictures)
        picture.status = img::DecodeImage(picture.bytes.data(), picture.bytes.size(), picture.decoded);
    return 0;
}

}  // namespace

void PictureDecoding::Start(const std::vector<std::string>& files) {
    PendingPictures& pending = ThePendingPictures();
    if (pending.worker) return;
    pending.pictures.clear();
    for (const std::string& name : files) {
        vfs::VFSFile file;
        if (!vfs::VFS::Instance().GetFile(vfs::VFS::CorrectCase(name), file) || file.GetSize() == 0) continue;
        AheadPicture picture;
        picture.bytes.assign(file.GetData(), file.GetData() + file.GetSize());
        pending.pictures.push_back(std::move(picture));
    }
    if (pending.pictures.empty()) return;
    pending.worker = std::make_unique<util::KestrelThread>(&DecodePictures, &pending);
    // Without a worker every picture is decoded where it is used, as without a start.
    if (pending.worker->GetState() == util::KestrelThread::STATE_FAILED) Discard();
}

bool PictureDecoding::Take(const uint8_t* bytes, size_t size, img::DecodedImage& out) {
    PendingPictures& pending = ThePendingPictures();
    if (!pending.worker || !bytes) return false;
    for (AheadPicture& picture : pending.pictures) {
        if (picture.taken || picture.bytes.size() != size || !std::equal(picture.bytes.begin(), picture.bytes.end(), bytes))
            continue;
        pending.Wait();
        if (picture.status != img::Status::Ok) return false;
        picture.taken = true;
        out = std::move(picture.decoded);
        picture.decoded = img::DecodedImage();
        return true;
    }
    return false;
}

void PictureDecoding::Discard() {
    PendingPictures& pending = ThePendingPictures();
    pending.Wait();
    pending.worker.reset();
    pending.pictures.clear();
}

}  // namespace graphics
