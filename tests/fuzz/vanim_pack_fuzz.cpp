// Fuzzes the vertex-animation pack reader. The first input byte chooses the form of the rest:
//   even: the rest is the pack file as it is;
//   odd:  the rest is the inflated block of one animation, which the harness compresses and
//         wraps in a valid pack (object count from the next four bytes), so mutations reach
//         the counts, indices and frames that behind a zlib stream they would almost never.
// The pack is loaded from memory and every animation it names is decoded.

#include <zlib.h>

#include <cstdint>
#include <cstring>
#include <memory>
#include <string>
#include <vector>

#include "engine/anim/bones/vanim_file.h"
#include "tests/fuzz/fuzz_log.h"

namespace {

void PutU32(std::vector<uint8_t>& out, uint32_t value) {
    const uint8_t* bytes = reinterpret_cast<const uint8_t*>(&value);
    out.insert(out.end(), bytes, bytes + 4);
}

std::vector<uint8_t> WrapBlock(const uint8_t* data, size_t size) {
    uint32_t objects = 0;
    if (size >= 4) {
        std::memcpy(&objects, data, 4);
        data += 4;
        size -= 4;
    }
    std::vector<uint8_t> packed(compressBound(size));
    uLongf packedSize = packed.size();
    compress2(packed.data(), &packedSize, data, size, 1);
    std::vector<uint8_t> pack;
    PutU32(pack, bones::VAnimFile::kMagic);
    PutU32(pack, bones::VAnimFile::kVersion);
    PutU32(pack, 1);
    const char name[bones::VAnimFile::kNameSize] = "fuzz";
    pack.insert(pack.end(), name, name + sizeof(name));
    PutU32(pack, objects);
    PutU32(pack, 1);   // frame count
    PutU32(pack, 30);  // frames per second
    PutU32(pack, bones::VAnimFile::kFileHeaderSize + bones::VAnimFile::kHeaderSize);
    PutU32(pack, static_cast<uint32_t>(packedSize));
    PutU32(pack, static_cast<uint32_t>(size));
    PutU32(pack, 0);
    pack.insert(pack.end(), packed.begin(), packed.begin() + packedSize);
    return pack;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    fuzzsupport::QuietLog();
    if (size == 0) return 0;
    std::vector<uint8_t> pack;
    if (data[0] & 1)
        pack = WrapBlock(data + 1, size - 1);
    else
        pack.assign(data + 1, data + size);

    bones::VAnimFile file;
    if (!file.LoadFromMemory(pack.data(), pack.size(), "fuzz")) return 0;
    std::vector<std::string> names;
    file.AppendNames(names);
    for (const std::string& name : names) {
        std::unique_ptr<bones::VAnimData> animation = file.GetAnimation(name);
        if (animation) animation->Finish();
    }
    return 0;
}
