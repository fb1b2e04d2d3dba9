// artgen: draws the demo game's generated pictures into its data folder.
//
//   artgen [data folder]   (default: demos/wv1/data, relative to the working folder)
//
// The pictures come in groups, one file each (see art_common.h). The output depends only
// on this program and libpng, so running it again reproduces the committed files.

#include <cstdio>
#include <filesystem>

#include "tools/artgen/art_common.h"
#include "tools/artgen/figure_sheet.h"

// Resolves one data folder from the command line and hands it to one writer after another, folding
// their results into a single flag that becomes the exit status. The groups share no object here:
// they receive the same path and meet only through the files they leave under it. A failing group
// doesn't stop the run, so one pass attempts everything and may leave a partly updated folder
// behind.
int main(int argc, char** argv) {
    if (argc > 2) {
        std::fprintf(stderr, "usage: artgen [data folder]\n");
        // Leaves before anything is written; 2 keeps a wrong call apart from 1, a failed write.
        return 2;
    }
    // More than one argument was turned away above, so what falls to the default here is a call
    // with none.
    const std::filesystem::path data = argc == 2 ? argv[1] : "demos/wv1/data";
    bool written = artgen::WriteFrameworkArt(data);
    // The call stands left of && on purpose: with `written` first, one failure would short-circuit
    // and skip the groups that follow. If this one returns false, the boot art is still drawn, and
    // true && false keeps the flag false to the end.
    written = artgen::WriteMenuArt(data) && written;
    written = artgen::WriteBootArt(data) && written;
    written = artgen::WriteLoadingArt(data) && written;
    written = artgen::WritePopupArt(data) && written;
    written = artgen::WriteListsArt(data) && written;
    written = artgen::WriteOptionsArt(data) && written;
    written = artgen::WriteDeveloperArt(data) && written;
    written = artgen::WriteTextArt(data) && written;
    written = artgen::WriteScoreFontArt(data) && written;
    written = artgen::WriteNumberArt(data) && written;
    written = artgen::WriteParticlesArt(data) && written;
    written = artgen::WriteFigureArt(data) && written;
    written = artgen::WriteBipedArt(data) && written;
    written = artgen::WriteSoftbodyArt(data) && written;
    written = artgen::WritePropArt(data) && written;
    written = artgen::WriteDecoArt(data) && written;
    written = artgen::WriteCutsceneArt(data) && written;
    written = artgen::WriteCharacterArt(data) && written;
    written = artgen::WriteHintArt(data) && written;
    // Puts part pictures and .va1 animation sources into vanim/, so it has to stay above the
    // figure sheet call.
    written = artgen::WriteLogicPropArt(data) && written;
    written = artgen::WriteMenuSceneArt(data) && written;
    written = artgen::WriteCatArt(data) && written;
    written = artgen::WriteCatBarArt(data) && written;
    written = artgen::WriteStoryArt(data) && written;
    written = artgen::WriteLevelArt(data) && written;
    written = artgen::WriteBubbleArt(data) && written;
    written = artgen::WriteAutoFormArt(data) && written;
    written = artgen::WriteHudScoreArt(data) && written;
    written = artgen::WriteHudArt(data) && written;
    written = artgen::WriteHelpArt(data) && written;
    written = artgen::WriteLevelBannerArt(data) && written;
    written = artgen::WriteResultStarArt(data) && written;
    written = artgen::WriteDialogArt(data) && written;
    written = artgen::WriteMinigameArt(data) && written;
    written = artgen::WriteShopArt(data) && written;
    written = artgen::WriteMapArt(data) && written;
    written = artgen::WriteTrophyArt(data) && written;
    written = artgen::WriteAdArt(data) && written;
    written = artgen::WriteRefillArt(data) && written;
    written = artgen::WriteSettingsArt(data) && written;
    written = artgen::WriteMenuProfileArt(data) && written;
    written = artgen::WriteIconArt(data) && written;
    written = artgen::WriteCheatArt(data) && written;
    written = artgen::WriteExtrasArt(data) && written;
    written = artgen::WriteVfxBannerArt(data) && written;
    written = artgen::WriteVfxSnowArt(data) && written;
    written = artgen::WriteWidgetsArt(data) && written;
    written = artgen::WriteDropsArt(data) && written;
    written = artgen::WriteColorPickerArt(data) && written;
    written = artgen::WriteSceneTilesArt(data) && written;
    // Last: it packs the part pictures the figure groups above wrote.
    written = artgen::WriteFigureSheet(data) && written;
    // The flag can't turn true again once a group has failed, so 0 means that every group
    // succeeded.
    return written ? 0 : 1;
}
