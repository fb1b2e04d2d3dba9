#pragma once
// The panel widget's intro and exit animations as UI cutscenes: the source takes "uianim"
// entries from the entry cache (with the switch that hides a loaded panel off, since the
// panel animates itself) and gives them back when the panel is done with them.

#include <memory>
#include <string>
#include <vector>

#include "engine/ui/manager/panel_widget.h"

namespace cutscene {

class PanelAnimSource : public ui::PanelAnimSource {
public:
    // The process's source, made on first use.
    static PanelAnimSource& Instance();

    // A running animation of the "uianim" entry of that name, or null.
    ui::PanelAnim* GetEntry(const std::string& name) override;
    // Gives the entry back to its cache and deletes the animation.
    void ReleaseEntry(ui::PanelAnim* anim) override;

private:
    // The animations lent out, until given back.
    std::vector<std::unique_ptr<ui::PanelAnim>> m_lent;
};

}  // namespace cutscene
