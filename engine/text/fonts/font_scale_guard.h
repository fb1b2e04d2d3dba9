#pragma once
// FontScaleGuard: sets a font's scale for the life of one measure or draw and puts the
// previous scale back when it goes out of scope, whichever way the caller leaves.

#include "engine/text/fonts/font.h"

namespace fonts {

class FontScaleGuard {
public:
    FontScaleGuard(Font& font, float scale) : m_font(font), m_saved(font.GetScale()) { font.SetScale(scale); }
    ~FontScaleGuard() { m_font.SetScale(m_saved); }
    FontScaleGuard(const FontScaleGuard&) = delete;
    FontScaleGuard& operator=(const FontScaleGuard&) = delete;

private:
    Font& m_font;
    float m_saved;
};

}  // namespace fonts
