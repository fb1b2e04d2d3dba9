#pragma once
// The tables of the game's presentation: help pages, character biographies, the entries
// of the other-stories panel, achievement images, dialog styles and tutorial tips. Each
// record starts with its Name (the table key); Help, Whoswho and OurStories keep it as text.

#include <cstdint>
#include <string>

#include "wvh/data/data_table.h"
#include "wvh/data/field_reader.h"

namespace wvh {

// "infos/help.lua", global Help. A page name is a prefix, "_" and a three-character page
// number (Cooking_001); pages of one prefix are chained by their numbers.
struct WVHHelpInfo {
    std::string name;
    std::string text;
    std::string image;
    WVHHelpInfo* previous = nullptr;  // the page numbered one lower, read before this one
    WVHHelpInfo* next = nullptr;      // the page numbered one higher, read after this one

    const std::string& NameText() const { return name; }
};

class WVHHelpData : public WVHDataTable<WVHHelpData, WVHHelpInfo> {
public:
    static constexpr const char* kFileName = "infos/help.lua";
    static constexpr const char* kGlobalName = "Help";
    // A page whose name is not of the page-name form is dropped without a message. A filed
    // page numbered above 1 is linked to the first page read before it with a name of the
    // same length and prefix and the number one lower.
    void LoadObject(const script::LuaRef& entry) override;

private:
    void LinkToPredecessor(WVHHelpInfo* page);
};

// "infos/whoswho.lua", global Whoswho.
struct WVHWhoswhoInfo {
    std::string name;
    std::string bioText;
    std::string charName;

    const std::string& NameText() const { return name; }
};

class WVHWhoswhoData : public WVHDataTable<WVHWhoswhoData, WVHWhoswhoInfo> {
public:
    static constexpr const char* kFileName = "infos/whoswho.lua";
    static constexpr const char* kGlobalName = "Whoswho";
    void LoadObject(const script::LuaRef& entry) override;
};

// "infos/ourstories.lua", global OurStories.
struct WVHOurStoriesInfo {
    std::string name;
    std::string description;
    std::string icon;
    std::string gameID;

    const std::string& NameText() const { return name; }
};

class WVHOurStoriesData : public WVHDataTable<WVHOurStoriesData, WVHOurStoriesInfo> {
public:
    static constexpr const char* kFileName = "infos/ourstories.lua";
    static constexpr const char* kGlobalName = "OurStories";
    void LoadObject(const script::LuaRef& entry) override;
};

// "infos/achievementdisplay.lua", global AchievementDisplay.
struct WVHAchievementInfo {
    names::HashedName name;
    std::string spriteLayerComplete;
    std::string spriteLayerIncomplete;

    const std::string& NameText() const { return name.name; }
};

class WVHAchievementData : public WVHDataTable<WVHAchievementData, WVHAchievementInfo> {
public:
    static constexpr const char* kFileName = "infos/achievementdisplay.lua";
    static constexpr const char* kGlobalName = "AchievementDisplay";
    void LoadObject(const script::LuaRef& entry) override;
};

// "infos/dialogstyles.lua", global DialogStyles. Offsets are fractions of the screen size.
struct WVHDialogStyleInfo {
    names::HashedName name;
    std::string spriteSet;
    bool hasTipPoint = false;
    std::string textFont = "smallfont";
    std::string headingFont = "smallfont";
    bool hasHeading = false;
    float headingScale = 1.0f;
    float textScale = 1.0f;
    float headingOffsetY = 0.0f;
    float textOffsetX = 0.0f;
    float textOffsetY = 0.0f;
    float textOffsetBottomY = 0.0f;
    bool stretch = true;

    const std::string& NameText() const { return name.name; }
};

class WVHDialogStyleData : public WVHDataTable<WVHDialogStyleData, WVHDialogStyleInfo> {
public:
    static constexpr const char* kFileName = "infos/dialogstyles.lua";
    static constexpr const char* kGlobalName = "DialogStyles";
    void LoadObject(const script::LuaRef& entry) override;
};

// "infos/tutorialtips.lua", global TutorialTips.
struct WVHTutorialPopupInfo {
    names::HashedName name;
    names::HashedName dialogStyle;  // "tipbubble" when missing
    std::string promptTitle;
    std::string promptText;
    names::HashedName attentionObj;
    bool hasOKButton = true;

    const std::string& NameText() const { return name.name; }
};

class WVHTutorialPopupData : public WVHDataTable<WVHTutorialPopupData, WVHTutorialPopupInfo> {
public:
    static constexpr const char* kFileName = "infos/tutorialtips.lua";
    static constexpr const char* kGlobalName = "TutorialTips";
    void LoadObject(const script::LuaRef& entry) override;
};

}  // namespace wvh
