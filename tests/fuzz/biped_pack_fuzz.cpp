// Fuzzes the biped animation reader. The first input byte chooses the form of the rest:
//   even: the rest is a pack ("anim/mega.pak") as it is;
//   odd:  the rest is one animation in the binary form (a ".bpp" file).
// Every animation taken is written in the binary form again and read back, so the writer
// sees whatever the reader let through.

#include <cstdint>
#include <string>

#include "engine/anim/bones/biped_animation_set.h"
#include "engine/anim/bones/biped_binary.h"
#include "engine/core/files/memory_file.h"
#include "tests/fuzz/fuzz_log.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    fuzzsupport::QuietLog();
    if (size == 0) return 0;
    bones::BipedAnimationSet set;
    if (data[0] & 1)
        set.AddAnimationBin("fuzz.bpp", data + 1, size - 1);
    else
        set.LoadPAKFromMemory(data + 1, size - 1, "fuzz");

    for (size_t i = 0; i < set.GetCount(); ++i) {
        const bones::BipedAnimation* animation = set.FindAnimation(set.GetNameAt(i));
        if (!animation) continue;
        util::MemoryFile out;
        out.Open();
        bones::BipedBinary::Write(*animation, out);
        bones::BipedAnimation again;
        bones::BipedBinary::Read(out.GetData(), out.GetSize(), "again", again);
    }
    return 0;
}
