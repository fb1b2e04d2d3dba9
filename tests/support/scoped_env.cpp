/*
 * Copies the old value before changing the variable, because setenv may invalidate getenv's
 * pointer, and keeps a flag so that an empty old value is restored as empty, not removed.
 */
#include "tests/support/scoped_env.h"

#include <cstdlib>

namespace testsupport {

namespace {

void Assign(const char* name, const char* value) {
    if (value) {
        setenv(name, value, 1);
    } else {
        unsetenv(name);
    }
}

}  // namespace

ScopedEnv::ScopedEnv(const char* name, const char* value) : m_name(name) {
    const char* old = std::getenv(name);
    m_had = old != nullptr;
    if (old) m_old = old;
    Assign(name, value);
}

ScopedEnv::~ScopedEnv() { Assign(m_name.c_str(), m_had ? m_old.c_str() : nullptr); }

}  // namespace testsupport
