// The game's data files on their own: the error picture, every picture's sides, the developer
// panels' pictures, the resolution presets, the hand-written string tables and the word filter.

#include <gtest/gtest.h>

#include <algorithm>
#include <cctype>
#include <cstdint>
#include <filesystem>
#include <string>
#include <vector>

#include "engine/gameflow/screen/screen_resolution_data.h"
#include "engine/text/localization/swear.h"
#include "platform/image/image_codec.h"
#include "tests/support/temp_dir.h"
#include "tools/bcolpack/source_text.h"

namespace {

using gameflow::ScreenResolutionData;
using gameflow::ScreenResolutionInfo;
using testsupport::TempDir;

TEST(DemoData, ErrorPictureIsASmallPowerOfTwoPicture) {
    const std::string path = std::string(WV_DEMO_DATA_DIR) + "/framework/error.png";
    const std::string bytes = testsupport::TempDir::Read(path);
    img::ImageInfo info;
    ASSERT_EQ(img::ReadImageInfo(reinterpret_cast<const uint8_t*>(bytes.data()), bytes.size(), info), img::Status::Ok);
    EXPECT_TRUE(img::IsPowerOfTwo(info.width));
    EXPECT_TRUE(img::IsPowerOfTwo(info.height));
    EXPECT_LE(info.width, 64u);
    EXPECT_EQ(info.fileFormat, img::FileFormat::PNG);
}

// The engine draws the error picture in place of a picture whose width or height is not a power
// of two (while "EnableBaby" is on, as it is by default): every picture of the data folder has
// such sides. The failure names each picture that has not, with its size.
TEST(DemoData, EveryPictureHasPowerOfTwoSides) {
    const std::filesystem::path root = WV_DEMO_DATA_DIR;
    const std::vector<std::string> pictureExtensions{".png", ".jpg", ".jpeg", ".tga", ".bmp", ".dds"};
    size_t pictures = 0;
    std::vector<std::string> offenders;
    for (const auto& file : std::filesystem::recursive_directory_iterator(root)) {
        if (!file.is_regular_file()) continue;
        std::string extension = file.path().extension().string();
        std::transform(extension.begin(), extension.end(), extension.begin(),
                       [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
        if (std::find(pictureExtensions.begin(), pictureExtensions.end(), extension) == pictureExtensions.end())
            continue;
        ++pictures;
        const std::string name = file.path().lexically_relative(root).generic_string();
        const std::string bytes = TempDir::Read(file.path().string());
        img::ImageInfo info;
        if (img::ReadImageInfo(reinterpret_cast<const uint8_t*>(bytes.data()), bytes.size(), info) != img::Status::Ok) {
            offenders.push_back(name + " (unreadable)");
        } else if (!img::IsPowerOfTwo(info.width) || !img::IsPowerOfTwo(info.height)) {
            offenders.push_back(name + " (" + std::to_string(info.width) + " x " + std::to_string(info.height) + ")");
        }
    }
    EXPECT_GT(pictures, 0u) << "no pictures under " << root;
    std::sort(offenders.begin(), offenders.end());
    std::string list;
    for (const std::string& offender : offenders) list += "\n  " + offender;
    EXPECT_TRUE(offenders.empty()) << offenders.size() << " pictures without power-of-two sides:" << list;
}

// The pictures the developer panels built in code and the text caret name: all present,
// readable and of power-of-two sides.
TEST(DemoData, DeveloperPanelPicturesAndTheCaretExist) {
    for (const char* name : {"framework/panel_bg.png", "framework/entry.png", "framework/button_off.png",
                             "framework/button_over.png", "framework/button_click.png", "framework/checked.png",
                             "framework/unchecked.png", "framework/light.png", "framework/blue.png", "framework/dark.png",
                             "ui_img/cursor.png"}) {
        SCOPED_TRACE(name);
        const std::string bytes = testsupport::TempDir::Read(std::string(WV_DEMO_DATA_DIR) + "/" + name);
        img::ImageInfo info;
        ASSERT_EQ(img::ReadImageInfo(reinterpret_cast<const uint8_t*>(bytes.data()), bytes.size(), info),
                  img::Status::Ok);
        EXPECT_TRUE(img::IsPowerOfTwo(info.width));
        EXPECT_TRUE(img::IsPowerOfTwo(info.height));
    }
}

TEST(ResolutionDemoData, TheGamesPresetsLoadAndFitItsOwnSize) {
    ScreenResolutionData data(std::string(WV_DEMO_DATA_DIR) + "/infos/resolutions.lua");
    data.Load();
    const ScreenResolutionInfo* best = data.FindBest(1366, 768, {});
    ASSERT_NE(best, nullptr);
    EXPECT_EQ(best->width, 1366);
    EXPECT_EQ(best->height, 768);
    for (const auto& item : data.GetRecords()) {
        EXPECT_GT(item.value->width, 0) << item.value->name;
        EXPECT_FALSE(item.value->platform.empty()) << item.value->name;
    }
}

// The demo's hand-written texts: every language packs and has the same keys with the
// same number of parameter markers.
TEST(DemoData, StringTableSourcesMatchAcrossLanguages) {
    const std::string folder = std::string(WV_DEMO_DATA_DIR) + "/localization/";
    std::vector<bcolpack::SourceEntry> english, french;
    std::string error;
    ASSERT_TRUE(bcolpack::ParseSource(TempDir::Read(folder + "english.txt"), english, error)) << error;
    ASSERT_TRUE(bcolpack::ParseSource(TempDir::Read(folder + "french.txt"), french, error)) << error;
    ASSERT_FALSE(english.empty());
    ASSERT_EQ(english.size(), french.size());

    auto markers = [](const std::u16string& text) {
        size_t count = 0;
        for (size_t at = text.find(u"%PARAM%"); at != std::u16string::npos; at = text.find(u"%PARAM%", at + 1)) ++count;
        return count;
    };
    for (size_t i = 0; i < english.size(); ++i) {
        EXPECT_EQ(english[i].key, french[i].key);
        EXPECT_EQ(markers(english[i].text), markers(french[i].text)) << english[i].key;
    }
}

TEST(DemoData, WordFilterLoads) {
    lang::Swear filter;
    ASSERT_TRUE(filter.Load(std::string(WV_DEMO_DATA_DIR) + "/scripts/swear.lua"));
    EXPECT_EQ(filter.GetRules().size(), 2u);
    std::u16string result;
    filter.Filter(u"Darn it, nincompoop", result, true);
    EXPECT_EQ(result, u"- it, ***");
}

}  // namespace
