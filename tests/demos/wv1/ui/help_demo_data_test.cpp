// The demo data the help screen names: its panel with every widget the screen binds, the help
// pages with their pictures and the texts of their titles and pages in every language.
#include <gtest/gtest.h>

#include <unistd.h>

#include <map>
#include <string>

#include "platform/image/image_codec.h"
#include "tests/support/core/table_fields.h"
#include "tests/support/demo_data_folder.h"
#include "tests/support/temp_dir.h"

namespace {

using scripttest::FieldOf;

// Runs in the demo's data folder.
class HelpDemoData : public demotest::DemoDataFolderTest {};

bool HasKey(const std::string& table, const std::string& key) {
    return ("\n" + testsupport::TempDir::Read(table)).find("\n" + key + " = ") != std::string::npos;
}

TEST_F(HelpDemoData, EveryPageOfTheHelpScreenHasItsPictureTitleAndText) {
    const std::map<std::string, std::string> texts = FieldOf("infos/help.lua", "Help", "Text");
    const std::map<std::string, std::string> images = FieldOf("infos/help.lua", "Help", "Image");
    const std::map<std::string, std::string> props = FieldOf("infos/props.lua", "Props", "Name");
    // The default context and a page for each prop the player clicks.
    for (const char* page : {"help_001", "help_002", "help_003", "Counter_001", "Table_001", "Cashier_001"}) {
        SCOPED_TRACE(page);
        ASSERT_NE(texts.find(page), texts.end());
        const std::string name(page);
        if (name.rfind("help_", 0) != 0) {
            EXPECT_NE(props.find(name.substr(0, name.size() - 4)), props.end());
        }
        const auto image = images.find(page);
        ASSERT_NE(image, images.end());
        const std::string bytes = testsupport::TempDir::Read(image->second);
        img::DecodedImage decoded;
        EXPECT_EQ(img::DecodeImage(reinterpret_cast<const uint8_t*>(bytes.data()), bytes.size(), decoded),
                  img::Status::Ok)
            << image->second;
        for (const char* table : {"localization/english.txt", "localization/french.txt"}) {
            EXPECT_TRUE(HasKey(table, page)) << table;
            EXPECT_TRUE(HasKey(table, texts.at(page))) << table;
        }
    }
    for (const char* picture : {"ui_img/help/arrow_left.png", "ui_img/help/arrow_right.png",
                                "ui_img/help/arrow_left_over.png", "ui_img/help/arrow_right_over.png"})
        EXPECT_FALSE(testsupport::TempDir::Read(picture).empty()) << picture;
}

}  // namespace
