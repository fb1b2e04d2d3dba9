#pragma once
// editor::GameBase: an object that an in-game editor can edit. The editor saves and loads it
// by file name, clears it and asks what it is; everything else it reaches through the
// object's own class. The background scene is one.

#include <string>

namespace editor {

class GameBase {
public:
    GameBase() = default;
    virtual ~GameBase() = default;
    GameBase(const GameBase&) = delete;
    GameBase& operator=(const GameBase&) = delete;

    // Writes the object to the file; false when it could not be written.
    virtual bool Save(const std::string& file) = 0;
    // Reads the object from the file; false when it could not be read.
    virtual bool Load(const std::string& file) = 0;
    virtual bool Clear() = 0;
    virtual std::string GetTypeName() const = 0;
};

}  // namespace editor
