#pragma once
// The records of the more-games tables: one entry of "game_links.lua" (a title, a group of
// titles or a store link, shown in a panel of the game or in a popup of its own) and one
// address of "urls.lua".

#include <array>
#include <cstdint>
#include <string>
#include <vector>

namespace gameflow {

struct GameLinkInfo {
    // The store addresses' keys, in the order the addresses are kept.
    static constexpr std::array<const char*, 6> kUrlKeys = {"Win32Url", "OSXUrl",     "iPhoneUrl",
                                                            "iPadUrl",  "AndroidUrl", "WiiUrl"};

    std::string Name;
    std::string ImageWidgetName;  // the widget that shows the entry's image in a parent panel
    std::string TextWidgetName;   // the widget that shows Text
    std::string Text;
    std::string ImageOff;   // the image widget's normal image
    std::string ImageOver;  // and its mouse-over image
    std::string Parent;     // the entry this one is listed under
    std::string ParentUI;   // the name of an ordinary panel that shows this entry
    std::string Trailer;    // clip names separated by ",", ";" or "|"
    std::string ScreenshotList;
    std::string ScreenshotPopup;
    std::string ScreenshotBaseName;
    int32_t ScreenshotCount = 0;
    std::array<std::string, 6> Urls;  // by kUrlKeys
    std::string UIFile;                // the entry's own popup ("ui/" + UIFile + ".ui")
    std::string CloseBtn;              // that popup's close button
    int32_t Index = 0;                 // order of loading
    std::vector<GameLinkInfo*> Children;  // sorted by Index; not owned
    bool Valid = false;                   // the entry can be shown

    // The address the entry opens: its first one.
    const std::string& GetUrl() const { return Urls[0]; }
    bool HasUrl() const { return !Urls[0].empty(); }
};

struct GameUrlInfo {
    std::string Name;
    std::string Language;
    std::string Version;
    std::string Platform;
    std::string URL;
};

}  // namespace gameflow
