/*
 * Builds a font from a Lua description script and a ready-made picture of its glyphs. Load runs
 * the script, takes the line spacing and picture names from its globals, loads the pictures and
 * then fills the glyph table with pixel cells and texture coordinates. Drawing passes to the base
 * class with the shared buffers, while BindTexture chooses between the main and the alternate
 * picture. Reload unloads the picture's resource and goes through Load again with the remembered
 * file name.
 */
#include "engine/text/fonts/bitmap_font.h"

#include <algorithm>
#include <utility>

#include "engine/core/log/logger.h"
#include "engine/core/res/res_man.h"
#include "engine/core/script/scripthelper.h"
#include "engine/graphics/graphics.h"
#include "engine/graphics/images/image.h"

namespace fonts {

namespace SH = script::ScriptHelper;

namespace {

// The code of a glyph element: the first byte of "Glyph" taken as a signed byte and widened,
// so bytes from 0x80 on give 0xFF80 and above; "GlyphID" when "Glyph" is empty.
uint16_t ReadGlyphCode(const script::LuaRef& element) {
    const std::string glyph = SH::GetTableString(element, "Glyph", "");
    // "A" gives 0x0041, while a first byte of 0xE9 is read as -23 and ends up as 0xFFE9.
    if (!glyph.empty()) return static_cast<uint16_t>(static_cast<int16_t>(static_cast<int8_t>(glyph[0])));
    // The cast keeps the low 16 bits; a missing number gives 0, which ReadGlyphs takes as no
    // glyph.
    return static_cast<uint16_t>(SH::GetTableInt(element, "GlyphID", 0));
}

// The caller owns the picture. The result is null when there is no renderer, which makes Load
// fail.
std::unique_ptr<graphics::Image> LoadPicture(const std::string& name) {
    graphics::Graphics* graphics = graphics::Graphics::Instance();
    return std::unique_ptr<graphics::Image>(graphics ? graphics->LoadImageFromFile(name) : nullptr);
}

}  // namespace

BitmapFont::BitmapFont(const std::string& name) : Font(name) {}

BitmapFont::~BitmapFont() = default;

std::unique_ptr<Font> BitmapFont::Create(const std::string& name) { return std::make_unique<BitmapFont>(name); }

// The face is the path of the description file. The other arguments go unused because the glyph
// sizes come from that file.
bool BitmapFont::Init(const std::string& face, int32_t /*width*/, int32_t /*height*/, bool /*hasDropShadow*/,
                      int32_t /*weight*/) {
    return Load(face);
}

void BitmapFont::SetAltImage(const std::string& fileName) {
    // An empty name leaves the current alternate picture in place. A name that fails to load
    // clears it, and BindTexture then falls back to the main picture.
    if (fileName.empty()) return;
    m_altImage = LoadPicture(fileName);
}

void BitmapFont::Configure(const std::string& /*face*/, int32_t /*width*/, int32_t /*height*/, int32_t /*weight*/,
                           int32_t /*charSet*/, bool /*hasDropShadow*/) {}

void BitmapFont::DrawW(const std::u16string& text, const math::Vec2& position, const math::Vec2& box, int32_t flags,
                       uint32_t colour) {
    DrawWithBuffers(SharedBuffers(), text, position, box, flags, colour);
}

void BitmapFont::ReleaseTexture() {
    // A font destroyed at exit may outlive the resource manager.
    if (!m_image || !res::ResMan::IsAlive()) return;
    // The image's own resource name: the picture's, or its compressed twin's when the
    // renderer chose that.
    if (res::KRLResourceFile* resource = res::ResMan::Instance().FindResource(m_image->GetName())) resource->Unload();
}

void BitmapFont::Reload() {
    // This has to come first, as it finds the resource through the name of the current image,
    // which Load replaces. The image object itself stays until then.
    ReleaseTexture();
    Load(m_descriptionFile);
}

void BitmapFont::BindTexture(bool alternate) {
    graphics::Graphics* graphics = graphics::Graphics::Instance();
    if (!graphics) return;
    // Asking for the alternate picture when there is none gives the main one; with neither, the
    // texture already bound stays.
    if (alternate && m_altImage)
        graphics->SetTexture(0, m_altImage.get());
    else if (m_image)
        graphics->SetTexture(0, m_image.get());
}

bool BitmapFont::Load(const std::string& descriptionFile) {
    // Reload passes m_descriptionFile itself, so this can be a self-assignment, which leaves the
    // string unchanged.
    m_descriptionFile = descriptionFile;
    script::StatePtr state(SH::CreateState(false));
    if (!state || !SH::DoFile(state.get(), descriptionFile)) {
        LOG_ERROR << "Unable to load font file " << descriptionFile << "!";
        return false;
    }
    SetLineSpace(SH::ToInt(SH::GetGlobalTable(state.get(), "Offset"), 0));
    SetLinePreOffset(SH::ToInt(SH::GetGlobalTable(state.get(), "PreOffset"), 0));

    m_imageName = SH::ToString(SH::GetGlobalTable(state.get(), "Img"), "");
    // The new picture is taken before the old one goes, so a reload keeps its surface
    // referenced throughout.
    m_image = m_imageName.empty() ? nullptr : LoadPicture(m_imageName);
    // By now the line spacing and the picture name are already the new ones, and the old picture
    // is gone; glyphs from an earlier load are untouched.
    if (!m_image) return false;

    m_altImageName = SH::ToString(SH::GetGlobalTable(state.get(), "AltImg"), "");
    SetAltImage(m_altImageName);
    // ReadGlyphs divides by this size, so it must be set first.
    SetTextureSize(static_cast<int32_t>(m_image->GetWidth()), static_cast<int32_t>(m_image->GetHeight()));
    ReadGlyphs(SH::GetGlobalTable(state.get(), "Font"));
    return true;
}

void BitmapFont::ReadGlyphs(const script::LuaRef& list) {
    // A description without a "Font" table adds no glyphs, yet Load still succeeds.
    if (!list.IsTable()) return;
    const float textureWidth = static_cast<float>(GetTextureWidth());
    const float textureHeight = static_cast<float>(GetTextureHeight());
    const int32_t count = SH::GetLength(list);
    // Lua lists count from 1. The first element's height replaces the font's old one, so a reload
    // does not keep an earlier maximum; heights of 12, 18 and 15 give 18.
    for (int32_t i = 1; i <= count; ++i) {
        const script::LuaRef element = SH::GetTableElement(list, i);
        if (!element.IsTable()) continue;
        const int32_t x = SH::GetTableInt(element, "x", 0);
        const int32_t y = SH::GetTableInt(element, "y", 0);
        const int32_t w = SH::GetTableInt(element, "w", 0);
        const int32_t h = SH::GetTableInt(element, "h", 0);
        const int32_t offset = SH::GetTableInt(element, "Offset", 0);
        const int32_t preOffset = SH::GetTableInt(element, "PreOffset", 0);
        // Every element counts for the height, also one that makes no glyph.
        SetSize(GetWidth(), i == 1 ? h : std::max(GetHeight(), h), GetWeight());

        const uint16_t code = ReadGlyphCode(element);
        if (code == 0) continue;
        auto glyph = std::make_unique<FontGlyph>();
        glyph->Code = code;
        glyph->CellX = SH::GetTableInt(element, "u1", 0);
        glyph->CellY = SH::GetTableInt(element, "v1", 0);
        // The script gives the cell as two corners, and the glyph stores a corner and a size: u1 =
        // 10 and u2 = 26 make a width of 16.
        glyph->CellWidth = SH::GetTableInt(element, "u2", 0) - glyph->CellX;
        glyph->CellHeight = SH::GetTableInt(element, "v2", 0) - glyph->CellY;
        glyph->SourceX = x;
        glyph->SourceY = y;
        glyph->Width = w;
        glyph->Height = h;
        glyph->PostSpacing = offset;
        glyph->PreSpacing = preOffset;
        // Pixels become fractions of the picture: in one 256 wide, x = 64 gives U = 0.25 and w =
        // 16 gives UWidth = 0.0625.
        glyph->U = static_cast<float>(x) / textureWidth;
        glyph->V = static_cast<float>(y) / textureHeight;
        glyph->UWidth = static_cast<float>(w) / textureWidth;
        glyph->VHeight = static_cast<float>(h) / textureHeight;
        // The advance is the glyph's width plus its "Offset", so w = 10 with an offset of -1
        // advances 9 pixels. "PreOffset" is not part of it and goes into the bearing instead.
        glyph->AdvanceX = static_cast<float>(offset + w);
        glyph->BearingX = static_cast<float>(preOffset);
        glyph->Pending = false;
        glyph->LastUse = 0.0f;
        m_glyphs.AddElement(std::move(glyph));
    }
}

}  // namespace fonts
