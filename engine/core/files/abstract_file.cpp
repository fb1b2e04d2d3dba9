/*
 * Fallback bodies for subclasses: Open leaves m_open for them to set, and WriteText goes through
 * their WriteString.
 */
#include "engine/core/files/abstract_file.h"

namespace util {

bool AbstractFile::Open(const std::string& name, int32_t flags) {
    m_name = name;
    m_flags = flags;
    return true;
}

bool AbstractFile::WriteText(const char* text) { return WriteString(text ? text : ""); }

}  // namespace util
