#pragma once
// FontManager: the one registry of fonts by name (names ignore case). It registers the font
// files of the "fonts" folder at start-up, creates FreeType fonts through the renderer
// (Graphics::CreateFont), keeps bitmap fonts and aliases, hands fonts out by name, keeps the
// default font, and queues printf-style debug texts that RenderCache draws once per frame.
//
// Entries own their fonts: deleting an entry releases its font and destroys it. Every
// pointer the manager keeps to a font that goes (an alias's resolved font, the default
// font, a queued text's font) is cleared with it.
//
// Main thread only.

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "engine/core/containers/named_set.h"
#include "engine/core/math/vector.h"

namespace fonts {

class Font;

class FontManager {
public:
    // Makes a bitmap font of that registry name (installed by the bitmap fonts; without it
    // AddBitmapFont makes none).
    using BitmapFontCreator = std::unique_ptr<Font> (*)(const std::string& name);

    struct FontEntry {
        FontEntry(const std::string& entryName, std::unique_ptr<Font> ownedFont, const std::string& aliasName);
        ~FontEntry();
        FontEntry(const FontEntry&) = delete;
        FontEntry& operator=(const FontEntry&) = delete;

        std::string name;
        Font* font = nullptr;        // the entry's font; for an alias, the target's once resolved
        std::string alias;           // the name of the entry this one stands for; empty for a font
        std::unique_ptr<Font> owned; // set for a real font only
        bool bitmap = false;         // made by AddBitmapFont
    };

    struct PrintRecord {
        std::string text;      // formatted, UTF-8
        Font* font = nullptr;  // null: the default font
        math::Vec2 position;   // screen units
        uint32_t colour = 0xFFFFFFFF;
    };

    static FontManager& Instance();
    static void SetBitmapFontCreator(BitmapFontCreator creator);

    // The process uses Instance(); tests may build managers of their own.
    FontManager();
    ~FontManager();
    FontManager(const FontManager&) = delete;
    FontManager& operator=(const FontManager&) = delete;

    // Registers the font files of "fonts/" (*.ttf, then *.otf) and makes the default font
    // "Default" from the face when the face is not empty. Always true.
    bool Init(const std::string& defaultFace, int32_t width, int32_t height);
    // Drops the default font, deletes every entry and unregisters the font files. Always
    // true.
    bool Shutdown();

    // An existing font of that name is returned unchanged. Otherwise null for an empty name
    // or face, or when the renderer makes no font; else the new, initialised and
    // configured font.
    Font* AddFont(const std::string& name, const std::string& face, int32_t width, int32_t height,
                  bool hasDropShadow, int32_t weight, int32_t charSet, int32_t baseLineYType);
    // An existing font of that name is returned whatever its kind; otherwise a new bitmap
    // font loaded from the description file (registered even when that fails to load).
    Font* AddBitmapFont(const std::string& name, const std::string& descriptionFile);
    // An existing font of that name is returned; otherwise the name is registered as an
    // alias of the target and the answer is null.
    Font* AddFontAlias(const std::string& name, const std::string& target);
    // Deletes the entry of the name; aliases of it forget their resolved font.
    void RemoveFont(const std::string& name);
    // The font of the name; an alias resolves one level, the first time its target exists.
    Font* GetFont(const std::string& name);
    // Reloads every font (after the device was recreated), keeping LineSpace and
    // LinePreOffset. Nothing while there is no default font.
    void ReloadFonts();
    // ReleaseTexture on every font that is neither an alias nor a bitmap font: the first step
    // of a device reset. Bitmap fonts let their pictures go in ReloadFonts, after the reset.
    void ReleaseTextures();

    // Queue one text each, formatted with printf conventions (no length limit).
    void Printf(const math::Vec2& position, const char* format, ...) __attribute__((format(printf, 3, 4)));
    void PrintfColor(const math::Vec2& position, uint32_t colour, const char* format, ...)
        __attribute__((format(printf, 4, 5)));
    void PrintfFont(Font* font, const math::Vec2& position, const char* format, ...)
        __attribute__((format(printf, 4, 5)));
    // Centred on the position when there is a default font to measure with.
    void PrintfCentered(const math::Vec2& position, const char* format, ...) __attribute__((format(printf, 3, 4)));
    // The font, or the default font when null, measures and draws the text.
    void PrintfCenteredFont(Font* font, const math::Vec2& position, const char* format, ...)
        __attribute__((format(printf, 4, 5)));
    // Draws and empties the queue; once per rendered frame.
    void RenderCache();

    Font* GetDefaultFont() const { return m_defaultFont; }
    void SetDefaultFont(Font* font) { m_defaultFont = font; }
    // The colour of texts queued without one; opaque white at first and after every
    // RenderCache.
    uint32_t GetPrintColour() const { return m_printColour; }
    void SetPrintColour(uint32_t colour) { m_printColour = colour; }
    const std::vector<PrintRecord>& GetPrintQueue() const { return m_printQueue; }
    size_t GetFontCount() const { return m_entries.Count(); }

private:
    void Queue(std::string text, Font* font, const math::Vec2& position, uint32_t colour);
    // The position that centres the text on the point when measured with the font.
    math::Vec2 Centre(Font* font, const std::string& text, const math::Vec2& position);
    // Deletes the entry and clears every pointer to its font.
    void DeleteEntry(uint32_t key);
    void ForgetFont(const Font* font);
    bool Register(std::unique_ptr<FontEntry> entry);

    num::NamedSet<FontEntry> m_entries{true, true, false};
    Font* m_defaultFont = nullptr;
    uint32_t m_printColour = 0xFFFFFFFF;
    std::vector<PrintRecord> m_printQueue;
};

}  // namespace fonts
