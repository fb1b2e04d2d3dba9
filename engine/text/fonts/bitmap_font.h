#pragma once
// BitmapFont: the kind of Font whose glyphs are cut out of one sprite-sheet picture. A Lua
// description file names the picture and lists the glyph rectangles; the records are made
// once when the font loads and live until it is destroyed. Drawing goes through the text
// engine of Font (layout into the shared glyph buffers, then the glyph batch).
//
// Description file globals (a missing or ill-typed value reads as its default):
//   Offset     number  the font's LineSpace (pixels added to each line's height)   [0]
//   PreOffset  number  the font's LinePreOffset (pixels above the first line)      [0]
//   Img        string  the picture with the glyphs; without it the font is empty
//   AltImg     string  a picture of the same layout, bound for the text between two
//                      vertical bars                                                [none]
//   Font       table   elements 1..n, one glyph each:
//     x, y, w, h        the glyph's rectangle in the picture, pixels
//     Offset            pixels after the glyph: the pen advances by Offset + w
//     PreOffset         pixels from the pen to the glyph's left edge
//     Glyph             a string whose first byte is the code, read as a signed byte
//                       (so ASCII gives its own code; a byte of 0x80 or more lands on
//                       U+FF80..U+FFFF: give such characters by GlyphID)
//     GlyphID           the code when Glyph is missing or empty; an element whose code
//                       is 0 makes no glyph (its h still counts for the font's height)
//     u1, v1, u2, v2    a second rectangle kept in the record's cell fields; not drawn
// The font's height is the largest h of the elements. When two elements share a code the
// first one stays.
//
// Main thread only, like every font.

#include <cstdint>
#include <memory>
#include <string>

#include "engine/text/fonts/font.h"

namespace graphics { class Image; }

namespace fonts {

class BitmapFont : public Font {
public:
    // A font of that registry name with nothing loaded; Init loads it.
    explicit BitmapFont(const std::string& name);
    ~BitmapFont() override;

    // The font manager's bitmap font creator: a new, empty BitmapFont.
    static std::unique_ptr<Font> Create(const std::string& name);

    // --- Font ---
    // Load (face); the other settings are not used by this kind.
    bool Init(const std::string& face, int32_t width, int32_t height, bool hasDropShadow, int32_t weight) override;
    // Loads the picture bound between vertical bars; an empty name changes nothing.
    void SetAltImage(const std::string& fileName) override;
    // Nothing: the description file fixes everything.
    void Configure(const std::string& face, int32_t width, int32_t height, int32_t weight, int32_t charSet,
                   bool hasDropShadow) override;
    void DrawW(const std::u16string& text, const math::Vec2& position, const math::Vec2& box, int32_t flags,
               uint32_t colour) override;
    // Unloads the picture's texture in the resource manager; the image stays and loads it
    // again at its next bind. The alternate picture is left alone.
    void ReleaseTexture() override;
    // ReleaseTexture, then Load of the same description file. Codes already present keep
    // their records.
    void Reload() override;
    // The alternate picture when asked for and there is one, else the picture, on stage 0.
    void BindTexture(bool alternate) override;

    // --- Own operations ---
    // Reads the description file and adds a record per glyph. False (and "Unable to load
    // font file <path>!" in the log) when the file cannot be run; false without a message
    // when it names no picture or the picture cannot be loaded.
    virtual bool Load(const std::string& descriptionFile);

    const std::string& GetDescriptionFile() const { return m_descriptionFile; }
    const std::string& GetImageName() const { return m_imageName; }
    const std::string& GetAltImageName() const { return m_altImageName; }
    graphics::Image* GetImage() const { return m_image.get(); }
    graphics::Image* GetAltImage() const { return m_altImage.get(); }

private:
    // The glyph list of the description ("Font"): records added, the height raised.
    void ReadGlyphs(const script::LuaRef& list);

    std::string m_imageName;
    std::string m_altImageName;
    std::string m_descriptionFile;
    std::unique_ptr<graphics::Image> m_image;
    std::unique_ptr<graphics::Image> m_altImage;
};

}  // namespace fonts
