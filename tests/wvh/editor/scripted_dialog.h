#pragma once
// The level file dialog's stand-in for the editor tests: notes the titles it was opened with
// and answers the path it is given.

#include <string>
#include <vector>

#include "engine/text/localization/level_dialog_hooks.h"

namespace wvheditortest {

class ScriptedDialog : public lang::LevelDialogHooks {
public:
    std::string RunFileDialog(const lang::LevelFileDialog& dialog) override {
        titles.push_back(dialog.title);
        return answer;
    }
    std::vector<std::string> titles;
    std::string answer;
};

}  // namespace wvheditortest
