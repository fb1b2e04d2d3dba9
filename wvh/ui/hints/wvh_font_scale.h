#pragma once
// wvh::WVHFontScale: sets a font's scale for the life of one measure or draw and puts the
// previous scale back when it goes out of scope (the dialog windows measure and draw their
// texts at the UI scale step).

#include "engine/text/fonts/font.h"

namespace wvh {

class WVHFontScale {
public:
    WVHFontScale(Font& font, float scale) : m_font(font), m_saved(font.GetScale()) { font.SetScale(scale); }
    ~WVHFontScale() { m_font.SetScale(m_saved); }
    WVHFontScale(const WVHFontScale&) = delete;
    WVHFontScale& operator=(const WVHFontScale&) = delete;

private:
    Font& m_font;
    float m_saved;
};

}  // namespace wvh
