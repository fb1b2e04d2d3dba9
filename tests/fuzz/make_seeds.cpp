// Writes the seed files of the picture and save fuzz targets, for which no command-line tool
// of ours writes files: small pictures from the picture encoders and save images from the
// save store, into <corpus folder>/<target>/.
//
//   make_fuzz_seeds tests/fuzz/corpus

#include <cstdint>
#include <cstdio>
#include <filesystem>
#include <string>
#include <vector>

#include "engine/core/files/memory_file.h"
#include "engine/core/save/game_rms.h"
#include "engine/core/save/save_host.h"
#include "platform/image/image_codec.h"
#include "tests/fuzz/fuzz_log.h"

namespace {

namespace fs = std::filesystem;

bool WriteSeed(const fs::path& path, const uint8_t* data, size_t size) {
    FILE* file = std::fopen(path.c_str(), "wb");
    if (!file) return false;
    bool ok = std::fwrite(data, 1, size, file) == size;
    return std::fclose(file) == 0 && ok;
}

// An 8 x 8 picture with a colour ramp and four levels of transparency, so that every channel
// and the alpha paths of the decoders are reached.
img::Picture RampPicture() {
    img::Picture picture(8, 8, img::Format::A8R8G8B8);
    for (uint32_t y = 0; y < picture.height; ++y)
        for (uint32_t x = 0; x < picture.width; ++x)
            picture.SetArgb(x, y, (0x3Fu + 0x40u * (x / 2 % 4)) << 24 | (x * 32) << 16 | (y * 32) << 8 | 0x80);
    return picture;
}

bool WritePictures(const fs::path& folder) {
    const img::Picture picture = RampPicture();
    const std::pair<img::FileFormat, const char*> formats[] = {{img::FileFormat::PNG, "ramp.png"},
                                                               {img::FileFormat::JPG, "ramp.jpg"},
                                                               {img::FileFormat::BMP, "ramp.bmp"},
                                                               {img::FileFormat::TGA, "ramp.tga"},
                                                               {img::FileFormat::DDS, "ramp.dds"}};
    for (const auto& [format, name] : formats) {
        std::vector<uint8_t> file;
        if (img::EncodeImage(picture, format, file) != img::Status::Ok) return false;
        if (!WriteSeed(folder / name, file.data(), file.size())) return false;
    }
    // A DDS file with its whole mip chain.
    std::vector<uint8_t> file;
    if (img::EncodeImage(img::MakeMipChain(picture, img::FullMipCount(8, 8)), img::FileFormat::DDS, file) !=
        img::Status::Ok)
        return false;
    return WriteSeed(folder / "ramp_mips.dds", file.data(), file.size());
}

// The store only serialises here: it never reads or writes its folder.
class SeedHost : public save::SaveHost {
public:
    std::string GetSaveFolder() override { return "/nonexistent/"; }
    std::string GetSaveFileName() override { return "seed.rms"; }
    std::string GetCheatKeyword() override { return "we_love_tulips"; }
    std::u16string GetText(const std::string&) override { return std::u16string(); }
    void ShowMessageBox(const std::u16string&, const std::u16string&) override {}
};

class ChunkedStore : public save::GameRMS {
public:
    using save::GameRMS::GameRMS;
    bool UsesChunkedLayout() const override { return true; }
};

// Two players, the second one current, as a store in use has them. Compressed: the plain
// images hold every player record (80 KB and more), too big to mutate quickly.
bool WriteSave(save::GameRMS& store, const fs::path& path) {
    store.Reset();
    if (!store.AddProfile("Ada", "english", "") || !store.AddProfile("Brook", "english", "")) return false;
    store.SetProfile(1);
    store.SetLanguage("english");
    util::MemoryFile image;
    image.Open();
    if (!store.SaveData(image) || !store.UpdateChecksum(image)) return false;
    if (!store.CompressFile(image)) return false;
    return WriteSeed(path, image.GetData(), image.GetSize());
}

bool WriteSaves(const fs::path& folder) {
    SeedHost host;
    save::GameRMS legacy(host);
    ChunkedStore chunked(host);
    return WriteSave(legacy, folder / "legacy.rms") && WriteSave(chunked, folder / "chunked.rms");
}

}  // namespace

int main(int argc, char** argv) {
    if (argc != 2) {
        std::fprintf(stderr, "usage: %s <corpus folder>\n", argv[0]);
        return 2;
    }
    fuzzsupport::QuietLog();
    const fs::path corpus = argv[1];
    std::error_code ec;
    fs::create_directories(corpus / "image_decode_fuzz", ec);
    fs::create_directories(corpus / "save_load_fuzz", ec);
    if (!WritePictures(corpus / "image_decode_fuzz") || !WriteSaves(corpus / "save_load_fuzz")) {
        std::fprintf(stderr, "%s: a seed could not be made\n", argv[0]);
        return 1;
    }
    return 0;
}
