#pragma once
// AppConfig: the application's configuration file, "config.ini" in the data folder. It is
// a Lua file that defines one table "Config"; every key is optional and every read names
// its own default, so a missing or broken file leaves the game on its defaults.
//
//   Config = { SaveFile = "mabelsthimbles", LogTimestamp = true, Language = "auto" }

#include <cstdint>
#include <string>
#include <vector>

#include "engine/core/script/state_holder.h"

namespace gameflow {

class AppConfig {
public:
    static constexpr const char* kTableName = "Config";

    AppConfig() = default;
    AppConfig(const AppConfig&) = delete;
    AppConfig& operator=(const AppConfig&) = delete;

    // Runs the file in a state of its own (an earlier one is closed). False, logged, when
    // it cannot be read or fails to run; the reads then answer their defaults.
    bool Load(const std::string& fileName);
    void Close() { m_holder.Close(); }
    bool IsLoaded() const { return m_holder.GetState() != nullptr; }

    // Config[key] when the table and a value of the type exist, else the default.
    std::string GetString(const std::string& key, const std::string& defaultValue) const;
    int32_t GetInt(const std::string& key, int32_t defaultValue) const;
    bool GetBool(const std::string& key, bool defaultValue) const;

    // The panel-variant names of a "VersionTags" value: split at any of ",;|+", each part
    // trimmed of blanks and tabs, empty parts dropped.
    static std::vector<std::string> SplitVersionTags(const std::string& value);

private:
    script::LuaRef GetTable() const;

    script::StateHolder m_holder;
};

}  // namespace gameflow
