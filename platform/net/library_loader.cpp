/*
 * Makes one attempt at loading a library: the constructor opens it, Find looks up symbols, Keep
 * gives the verdict and the destructor closes the library unless Keep succeeded. They share
 * m_failure, which holds the first failure and ignores later ones.
 */
#include "platform/net/library_loader.h"

#include <dlfcn.h>

#include <utility>

#include "platform/base/report.h"

namespace net {

LibraryLoader::LibraryLoader(std::string soname) : m_soname(std::move(soname)) {
    // RTLD_NOW reports unresolved symbols here rather than at some later call; RTLD_LOCAL keeps
    // the library's symbols out of other libraries' look-ups.
    m_handle = dlopen(m_soname.c_str(), RTLD_NOW | RTLD_LOCAL);
    if (!m_handle) {
        const char* reason = dlerror();
        m_failure = reason ? reason : "the loader gave no reason";
    }
}

LibraryLoader::~LibraryLoader() {
    if (m_handle && !m_kept) dlclose(m_handle);
}

void* LibraryLoader::Find(const char* name) {
    if (!m_handle) return nullptr;
    void* symbol = dlsym(m_handle, name);
    if (!symbol && m_failure.empty()) m_failure = std::string("it has no function ") + name;
    return symbol;
}

bool LibraryLoader::Keep() {
    if (m_failure.empty()) {
        m_kept = true;
        return true;
    }
    base::Report(base::Level::Error) << "Unable to load " << m_soname << ": " << m_failure;
    return false;
}

}  // namespace net
