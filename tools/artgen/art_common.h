#pragma once
// Shared pieces of the picture generator: writing a picture as PNG or a text file, and the list of picture
// groups. Each group lives in its own file and writes its pictures under the data folder;
// it answers false when one could not be written.

#include <cstdint>
#include <filesystem>
#include <string>

#include "platform/image/image_codec.h"

namespace artgen {

// A colour with channels from 0 to 1.
struct Rgb {
    float r, g, b;
};

// The ARGB word of a colour and an alpha (channels clamped to 0..1 and rounded).
uint32_t Argb(float a, const Rgb& c);
// From a (t = 0) to b (t = 1).
Rgb Mix(const Rgb& a, const Rgb& b, float t);

// The look of a control that cannot be used: each pixel's colour turned to a light grey of
// its brightness (half way to a pale grey), its alpha kept.
img::Picture Greyed(const img::Picture& picture);

// A soft ellipse filling the picture: `strength` opaque in the middle, fading as 1 - r * r
// to clear at the edges (shadows, additive lights).
img::Picture SoftDisc(uint32_t width, uint32_t height, const Rgb& colour, float strength);

// Paints a colour over the pixel with the given coverage (source-over on straight alpha).
void Blend(img::Picture& picture, uint32_t x, uint32_t y, const Rgb& colour, float alpha);

// Calls paint(x, y, px, py) for every pixel with its centre in pixel units.
template <typename Paint>
void EachPixel(img::Picture& picture, Paint paint) {
    for (uint32_t y = 0; y < picture.height; ++y) {
        for (uint32_t x = 0; x < picture.width; ++x) {
            paint(x, y, static_cast<float>(x) + 0.5f, static_cast<float>(y) + 0.5f);
        }
    }
}

// Shape helpers on signed distances in pixels (negative inside):
// the coverage of a pixel by a shape, a one-pixel soft edge;
float Coverage(float distance);
// the distance to a box given by its centre and half sides;
float BoxDistance(float px, float py, float cx, float cy, float hx, float hy);
// the distance to a disc.
float DiscDistance(float px, float py, float cx, float cy, float radius);

// The engine shows its error picture in place of a texture whose sides are not powers of two,
// so every picture written here has such sides. A picture drawn into a box of its own size
// is painted at its own size and padded (PadToPowerOfTwo, the sprite entry cutting the pad
// off with PaddingClip); one stretched into a box anyway is painted larger in the units of
// the pixels it is shown at (ShownCentre).
//
// The picture at the top left of the smallest canvas with power-of-two sides, the rest clear.
img::Picture PadToPowerOfTwo(const img::Picture& picture);
// The sprite entry's fields that show only the painted width x height of a picture padded by
// PadToPowerOfTwo (", ClipX = 8"); empty when nothing was padded.
std::string PaddingClip(uint32_t width, uint32_t height);
// The centre of pixel `index` of a side painted `painted` pixels long, in the units of the
// `shown` pixels that side is drawn at.
float ShownCentre(uint32_t index, uint32_t painted, float shown);

// Writes the picture as PNG, making the folders; prints the path or the failure.
bool Write(const std::filesystem::path& path, const img::Picture& picture);
// Writes a text file (a picture's description, an animation source) the same way.
bool WriteText(const std::filesystem::path& path, const std::string& text);

// Picture groups (one file each).
bool WriteFrameworkArt(const std::filesystem::path& data);  // error picture, arrow cursor
bool WriteMenuArt(const std::filesystem::path& data);       // main-menu panel
bool WriteBootArt(const std::filesystem::path& data);       // boot pages
bool WriteLoadingArt(const std::filesystem::path& data);    // loading panel
bool WritePopupArt(const std::filesystem::path& data);      // popups, yes/no and prompt boxes
bool WriteListsArt(const std::filesystem::path& data);      // the Lists screen
bool WriteOptionsArt(const std::filesystem::path& data);    // option dialogs, flags, achievement medals
bool WriteDeveloperArt(const std::filesystem::path& data);  // code panels' pictures, text caret
bool WriteCheatArt(const std::filesystem::path& data);      // the shop cheat panel's dark button
bool WriteTextArt(const std::filesystem::path& data);       // the Text page: inline icons, note
bool WriteScoreFontArt(const std::filesystem::path& data);  // the score font's sheets and description
bool WriteNumberArt(const std::filesystem::path& data);     // number strip and its ini file
bool WriteParticlesArt(const std::filesystem::path& data);  // the effect files' particle pictures
bool WriteFigureArt(const std::filesystem::path& data);     // the figure's parts and animation sources
bool WriteBipedArt(const std::filesystem::path& data);      // the waving biped's bones and animation source
bool WriteSoftbodyArt(const std::filesystem::path& data);   // the soft-body banner
bool WritePropArt(const std::filesystem::path& data);       // the props' parts, state animations, item pictures
bool WriteDecoArt(const std::filesystem::path& data);       // the plant picture and shadow, the lamp figure
bool WriteHintArt(const std::filesystem::path& data);       // the hint arrow's frames
bool WriteLogicPropArt(const std::filesystem::path& data);  // tea shelf, refiller crate, kiln, progress bar
bool WriteMenuSceneArt(const std::filesystem::path& data);  // the main menu's background scene
bool WriteCatArt(const std::filesystem::path& data);        // the shop cat's parts and animation sources
bool WriteCatBarArt(const std::filesystem::path& data);     // the shop cat's patience bar
bool WriteStoryArt(const std::filesystem::path& data);      // the cutscene's story strip
bool WriteLevelArt(const std::filesystem::path& data);      // the demo shop's background, its furniture
bool WriteBubbleArt(const std::filesystem::path& data);     // the customers' bubble, payment and heart pictures
bool WriteAutoFormArt(const std::filesystem::path& data);   // the auto-form bubble, the mini timers
bool WriteHudScoreArt(const std::filesystem::path& data);   // the HUD clock and the score bar's gold fills
bool WriteHudArt(const std::filesystem::path& data);        // the in-level HUD: inventory boards, plate, bar, star
bool WriteHelpArt(const std::filesystem::path& data);       // the help screen's arrows and page pictures, help marker
// ---- level banners ----
bool WriteLevelBannerArt(const std::filesystem::path& data);  // the day's opening and closing banners
// ---- level popups ----
bool WriteResultStarArt(const std::filesystem::path& data);  // the level boxes' stars, result pictures, trophies
// ---- dialog windows ----
bool WriteDialogArt(const std::filesystem::path& data);  // the tip and speech windows' frame pieces
// ---- level-event popup ----
bool WriteMinigameArt(const std::filesystem::path& data);  // the event banner, ring disc and segments, icons
bool WriteMapArt(const std::filesystem::path& data);  // the world map: path, ground, nodes, stars, avatar, panel
bool WriteTrophyArt(const std::filesystem::path& data);  // the trophy room: wall, shelf, trophies won and not
// ---- the shop before the day ----
bool WriteShopArt(const std::filesystem::path& data);  // upgrade tag, menu cards, shop page, faces, player pictures
// ---- ad panel ----
bool WriteAdArt(const std::filesystem::path& data);  // the ad panel's close button in its three states
// ---- refill shelves ----
bool WriteRefillArt(const std::filesystem::path& data);  // the shelves' stock pictures ui_refill_0..9
// ---- the game's settings ----
bool WriteSettingsArt(const std::filesystem::path& data);  // slider knob, profile rows' backgrounds
bool WriteMenuProfileArt(const std::filesystem::path& data);  // the main menu's empty profile slot
bool WriteIconArt(const std::filesystem::path& data);  // the game window's icon (beside the data folder)
bool WriteExtrasArt(const std::filesystem::path& data);  // who's-who portraits, our-stories icons
bool WriteVfxBannerArt(const std::filesystem::path& data);  // the effects page's banner scenes and covers
bool WriteVfxSnowArt(const std::filesystem::path& data);  // the snow's flake pictures
bool WriteWidgetsArt(const std::filesystem::path& data);  // the Widgets page: dial, graph, route, calendar cells
bool WriteDropsArt(const std::filesystem::path& data);  // the drop effect's drop and splash
bool WriteColorPickerArt(const std::filesystem::path& data);  // the editors' colour wheel, square, alpha bar, marker
bool WriteCutsceneArt(const std::filesystem::path& data);  // the keyframed scenes' sign, butterfly, sparkle, logo pieces
bool WriteCharacterArt(const std::filesystem::path& data);  // the character cutscene's bodies, heads, mouths, arm, legs
bool WriteSceneTilesArt(const std::filesystem::path& data);  // the scene editor's sample background tiles

}  // namespace artgen
