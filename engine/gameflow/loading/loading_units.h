#pragma once
// gameflow::LoadingUnits: the remembered size of the last load, "loading.lua" in the save
// folder, so that the next loading screen's bar fills evenly:
//
//   Loading =
//   {
//   	Units = 1234,
//   }
//
// The file lies in a folder the user can write, so it is read as untrusted Lua text: a
// precompiled chunk is refused, and the text runs in a state of its own with no libraries
// and no functions at all, a memory budget and an instruction budget. Only Loading.Units is
// read, and only when it is a number from 1 to kMaxUnits; anything else reads as 0.

#include <cstdint>
#include <string>

namespace gameflow {

class LoadingUnits {
public:
    static constexpr const char* kFileName = "loading.lua";
    // More units than any load counts: a larger value is not believed.
    static constexpr int32_t kMaxUnits = 10000000;
    // A units file is a few dozen bytes; a larger one is not read.
    static constexpr size_t kMaxFileSize = 4096;

    // The units the file holds; 0 when it is missing, does not run, or holds no believable
    // number (logged).
    static int32_t Read(const std::string& path);
    // Writes the file as Lua text; false (logged) when it cannot be written.
    static bool Write(const std::string& path, int32_t units);
};

}  // namespace gameflow
