/*
 * Turns each Lua entry of six presentation tables into a record filed in its table. Each
 * LoadObject takes one path: a FieldReader wraps the entry, the fields fill a new record, and
 * FileRecord takes ownership of it. Help alone does more: it drops names without a page suffix
 * before filing and then chains the filed page to its predecessor, so the order of pages in the
 * file decides which links exist.
 */
#include "wvh/data/presentation_tables.h"

#include <cstdlib>
#include <memory>

namespace wvh {

namespace {

// The page number is the last three characters of the name, after an underscore.
constexpr size_t kPageSuffix = 4;

// The length test comes first so that the index cannot wrap below zero on a short name. Only
// length and underscore count: Cooking_abc passes as well as Cooking_001.
bool IsPageName(const std::string& name) {
    return name.size() >= kPageSuffix && name[name.size() - kPageSuffix] == '_';
}

// Needs a name that passed IsPageName; with fewer than three characters the pointer would start
// before the text. Cooking_012 gives 12, a suffix without digits gives 0.
int PageNumber(const std::string& name) { return std::atoi(name.c_str() + name.size() - 3); }

std::string PagePrefix(const std::string& name) { return name.substr(0, name.size() - kPageSuffix); }

}  // namespace

// ---- Help -------------------------------------------------------------------------------------

void WVHHelpData::LoadObject(const script::LuaRef& entry) {
    const FieldReader read(entry, kFileName);
    auto info = std::make_unique<WVHHelpInfo>();
    info->name = read.String("Name");
    info->text = read.String("Text");
    info->image = read.String("Image");
    if (!IsPageName(info->name)) return;
    // The record has been moved away, so linking uses the pointer FileRecord returns; null leaves
    // no page to link.
    WVHHelpInfo* filed = FileRecord(std::move(info));
    if (filed) LinkToPredecessor(filed);
}

// Walks the filed records for the page numbered one lower and sets both links together. For
// Cooking_003, Cooking_002 matches because 2 + 1 is 3. Nothing looks for a higher page, so if 003
// is read before 002 the two stay unlinked.
void WVHHelpData::LinkToPredecessor(WVHHelpInfo* page) {
    const int number = PageNumber(page->name);
    // Page 1 starts a chain, and the 0 of a non-numeric suffix never joins one.
    if (number <= 1) return;
    const std::string prefix = PagePrefix(page->name);
    for (const auto item : m_records) {
        WVHHelpInfo* other = item.value;
        if (other == page || other->name.size() != page->name.size()) continue;
        if (PagePrefix(other->name) != prefix || PageNumber(other->name) + 1 != number) continue;
        other->next = page;
        page->previous = other;
        return;
    }
}

// ---- Whoswho ----------------------------------------------------------------------------------

void WVHWhoswhoData::LoadObject(const script::LuaRef& entry) {
    const FieldReader read(entry, kFileName);
    auto info = std::make_unique<WVHWhoswhoInfo>();
    info->name = read.String("Name");
    info->bioText = read.String("BioText");
    info->charName = read.String("CharName");
    FileRecord(std::move(info));
}

// ---- OurStories -------------------------------------------------------------------------------

void WVHOurStoriesData::LoadObject(const script::LuaRef& entry) {
    const FieldReader read(entry, kFileName);
    auto info = std::make_unique<WVHOurStoriesInfo>();
    info->name = read.String("Name");
    info->description = read.String("Description");
    info->icon = read.String("Icon");
    info->gameID = read.String("GameID");
    FileRecord(std::move(info));
}

// ---- AchievementDisplay -----------------------------------------------------------------------

void WVHAchievementData::LoadObject(const script::LuaRef& entry) {
    const FieldReader read(entry, kFileName);
    auto info = std::make_unique<WVHAchievementInfo>();
    info->name = read.Name("Name");
    info->spriteLayerComplete = read.String("SpriteLayerComplete");
    info->spriteLayerIncomplete = read.String("SpriteLayerIncomplete");
    FileRecord(std::move(info));
}

// ---- DialogStyles -----------------------------------------------------------------------------

void WVHDialogStyleData::LoadObject(const script::LuaRef& entry) {
    const FieldReader read(entry, kFileName);
    auto info = std::make_unique<WVHDialogStyleInfo>();
    info->name = read.Name("Name");
    info->spriteSet = read.String("SpriteSet");
    info->hasTipPoint = read.Bool("HasTipPoint", false);
    // The fallbacks passed here overwrite the member initializers of WVHDialogStyleInfo, so a new
    // default has to be set in both places.
    info->textFont = read.String("TextFont", "smallfont");
    info->headingFont = read.String("HeadingFont", "smallfont");
    info->hasHeading = read.Bool("HasHeading", false);
    info->headingScale = read.Float("HeadingScale", 1.0f);
    info->textScale = read.Float("TextScale", 1.0f);
    info->headingOffsetY = read.Float("HeadingOffsetY", 0.0f);
    info->textOffsetX = read.Float("TextOffsetX", 0.0f);
    info->textOffsetY = read.Float("TextOffsetY", 0.0f);
    info->textOffsetBottomY = read.Float("TextOffsetBottomY", 0.0f);
    info->stretch = read.Bool("Stretch", true);
    FileRecord(std::move(info));
}

// ---- TutorialTips -----------------------------------------------------------------------------

void WVHTutorialPopupData::LoadObject(const script::LuaRef& entry) {
    const FieldReader read(entry, kFileName);
    auto info = std::make_unique<WVHTutorialPopupInfo>();
    info->name = read.Name("Name");
    // The style is kept as a name; whether DialogStyles has it is not checked while loading.
    info->dialogStyle = read.Name("DialogStyle", "tipbubble");
    info->promptTitle = read.String("PromptTitle");
    info->promptText = read.String("PromptText");
    info->attentionObj = read.Name("AttentionObj");
    info->hasOKButton = read.Bool("HasOKButton", true);
    FileRecord(std::move(info));
}

}  // namespace wvh
