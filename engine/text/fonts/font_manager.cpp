/*
 * Keeps fonts in a set of named entries and debug texts in a queue that waits for RenderCache. The
 * Add methods look the name up first, then build an entry and pass it through Register, where
 * ownership moves to the set. Aliases, the default font and queued records hold plain pointers, so
 * removing a single font clears those before its entry is erased. The printf-style methods format
 * at once but draw later, and a record without a font gets the default one only when it is drawn.
 */
#include "engine/text/fonts/font_manager.h"

#include <cstdarg>
#include <cstdio>
#include <utility>

#include "engine/core/files/file_list.h"
#include "engine/core/log/logger.h"
#include "engine/graphics/graphics.h"
#include "engine/text/fonts/font.h"
#include "engine/text/localization/strman.h"

namespace fonts {

namespace {

// Shared by every manager in the process, not kept per instance.
FontManager::BitmapFontCreator g_bitmapFontCreator = nullptr;

// The font files of the "fonts" folder: every *.ttf, then every *.otf.
std::vector<std::string> ListFontFiles() {
    util::FileList list;
    list.Scan("fonts/*.ttf");
    list.Scan("fonts/*.otf");
    std::vector<std::string> paths;
    for (int i = 0; i < list.GetCount(); ++i) paths.push_back(list.GetEntry(i)->path);
    return paths;
}

// Making a font file visible to this process only. FreeType fonts open their files
// themselves, so there is nothing to register with the system here; the answer is always
// success.
bool AddFontResource(const std::string& /*path*/) { return true; }
void RemoveFontResource(const std::string& /*path*/) {}

// Formats in two passes: the first only measures, and runs on a copy because vsnprintf uses up the
// argument list it is given. The count leaves out the terminator, so "abc" gives 3, a buffer of 4,
// and a final resize back to 3. An empty result or a formatting error gives an empty string.
std::string FormatV(const char* format, va_list args) {
    va_list copy;
    va_copy(copy, args);
    const int needed = std::vsnprintf(nullptr, 0, format, copy);
    va_end(copy);
    if (needed <= 0) return std::string();
    std::string text(static_cast<size_t>(needed) + 1, '\0');
    std::vsnprintf(text.data(), text.size(), format, args);
    text.resize(static_cast<size_t>(needed));
    return text;
}

}  // namespace

// ---- entries ----

FontManager::FontEntry::FontEntry(const std::string& entryName, std::unique_ptr<Font> ownedFont,
                                  const std::string& aliasName)
    : name(entryName), font(ownedFont.get()), alias(aliasName), owned(std::move(ownedFont)) {}

// Release runs while the font still exists; the unique_ptr destroys it after this body. An alias
// owns nothing, so its end leaves the target's font alone.
FontManager::FontEntry::~FontEntry() {
    if (owned) owned->Release();
}

// ---- the manager ----

FontManager& FontManager::Instance() {
    // Allocated and never deleted, so no font is torn down during static destruction at exit;
    // Shutdown is what frees them.
    static FontManager& instance = *new FontManager();
    return instance;
}

void FontManager::SetBitmapFontCreator(BitmapFontCreator creator) { g_bitmapFontCreator = creator; }

FontManager::FontManager() = default;

FontManager::~FontManager() {
    m_defaultFont = nullptr;
    m_printQueue.clear();
    m_entries.Clear();
}

bool FontManager::Init(const std::string& defaultFace, int32_t width, int32_t height) {
    for (const std::string& path : ListFontFiles()) {
        if (!AddFontResource(path))
            LOG_WARNING << "Failed to add font resource: " << path << " !!";
        else
            LOG_COMMENT << "Successfully addded font resource: " << path << " !!";
    }
    // The layout's glyph buffer grows ahead of time for the longest text of each table.
    lang::StrMan::Instance().SetLongestTextCallback(&Font::GrowGlyphBuffer);
    // AddFont returns an existing "Default" unchanged, so a second Init with another face or size
    // keeps the first font until Shutdown. With an empty face the default stays null and
    // RenderCache picks one.
    m_defaultFont = defaultFace.empty() ? nullptr : AddFont("Default", defaultFace, width, height, false, 500, 0, 0);
    return true;
}

bool FontManager::Shutdown() {
    // The plain pointers go before the entries that own the fonts, so none is left pointing at a
    // destroyed font.
    m_defaultFont = nullptr;
    m_printQueue.clear();
    m_entries.Clear();
    for (const std::string& path : ListFontFiles()) RemoveFontResource(path);
    return true;
}

// On refusal the unique_ptr still owns the entry and destroys it on return, font included. A
// caller's plain pointer to that font is then dead, which is why the Add methods answer null in
// that case.
bool FontManager::Register(std::unique_ptr<FontEntry> entry) {
    const std::string name = entry->name;
    if (!m_entries.Add(name, entry.get())) return false;  // the refused entry goes with its font
    (void)entry.release();  // owned by the set now
    return true;
}

Font* FontManager::AddFont(const std::string& name, const std::string& face, int32_t width, int32_t height,
                           bool hasDropShadow, int32_t weight, int32_t charSet, int32_t baseLineYType) {
    if (name.empty() || face.empty()) return nullptr;
    // Only the name is compared: a different face, size or weight does not produce a new font. An
    // alias that resolves counts as existing too.
    if (Font* existing = GetFont(name)) return existing;
    graphics::Graphics* graphics = graphics::Graphics::Instance();
    std::unique_ptr<Font> font(graphics ? graphics->CreateFont(name).release() : nullptr);
    if (!font) return nullptr;
    font->SetBaseLineYType(baseLineYType);
    font->Init(face, width, height, hasDropShadow, weight);
    font->Configure(face, width, height, weight, charSet, hasDropShadow);
    Font* result = font.get();
    // A name held by an alias whose target is missing cannot take a font.
    return Register(std::make_unique<FontEntry>(name, std::move(font), "")) ? result : nullptr;
}

Font* FontManager::AddBitmapFont(const std::string& name, const std::string& descriptionFile) {
    if (Font* existing = GetFont(name)) return existing;
    // With no creator, or one that returns null, nothing is registered, so the name stays free for
    // a later attempt.
    std::unique_ptr<Font> font = g_bitmapFontCreator ? g_bitmapFontCreator(name) : nullptr;
    if (!font) {
        LOG_ERROR << "No bitmap fonts can be made: " << name;
        return nullptr;
    }
    font->Init(descriptionFile, 0, 0, false, 900);
    Font* result = font.get();
    auto entry = std::make_unique<FontEntry>(name, std::move(font), "");
    // Set before the entry is handed over; ReleaseTextures uses it to pass this font by.
    entry->bitmap = true;
    return Register(std::move(entry)) ? result : nullptr;
}

// The target is not looked up here, so an alias may be registered before its font exists. Null is
// therefore the normal answer for a new alias, not a sign of failure.
Font* FontManager::AddFontAlias(const std::string& name, const std::string& target) {
    if (Font* existing = GetFont(name)) return existing;
    Register(std::make_unique<FontEntry>(name, nullptr, target));
    return nullptr;
}

Font* FontManager::GetFont(const std::string& name) {
    FontEntry* entry = m_entries.Find(name);
    if (!entry) return nullptr;
    if (!entry->font && !entry->alias.empty()) {
        // Takes the target's stored pointer rather than calling GetFont on it, so chains are not
        // followed. If A stands for B and B for C, GetFont("A") stays null until GetFont("B") has
        // resolved B. The result is kept in the alias, so later calls skip this search.
        if (FontEntry* target = m_entries.Find(entry->alias)) entry->font = target->font;
    }
    return entry->font;
}

void FontManager::RemoveFont(const std::string& name) {
    const uint32_t key = names::NameHash(name, true);
    // Keys are collected first and deleted after the loop, because erasing during the walk would
    // change the set being iterated.
    std::vector<uint32_t> doomed;
    for (auto item : m_entries) {
        FontEntry* entry = item.value;
        if (!entry) continue;
        if (!entry->alias.empty() && names::NameHash(entry->alias, true) == key)
            entry->font = nullptr;  // resolved again at the next look-up
        else if (item.key == key)
            doomed.push_back(item.key);
    }
    for (uint32_t doomedKey : doomed) DeleteEntry(doomedKey);
}

void FontManager::DeleteEntry(uint32_t key) {
    FontEntry* entry = m_entries.Find(static_cast<int32_t>(key));
    if (!entry) return;
    // Must come before the erase, which destroys the font. For an alias there is nothing to
    // forget, since its target lives on.
    if (entry->owned) ForgetFont(entry->owned.get());
    // The entry's own name hashes to its key.
    m_entries.Erase(entry->name);
}

// Matches by pointer, not by name, so it also reaches an alias of an alias, which the name test in
// RemoveFont misses. Queued texts are not dropped: with a null font they are drawn in the default
// font.
void FontManager::ForgetFont(const Font* font) {
    for (auto item : m_entries)
        if (item.value && item.value->font == font && !item.value->owned) item.value->font = nullptr;
    if (m_defaultFont == font) m_defaultFont = nullptr;
    for (PrintRecord& record : m_printQueue)
        if (record.font == font) record.font = nullptr;
}

void FontManager::ReloadFonts() {
    if (!m_defaultFont) return;
    for (auto item : m_entries) {
        FontEntry* entry = item.value;
        // Aliases are passed over, so a font with several names is reloaded once.
        if (!entry || !entry->owned) continue;
        Font* font = entry->owned.get();
        // Read before Reload and written back after it, so the caller's spacing survives whatever
        // Reload sets.
        const int32_t lineSpace = font->GetLineSpace();
        const int32_t linePreOffset = font->GetLinePreOffset();
        font->Reload();
        font->SetLineSpace(lineSpace);
        font->SetLinePreOffset(linePreOffset);
    }
}

// Unlike ReloadFonts, this works without a default font.
void FontManager::ReleaseTextures() {
    for (auto item : m_entries)
        if (item.value && item.value->owned && !item.value->bitmap) item.value->owned->ReleaseTexture();
}

// ---- the print queue ----

void FontManager::Queue(std::string text, Font* font, const math::Vec2& position, uint32_t colour) {
    PrintRecord record;
    record.text = std::move(text);
    record.font = font;
    record.position = position;
    record.colour = colour;
    m_printQueue.push_back(std::move(record));
}

// Measures against a box of the whole screen and moves back by half the size: a text of 0.2 by
// 0.05 centred on (0.5, 0.5) starts at (0.4, 0.475). The size starts at zero, so a measurement
// that writes nothing leaves the position as it was.
math::Vec2 FontManager::Centre(Font* font, const std::string& text, const math::Vec2& position) {
    if (!font) return position;
    math::Vec2 inkPosition(0.0f, 0.0f);
    math::Vec2 size(0.0f, 0.0f);
    font->Measure(text, math::Vec2(1.0f, 1.0f), inkPosition, size, kFontWrap, nullptr);
    return position - size * 0.5f;
}

void FontManager::Printf(const math::Vec2& position, const char* format, ...) {
    va_list args;
    va_start(args, format);
    std::string text = FormatV(format, args);
    va_end(args);
    // The print colour is copied now, so a later SetPrintColour does not affect texts already
    // queued.
    Queue(std::move(text), nullptr, position, m_printColour);
}

void FontManager::PrintfColor(const math::Vec2& position, uint32_t colour, const char* format, ...) {
    va_list args;
    va_start(args, format);
    std::string text = FormatV(format, args);
    va_end(args);
    Queue(std::move(text), nullptr, position, colour);
}

void FontManager::PrintfFont(Font* font, const math::Vec2& position, const char* format, ...) {
    va_list args;
    va_start(args, format);
    std::string text = FormatV(format, args);
    va_end(args);
    Queue(std::move(text), font, position, m_printColour);
}

void FontManager::PrintfCentered(const math::Vec2& position, const char* format, ...) {
    va_list args;
    va_start(args, format);
    std::string text = FormatV(format, args);
    va_end(args);
    // Measured before the text is moved into the queue. The record keeps a null font, so the
    // centring holds only if the default font is still the same at RenderCache.
    const math::Vec2 centred = Centre(m_defaultFont, text, position);
    Queue(std::move(text), nullptr, centred, m_printColour);
}

void FontManager::PrintfCenteredFont(Font* font, const math::Vec2& position, const char* format, ...) {
    va_list args;
    va_start(args, format);
    std::string text = FormatV(format, args);
    va_end(args);
    // Settled before measuring, so the record carries the very font its position was computed
    // with.
    if (!font) font = m_defaultFont;
    const math::Vec2 centred = Centre(font, text, position);
    Queue(std::move(text), font, centred, m_printColour);
}

void FontManager::RenderCache() {
    if (!m_defaultFont) {
        LOG_WARNING << "Invalid default font!";
        if (m_entries.IsEmpty()) {
            LOG_WARNING << "No valid fonts!!";
            return;
        }
        // The choice is stored, so it remains the default in later frames. "SmallFont" is tried
        // first, then the first entry by name, so that an alias there can resolve. If neither
        // gives a font, the queue and the print colour stay as they are for a later call.
        m_defaultFont = GetFont("SmallFont");
        if (!m_defaultFont) {
            FontEntry* first = m_entries.At(0);
            if (first) m_defaultFont = GetFont(first->name);
        }
        if (!m_defaultFont) return;
    }
    // Drawn in queue order, so later texts land over earlier ones.
    for (PrintRecord& record : m_printQueue) {
        if (!record.font) record.font = m_defaultFont;
        record.font->Draw(record.text, record.position, math::Vec2(1.0f, 1.0f), 0, record.colour);
    }
    m_printQueue.clear();
    // A colour set with SetPrintColour lasts only until the queue is drawn.
    m_printColour = 0xFFFFFFFF;
    // Called once after all texts, on the default font only, and even when the queue was empty.
    m_defaultFont->FinishDraw();
}

}  // namespace fonts
