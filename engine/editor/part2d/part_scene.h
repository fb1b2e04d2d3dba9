#pragma once
// part2d::PartScene: what the editor framework saves, loads and snapshots while the particle
// editor runs. It holds nothing: every call goes to the live part2d::PartEditor.
//
//   Save   writes the system when it has a group; true whenever an editor is live (also when
//          nothing was written), false otherwise.
//   Load   the editor loads the file (a file without groups changes nothing); always false.
//   Clear  does nothing (false).

#include <string>

#include "engine/editor/game_base.h"

namespace part2d {

class PartScene : public editor::GameBase {
public:
    bool Save(const std::string& file) override;
    bool Load(const std::string& file) override;
    bool Clear() override { return false; }
    std::string GetTypeName() const override { return "gamebase"; }
};

}  // namespace part2d
