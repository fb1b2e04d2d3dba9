/*
 * Lists the names of the widgets that test panels need, so that a test can loop over a list and
 * write one widget per name. The progress bars and star markers are added by the test itself.
 */
#pragma once
// The widgets the end-of-level and start popups fill in (their bars and markers apart): what a
// panel made for the popups must hold.

#include <initializer_list>
#include <string>
#include <vector>

namespace popuptest {

// endlevel_img_win marks a won level as soon as the popup opens, while endlevel_img_win00 to
// endlevel_img_win03 are the pictures for none to three stars reached.
inline const std::vector<std::string> kEndLevelWidgets = {"goal_star1",
                                                          "goal_star2",
                                                          "goal_star3",
                                                          "exit_btn",
                                                          "map_btn",
                                                          "continue_txt",
                                                          "endlevel_img_win",
                                                          "endlevel_txt_win",
                                                          "replay_txt",
                                                          "endlevel_img_defeat",
                                                          "endlevel_txt_defeat",
                                                          "customers_served_score_txt",
                                                          "customers_lost_score_txt",
                                                          "score_txt",
                                                          "bank_account_score_txt",
                                                          "endlevel_img_win00",
                                                          "endlevel_img_win01",
                                                          "endlevel_img_win02",
                                                          "endlevel_img_win03",
                                                          "easteregg_found"};
// Some names also occur in the list above; that is no clash, because the two lists go into
// separate panels.
inline const std::vector<std::string> kStartLevelWidgets = {"goal_star1",   "goal_star2",     "goal_star3",
                                                            "static",       "level_name_txt", "start_level_btn",
                                                            "close_button", "easteregg_found"};

// Takes the list by value, so the shared constant stays as it is. The extra names go to the end in
// their given order, and a name already present is added again.
inline std::vector<std::string> With(std::vector<std::string> names, std::initializer_list<const char*> more) {
    names.insert(names.end(), more.begin(), more.end());
    return names;
}

}  // namespace popuptest
