#pragma once
// demorun::PropFont: the props' number font ("BigFont", which the game loads with its font
// set) stood in by a system face on the current graphics, for as long as the object lives,
// together with the two fonts of the speech bubbles and tips ("smallfont", "mediumfont4").
// The font glue and the system font folder are put back on destruction.

#include <cstdint>
#include <string>

namespace demorun {

class PropFont {
public:
    static constexpr const char* kName = "BigFont";

    explicit PropFont(int32_t size);
    ~PropFont();
    PropFont(const PropFont&) = delete;
    PropFont& operator=(const PropFont&) = delete;

    // The face was found and the fonts made.
    bool Ok() const { return m_ok; }

private:
    std::string m_previousFolder;
    bool m_ok = false;
};

}  // namespace demorun
