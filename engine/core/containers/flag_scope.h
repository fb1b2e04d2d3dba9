#pragma once
// FlagScope: sets a flag for the length of a scope and puts the previous value back on every
// exit, early returns included.
//
//   FlagScope resizing(m_inResize, true);

namespace num {

class FlagScope {
public:
    FlagScope(bool& flag, bool value) : m_flag(flag), m_previous(flag) { m_flag = value; }
    ~FlagScope() { m_flag = m_previous; }
    FlagScope(const FlagScope&) = delete;
    FlagScope& operator=(const FlagScope&) = delete;

private:
    bool& m_flag;
    bool m_previous;
};

}  // namespace num
