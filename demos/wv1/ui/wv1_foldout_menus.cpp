/*
 * Each handler hands its event on to the framework's, which does the actual work. Where Report is
 * called it comes first, so an override hears of the choice before the framework acts on it.
 */
#include "demos/wv1/ui/wv1_foldout_menus.h"

namespace wv1 {

void WV1FoldoutMenuGame::OnHowToPlayClicked(int32_t eventId, ui::UIWidget* widget) {
    Report("how_to_play");
    wvh::WVHFoldoutMenuGame::OnHowToPlayClicked(eventId, widget);
}

void WV1FoldoutMenuGame::OnExitConfirmed(int32_t eventId, ui::UIWidget* widget) {
    Report("exit_to_map");
    wvh::WVHFoldoutMenuGame::OnExitConfirmed(eventId, widget);
}

void WV1FoldoutMenuMain::OnExitClicked(int32_t eventId, ui::UIWidget* widget) {
    // Goes straight to the framework: this choice makes no report.
    wvh::WVHFoldoutMenuMain::OnExitClicked(eventId, widget);
}

void WV1FoldoutMenuMain::OnWhoswhoClicked(int32_t eventId, ui::UIWidget* widget) {
    Report("whoswho");
    wvh::WVHFoldoutMenuMain::OnWhoswhoClicked(eventId, widget);
}

void WV1FoldoutMenuMain::OnOurStoriesClicked(int32_t eventId, ui::UIWidget* widget) {
    Report("ourstories");
    wvh::WVHFoldoutMenuMain::OnOurStoriesClicked(eventId, widget);
}

}  // namespace wv1
