#pragma once
// res::ResMan: the process-wide registry of file-backed resources. Kinds of resource
// register a creation function for a file extension (the renderer registers its picture
// formats at start-up); a resource is then loaded by its file name, kept under that name
// (ignoring case) and shared by the handles that count references on it. Unreferenced
// textures are unloaded on request; every resource is destroyed at exit.
//
// Used from one thread at a time; nothing is locked.

#include <cstdint>
#include <memory>
#include <string>

#include "engine/core/containers/named_set.h"
#include "engine/core/res/resource_file.h"

namespace res {

class ResMan {
public:
    using CreateFunction = std::unique_ptr<KRLResourceFile> (*)();

    struct ResourceCreator {
        CreateFunction create = nullptr;
    };

    static ResMan& Instance();
    // True from the manager's construction until its destruction begins: handles that
    // outlive it (destroyed at exit) must then leave reference counts alone. Safe to call
    // at any time, before the manager exists and after it is gone.
    static bool IsAlive();
    // Counts the DeleteAll calls: a handle taken before the last one holds a resource that
    // is gone and must leave it alone.
    static uint32_t GetGeneration();

    // Registers a kind for the extension (the text after the argument's last ".", or the
    // whole argument). A known extension has its function replaced, with the warning
    // "Double register extension <ext> in resource manager"; a new one logs "Register
    // extension <ext> in resource manager".
    void AddResourceConstructor(CreateFunction create, const std::string& extension);

    // Creates the resource with the creator of the name's extension, loads it and keeps it
    // under the name. Null (logged) when no creator is known, the creator makes nothing or
    // the load fails. It does not look for a loaded resource of that name first (callers
    // do, with FindResource); when one is there, the new object is destroyed and the one
    // already registered is returned.
    KRLResourceFile* LoadResource(const std::string& name);
    // The resource kept under the name (ignoring case), or null.
    KRLResourceFile* FindResource(const std::string& name) const;
    size_t GetResourceCount() const { return m_resources.Count(); }

    // Unloads the named resource's run-time form; it stays registered.
    void Unload(const std::string& name);
    void UnloadAll();
    // Unloads every texture whose reference count is 0 or less, or every texture when
    // forced. They stay registered and can be cached again.
    void FreeUnused(bool force);
    // Destroys every resource and empties the table.
    void DeleteAll();

    // Over the ready textures: their count, their total memory in bytes, and their
    // compressed, full-colour and palettized memory in kilobytes. With dump, the figures
    // and every texture (smallest first) go to the log as warnings.
    void GetTexMemory(uint32_t& count, uint32_t& total, uint32_t& compressed, uint32_t& fullColour,
                      uint32_t& palettized, bool dump) const;

    ResMan(const ResMan&) = delete;
    ResMan& operator=(const ResMan&) = delete;

private:
    ResMan();
    ~ResMan();

    num::NamedSet<ResourceCreator> m_creators{true, true, false};
    num::NamedSet<KRLResourceFile> m_resources{true, true, false};
};

}  // namespace res
