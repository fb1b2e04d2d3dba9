#include "engine/text/fonts/freetype_font.h"

#include <ft2build.h>
#include FT_FREETYPE_H
#include FT_GLYPH_H
#include FT_STROKER_H

#include <algorithm>
#include <cmath>
#include <strings.h>
#include <utility>

#include "engine/core/containers/named_set.h"
#include "engine/core/files/file_list.h"
#include "engine/core/log/logger.h"
#include "engine/core/time/clock.h"
#include "engine/text/fonts/glyph_image.h"

namespace fonts {

namespace {

// Cells along a side of the texture: one texel is left free before the first.
int32_t CellColumns(int32_t textureSide, int32_t cellSide) { return textureSide / cellSide - 1; }

int32_t CellCount(int32_t width, int32_t height, int32_t cellSide) {
    return std::max(CellColumns(width, cellSide), 0) * std::max(CellColumns(height, cellSide), 0);
}

// The texture sizes the cache goes through: the width doubles while the texture is square,
// else the height (64 x 64, 128 x 64, 128 x 128, ... 512 x 256, 512 x 512 ...).
void NextTextureSize(int32_t& width, int32_t& height) {
    if (width == height)
        width *= 2;
    else
        height *= 2;
}

// The first texture is the smallest of the sequence from 64 x 64 that holds this many cells
// (or the largest one): a font that shows a title or a few labels never pays for 160 cells.
constexpr int32_t kFirstTextureSide = 64;
constexpr int32_t kFirstCells = 8;

FT_Library g_library = nullptr;
int32_t g_libraryUsers = 0;

std::string g_systemFontFolder = "/usr/share/fonts/truetype";
FreetypeFont::LanguageQuery g_languageQuery = nullptr;

// The look-up state of the glyph caches: the frame of the previous look-up and how many
// look-ups that frame has seen; the frame of the last overload check and whether the
// overload message may still be logged in it.
float g_lastLookup = -1.0f;
int32_t g_useCounter = 0;
float g_lastOverloadCheck = -1.0f;
bool g_overloadArmed = false;

// A font may hold at most this many character maps that it walks (the maps FT_Set_Charmap
// was made for).
constexpr int32_t kMaxWalkedCharMaps = 16;

num::NamedSet<FreetypeFont::FreeTypeMap>& FaceAliases() {
    static num::NamedSet<FreetypeFont::FreeTypeMap>& aliases = *new num::NamedSet<FreetypeFont::FreeTypeMap>(true, true, false);
    return aliases;
}

// The look-up clock: frames of the frame clock, counted whenever its time moves. Constant
// within a frame, so "later" means "a later frame"; counted rather than read, so that a
// frame clock restarted by its Init does not make every later frame look older.
float FrameTime() {
    static float lastTotal = -1.0f;
    static double frame = 0.0;
    const float total = util::Clock::Instance().GetTotal();
    if (total != lastTotal) {
        lastTotal = total;
        frame += 1.0;
    }
    return static_cast<float>(frame);
}

// One more look-up: a later frame starts its count anew.
void CountLookUp() {
    const float now = FrameTime();
    if (now > g_lastLookup) {
        g_lastLookup = now;
        g_useCounter = 0;
    } else {
        ++g_useCounter;
    }
}

void MarkLookedUp(FontGlyph& glyph) {
    glyph.LastUse = g_lastLookup;
    glyph.UseCount = g_useCounter;
}

Font::GlyphBuffers& DrawBuffers() {
    static Font::GlyphBuffers& buffers = *new Font::GlyphBuffers();
    return buffers;
}

// A file of that path in any letter case (the data names files in lower case; system
// font files are not). Empty when there is none or the name holds wildcards.
std::string FindFileIgnoringCase(const std::string& path) {
    if (path.find_first_of("*?") != std::string::npos) return std::string();
    util::FileList list;
    list.Scan(path);
    for (int i = 0; i < list.GetCount(); ++i)
        if (!list.HasAttribute(i, util::FILE_ATTR_DIRECTORY)) return list.GetEntry(i)->path;
    return std::string();
}

bool OpenFace(const std::string& path, int32_t index, FT_Face& face, std::string& opened) {
    face = nullptr;
    if (!g_library) return false;
    if (FT_New_Face(g_library, path.c_str(), index, &face) == 0) {
        opened = path;
        return true;
    }
    face = nullptr;
    const std::string other = FindFileIgnoringCase(path);
    if (other.empty() || other == path || FT_New_Face(g_library, other.c_str(), index, &face) != 0) {
        face = nullptr;
        return false;
    }
    opened = other;
    return true;
}

// How deep below the system font folder faces are looked for: distributions keep one
// folder per font family there ("dejavu/DejaVuSans.ttf").
constexpr int kSubfolderDepth = 3;

// The subfolders below a folder, each followed by its own, in name order; hidden ones (and
// "." and "..") are left out.
void ListSubfolders(const std::string& folder, int depth, std::vector<std::string>& out) {
    if (depth <= 0) return;
    util::FileList list;
    list.Scan(folder + "/*");
    for (int i = 0; i < list.GetCount(); ++i) {
        const std::string& path = list.GetEntry(i)->path;
        const size_t slash = path.rfind('/');
        const std::string name = slash == std::string::npos ? path : path.substr(slash + 1);
        if (!list.HasAttribute(i, util::FILE_ATTR_DIRECTORY) || name.empty() || name[0] == '.') continue;
        out.push_back(path);
        ListSubfolders(out.back(), depth - 1, out);
    }
}

int32_t Truncate(float value) { return static_cast<int32_t>(value); }

// Copies a rendered bitmap glyph into a tight 8-bit image; false for pixel modes other than
// 8-bit grey and 1-bit mono.
bool CopyBitmap(FT_Glyph glyph, GlyphImage& out) {
    if (!glyph || glyph->format != FT_GLYPH_FORMAT_BITMAP) return false;
    const FT_BitmapGlyph bitmapGlyph = reinterpret_cast<FT_BitmapGlyph>(glyph);
    const FT_Bitmap& bitmap = bitmapGlyph->bitmap;
    if (bitmap.pixel_mode != FT_PIXEL_MODE_GRAY && bitmap.pixel_mode != FT_PIXEL_MODE_MONO) return false;
    out.width = static_cast<int32_t>(bitmap.width);
    out.rows = static_cast<int32_t>(bitmap.rows);
    out.left = bitmapGlyph->left;
    out.top = bitmapGlyph->top;
    out.pixels.assign(static_cast<size_t>(out.width) * out.rows, 0);
    for (int32_t y = 0; y < out.rows; ++y) {
        const unsigned char* row = bitmap.buffer + static_cast<ptrdiff_t>(y) * bitmap.pitch;
        for (int32_t x = 0; x < out.width; ++x) {
            const uint8_t value = bitmap.pixel_mode == FT_PIXEL_MODE_GRAY
                                      ? row[x]
                                      : ((row[x >> 3] >> (7 - (x & 7))) & 1 ? 255 : 0);
            out.pixels[static_cast<size_t>(y) * out.width + x] = value;
        }
    }
    return true;
}

// The glyph of the slot rendered with normal anti-aliasing.
bool RenderFillImage(FT_GlyphSlot slot, GlyphImage& out) {
    FT_Glyph glyph = nullptr;
    if (FT_Get_Glyph(slot, &glyph) != 0) return false;
    bool ok = FT_Glyph_To_Bitmap(&glyph, FT_RENDER_MODE_NORMAL, nullptr, 1) == 0 && CopyBitmap(glyph, out);
    FT_Done_Glyph(glyph);
    return ok;
}

// The slot's outline stroked with a round pen of the thickness (pixels x 0.001 x 65536 in
// 26.6 units, as the font-set data were tuned for) and rendered. False when the glyph is not
// an outline or nothing renders.
bool RenderBorderImage(FT_GlyphSlot slot, float thickness, GlyphImage& out) {
    FT_Stroker stroker = nullptr;
    if (FT_Stroker_New(g_library, &stroker) != 0) return false;
    const FT_Fixed radius = static_cast<FT_Fixed>(thickness * 0.001f * 65536.0f + 0.5f);
    FT_Stroker_Set(stroker, radius, FT_STROKER_LINECAP_ROUND, FT_STROKER_LINEJOIN_ROUND, 0);
    bool ok = false;
    FT_Glyph source = nullptr;
    if (FT_Get_Glyph(slot, &source) == 0) {
        if (source->format == FT_GLYPH_FORMAT_OUTLINE) {
            FT_Glyph stroked = source;
            if (FT_Glyph_Stroke(&stroked, stroker, 0) == 0 && stroked != source) {
                ok = FT_Glyph_To_Bitmap(&stroked, FT_RENDER_MODE_NORMAL, nullptr, 1) == 0 && CopyBitmap(stroked, out);
                FT_Done_Glyph(stroked);
            }
        }
        FT_Done_Glyph(source);
    }
    FT_Stroker_Done(stroker);
    return ok;
}

}  // namespace

// ---- process-wide settings ----

void FreetypeFont::SetSystemFontFolder(const std::string& folder) { g_systemFontFolder = folder; }
const std::string& FreetypeFont::GetSystemFontFolder() { return g_systemFontFolder; }
void FreetypeFont::SetLanguageQuery(LanguageQuery query) { g_languageQuery = query; }

void FreetypeFont::AddFaceAlias(const std::string& face, const std::string& lookedUp) {
    auto entry = std::make_unique<FreeTypeMap>(FreeTypeMap{face, lookedUp});
    if (FaceAliases().Add(face, entry.get())) (void)entry.release();  // owned by the table now
}

std::string FreetypeFont::ResolveFaceAlias(const std::string& face) {
    const FreeTypeMap* entry = FaceAliases().Find(face);
    return entry ? entry->lookedUp : face;
}

int32_t FreetypeFont::GetLibraryUsers() { return g_libraryUsers; }

// ---- construction ----

FreetypeFont::FreetypeFont(const std::string& name) : Font(name) {
    AddFaceAlias("times new roman", "times");
    AddFaceAlias("Kozuka Gothic Pro M", "KozGoPro-Medium");
    AddFaceAlias("Kozuka Mincho Pro M", "KozMinPro-Medium");
    AddFaceAlias("Kozuka Gothic Pro B", "KozGoPro-Bold");
    SetUseShaders(true);
}

FreetypeFont::~FreetypeFont() {
    // The texture belongs to the derived kind, which has released it by now.
    m_freeCells.clear();
    CloseFaces();
    if (m_holdsLibrary && --g_libraryUsers == 0) {
        FT_Done_FreeType(g_library);
        g_library = nullptr;
    }
}

// ---- loading ----

void FreetypeFont::Configure(const std::string& face, int32_t width, int32_t height, int32_t weight,
                             int32_t charSet, bool /*hasDropShadow*/) {
    m_glyphs.Clear();
    // The texture waits: the new cells may fit it as it is.
    m_freeCells.clear();
    m_largestWidth = m_largestHeight = 0;
    CloseFaces();
    m_pendingCount = 0;
    SetSize(width, height, weight);
    if (!InitFreeType(ResolveFaceAlias(face))) {
        FreeTexture();
        return;
    }
    SetCharMap(m_primaryFace, charSet);
    for (const AltFace& alt : m_altFaces) SetCharMap(alt.face, charSet);
    BuildCells();
    // A new texture waits for the first glyph drawn: many fonts are set up and only some
    // are shown on a screen.
    if (!ReuseTexture()) {
        FreeTexture();
        m_textureDue = true;
    }
}

bool FreetypeFont::InitFreeType(const std::string& name) {
    if (g_libraryUsers == 0 && !g_library) {
        if (FT_Init_FreeType(&g_library) != 0) {
            g_library = nullptr;
            LOG_ERROR << "FreeType: Init Failed";
            return false;
        }
        LOG_INIT << "FreeType: Init Success";
    }
    if (!m_holdsLibrary) {
        ++g_libraryUsers;
        m_holdsLibrary = true;
    }
    if (!LoadFace(name)) return false;
    SetFaceSize(m_primaryFace, GetWidth(), GetHeight(), m_cellSize, m_baseline);
    LoadAltFace(GetWidth(), GetHeight());
    return true;
}

bool FreetypeFont::LoadFace(const std::string& name) {
    // A file that FreeType cannot read as a font is passed over like a missing one.
    auto openIn = [&](const std::string& folder) {
        for (const char* extension : {"ttf", "otf", "ttc"}) {
            FT_Face face = nullptr;
            std::string opened;
            if (OpenFace(folder + "/" + name + "." + extension, 0, face, opened)) {
                m_primaryFace = face;
                m_faceFile = opened;
                LOG_INIT << "Loading font " << opened;
                return true;
            }
        }
        return false;
    };
    if (openIn("fonts") || openIn(g_systemFontFolder)) return true;
    std::vector<std::string> subfolders;
    ListSubfolders(g_systemFontFolder, kSubfolderDepth, subfolders);
    for (const std::string& folder : subfolders)
        if (openIn(folder)) return true;
    LOG_ERROR << "Failed to initialize font " << name;
    return false;
}

void FreetypeFont::LoadAltFace(int32_t width, int32_t height) {
    if (m_primaryFace && !m_faceFile.empty() && m_primaryFace->num_faces > 1) {
        for (FT_Long i = 1; i < m_primaryFace->num_faces; ++i) {
            AltFace alt;
            std::string opened;
            if (!OpenFace(m_faceFile, static_cast<int32_t>(i), alt.face, opened)) continue;
            LOG_INIT << "Loading additional face " << static_cast<int32_t>(i) << " from primary font '" << m_faceFile
                     << "'";
            SetFaceSize(alt.face, width, height, alt.cellSize, alt.baseline);
            m_altFaces.push_back(alt);
        }
    }
    std::vector<const char*> candidates;
    if (g_languageQuery && strcasecmp(g_languageQuery().c_str(), "chinese") == 0) {
        candidates.push_back("/simhei.ttf");
        candidates.push_back("/msyh.ttf");
    }
    for (const char* name : {"/arialuni.ttf", "/verdana.ttf", "/arial.ttf"}) candidates.push_back(name);
    for (const char* candidate : candidates) {
        AltFace alt;
        std::string opened;
        if (!OpenFace(g_systemFontFolder + candidate, 0, alt.face, opened)) continue;
        LOG_INIT << "Loading alt font " << opened;
        SetFaceSize(alt.face, width, height, alt.cellSize, alt.baseline);
        m_altFaces.push_back(alt);
        break;
    }
}

void FreetypeFont::SetFaceSize(FT_Face face, int32_t width, int32_t height, int32_t& cellSize,
                               int32_t& baseline) const {
    FT_Set_Pixel_Sizes(face, static_cast<FT_UInt>(std::max(width, 0)), static_cast<FT_UInt>(std::max(height, 0)));
    const float h = static_cast<float>(height);
    int32_t yMaxPx = std::max(height, 0);
    int32_t yMinPx = 0;
    int32_t descentPx = 0;
    // Bitmap-only faces have no design units to scale.
    if (face->units_per_EM > 0) {
        const float em = static_cast<float>(face->units_per_EM);
        yMaxPx = Truncate(static_cast<float>(face->bbox.yMax) * h / em);
        yMinPx = Truncate(static_cast<float>(-face->bbox.yMin) * h / em);
        descentPx = Truncate(static_cast<float>(-face->descender) * h / em);
    }
    const float thickness = GetBorderThickness();
    cellSize = Truncate(2.0f * thickness) + yMaxPx + yMinPx;
    baseline = Truncate(thickness) - descentPx + yMaxPx + (GetBaseLineYType() == 1 ? yMinPx : 0);
}

void FreetypeFont::SetCharMap(FT_Face face, int32_t charSet) {
    if (!face) return;
    FT_Encoding encoding;
    FT_UShort encodingId;
    switch (charSet) {
        case 128: encoding = FT_ENCODING_SJIS; encodingId = 2; break;
        case 129: encoding = FT_ENCODING_JOHAB; encodingId = 6; break;
        case 134: encoding = FT_ENCODING_GB2312; encodingId = 3; break;
        case 136: encoding = FT_ENCODING_BIG5; encodingId = 4; break;
        default: return;
    }
    if (face->charmap && face->charmap->encoding == encoding) return;
    if (FT_Select_Charmap(face, encoding) == 0) return;

    // Microsoft Unicode maps: the one of the character set's encoding id, else the plain
    // Unicode one (id 1) nearest the front.
    FT_CharMap fallback = nullptr;
    for (int32_t i = std::min<int32_t>(face->num_charmaps, kMaxWalkedCharMaps) - 1; i >= 0; --i) {
        FT_CharMap map = face->charmaps[i];
        if (map->encoding != FT_ENCODING_UNICODE || map->platform_id != 3) continue;
        if (map->encoding_id == encodingId) {
            if (FT_Set_Charmap(face, map) == 0) return;
            break;
        }
        if (map->encoding_id == 1) fallback = map;
    }
    if (fallback && FT_Set_Charmap(face, fallback) == 0) return;
    const FT_Error error = FT_Select_Charmap(face, FT_ENCODING_UNICODE);
    if (error != 0)
        LOG_WARNING << "Error " << static_cast<int32_t>(error) << " setting charmap for face '"
                    << (face->family_name ? face->family_name : "") << "' !!";
}

void FreetypeFont::CloseFaces() {
    if (m_primaryFace) FT_Done_Face(m_primaryFace);
    m_primaryFace = nullptr;
    for (AltFace& alt : m_altFaces) FT_Done_Face(alt.face);
    m_altFaces.clear();
}

void FreetypeFont::ClearGlyphCache() {
    ForgetLayouts();
    m_textureDue = false;
    FreeTexture();
    m_freeCells.clear();
    m_largestWidth = m_largestHeight = 0;
    CloseFaces();
}

size_t FreetypeFont::GetFreeCellCount() const {
    const int32_t side = std::max(m_cacheCellSize, 1);
    const int32_t gained = CellCount(m_largestWidth, m_largestHeight, side) -
                           CellCount(GetTextureWidth(), GetTextureHeight(), side);
    return m_freeCells.size() + static_cast<size_t>(std::max(gained, 0));
}

void FreetypeFont::GetCellGridEnd(int32_t& right, int32_t& bottom) const {
    const int32_t side = std::max(m_cacheCellSize, 1);
    right = 1 + CellColumns(GetTextureWidth(), side) * side;
    bottom = 1 + CellColumns(GetTextureHeight(), side) * side;
}

void FreetypeFont::BuildCells() {
    int32_t side = m_cellSize;
    for (const AltFace& alt : m_altFaces) side = std::max(side, alt.cellSize);
    side = std::max(side, 1);
    m_cacheCellSize = side;

    // The largest texture holds at least 160 cells: 512 x 256, 512 x 512, 1024 x 512 ... up
    // to 2048 x 2048.
    int32_t width = 512;
    int32_t height = 256;
    while (width < 2048 || height < 2048) {
        if (((height - 2) / side) * ((width - 2) / side) >= 160) break;
        NextTextureSize(width, height);
    }
    m_largestWidth = width;
    m_largestHeight = height;

    width = height = kFirstTextureSide;
    while ((width < m_largestWidth || height < m_largestHeight) && CellCount(width, height, side) < kFirstCells)
        NextTextureSize(width, height);
    SetTextureSize(width, height);
    m_freeCells.clear();
    AddCells(0, 0);
}

void FreetypeFont::AddCells(int32_t fromColumn, int32_t fromRow) {
    const int32_t side = m_cacheCellSize;
    const float textureWidth = static_cast<float>(GetTextureWidth());
    const float textureHeight = static_cast<float>(GetTextureHeight());
    const int32_t columns = CellColumns(GetTextureWidth(), side);
    const int32_t rows = CellColumns(GetTextureHeight(), side);
    for (int32_t i = 0; i < columns; ++i) {
        for (int32_t j = 0; j < rows; ++j) {
            if (i < fromColumn && j < fromRow) continue;
            auto cell = std::make_unique<FontGlyph>();
            cell->LastUse = -1.0f;
            cell->CellX = 1 + i * side;
            cell->CellY = 1 + j * side;
            cell->CellWidth = side;
            cell->CellHeight = side;
            cell->U = static_cast<float>(cell->CellX) / textureWidth;
            cell->V = static_cast<float>(cell->CellY) / textureHeight;
            cell->UWidth = static_cast<float>(side) / textureWidth;
            cell->VHeight = static_cast<float>(side) / textureHeight;
            m_freeCells.push_back(std::move(cell));
        }
    }
}

bool FreetypeFont::GrowTexture() {
    const int32_t oldWidth = GetTextureWidth();
    const int32_t oldHeight = GetTextureHeight();
    if (m_cacheCellSize <= 0 || (oldWidth >= m_largestWidth && oldHeight >= m_largestHeight)) return false;
    int32_t width = oldWidth;
    int32_t height = oldHeight;
    NextTextureSize(width, height);
    SetTextureSize(width, height);
    AddCells(CellColumns(oldWidth, m_cacheCellSize), CellColumns(oldHeight, m_cacheCellSize));

    // The held cells keep their texels; their coordinates are fractions of the new size.
    const float uScale = static_cast<float>(oldWidth) / static_cast<float>(width);
    const float vScale = static_cast<float>(oldHeight) / static_cast<float>(height);
    for (FontGlyph* glyph : m_glyphs) {
        if (glyph->Hidden) continue;
        glyph->U = static_cast<float>(glyph->CellX) / static_cast<float>(width);
        glyph->V = static_cast<float>(glyph->CellY) / static_cast<float>(height);
        glyph->UWidth *= uScale;
        glyph->VHeight *= vScale;
    }
    m_textureDue = false;
    if (!CreateTexture() || !m_primaryFace) return true;
    // Drawn glyphs are drawn into the new texture at once: a text may be drawn from the cache
    // before the next PrepareGlyphs.
    StartTextureCache();
    for (FontGlyph* glyph : m_glyphs)
        if (!glyph->Hidden && !glyph->Pending) RenderGlyph(*glyph);
    EndTextureCache();
    return true;
}

// ---- the cache ----

FontGlyph* FreetypeFont::GetGlyph(uint16_t code) {
    CountLookUp();
    FontGlyph* glyph = m_glyphs.Find(code);
    if (!glyph) glyph = GetFreeGlyph(code);
    if (!glyph) return nullptr;
    MarkLookedUp(*glyph);
    return glyph;
}

void FreetypeFont::TouchGlyphs(FontGlyph* const* glyphs, int32_t count) {
    for (int32_t i = 0; i < count; ++i) {
        if (!glyphs[i]) continue;
        CountLookUp();
        MarkLookedUp(*glyphs[i]);
    }
}

FontGlyph* FreetypeFont::GetFreeGlyph(uint16_t code) {
    const float now = FrameTime();
    if (now > g_lastOverloadCheck) {
        g_lastOverloadCheck = now;
        g_overloadArmed = true;
    }
    std::unique_ptr<FontGlyph> record;
    while (m_freeCells.empty() && GrowTexture()) {
    }
    if (!m_freeCells.empty()) {
        record = std::move(m_freeCells.back());
        m_freeCells.pop_back();
    } else {
        // The least recently used glyph; among equal times the one looked up first.
        FontGlyph* oldest = nullptr;
        for (FontGlyph* glyph : m_glyphs) {
            if (!oldest || glyph->LastUse < oldest->LastUse ||
                (glyph->LastUse == oldest->LastUse && glyph->UseCount < oldest->UseCount))
                oldest = glyph;
        }
        if (!oldest) return nullptr;
        if (g_overloadArmed && oldest->LastUse == g_lastOverloadCheck) {
            LOG_ERROR << "FreeTypeFont glyph texture overloaded!";
            g_overloadArmed = false;
        }
        record = m_glyphs.RemoveElement(oldest->Code);
    }
    record->Code = code;
    record->PostSpacing = 0;
    record->PreSpacing = 0;
    record->Pending = true;
    ++m_pendingCount;
    return m_glyphs.AddElement(std::move(record));
}

bool FreetypeFont::LoadGlyph(FT_Face face, uint16_t code) const {
    FT_Int32 flags = FT_LOAD_TARGET_LCD;
    if (GetHinting() == 0)
        flags = FT_LOAD_NO_HINTING | FT_LOAD_NO_AUTOHINT | FT_LOAD_TARGET_LCD;
    else if (GetHinting() == 2)
        flags = FT_LOAD_FORCE_AUTOHINT | FT_LOAD_TARGET_LCD;
    const FT_UInt index = FT_Get_Char_Index(face, code);
    if (index != 0 || face->num_charmaps <= 1) return FT_Load_Glyph(face, index, flags) == 0;

    // Not in the current map: ask the face's other maps, then put the current one back.
    FT_CharMap current = face->charmap;
    bool loaded = false;
    for (int32_t i = std::min<int32_t>(face->num_charmaps, kMaxWalkedCharMaps) - 1; i >= 0; --i) {
        if (FT_Set_Charmap(face, face->charmaps[i]) != 0) continue;
        const FT_UInt other = FT_Get_Char_Index(face, code);
        if (other != 0) {
            loaded = FT_Load_Glyph(face, other, flags) == 0;
            break;
        }
    }
    if (current) FT_Set_Charmap(face, current);
    return loaded;
}

FT_GlyphSlot FreetypeFont::LoadGlyphSource(uint16_t code) {
    if (LoadGlyph(m_primaryFace, code)) return m_primaryFace->glyph;
    for (const AltFace& alt : m_altFaces)
        if (LoadGlyph(alt.face, code)) return alt.face->glyph;
    if (FT_Load_Char(m_primaryFace, code, FT_LOAD_DEFAULT) == 0) return m_primaryFace->glyph;
    return nullptr;
}

void FreetypeFont::PrepareGlyphs(bool /*all*/) {
    if (m_pendingCount == 0 || !m_primaryFace) return;
    if (m_textureDue) {
        m_textureDue = false;
        CreateTexture();
    }
    StartTextureCache();
    for (FontGlyph* glyph : m_glyphs)
        if (glyph->Pending) RenderGlyph(*glyph);
    EndTextureCache();
    m_pendingCount = 0;
}

bool FreetypeFont::RenderGlyph(FontGlyph& glyph) {
    FT_GlyphSlot slot = LoadGlyphSource(glyph.Code);
    if (!slot) return false;
    GlyphImage border;
    const bool hasBorder = GetBorder() && RenderBorderImage(slot, GetBorderThickness(), border);
    GlyphImage fill;
    if (!RenderFillImage(slot, fill)) return false;
    glyph.BearingX = static_cast<float>(slot->metrics.horiBearingX >> 6);
    glyph.BearingY = 0.0f;

    const ComposedGlyph composed = ComposeGlyph(fill, hasBorder ? &border : nullptr);
    const int32_t left = std::max(composed.left, 0);
    const int32_t top = std::min(composed.top, m_baseline);
    glyph.Width = composed.width + left;
    glyph.Height = m_cellSize - 1;
    glyph.UWidth = static_cast<float>(composed.width) / static_cast<float>(GetTextureWidth());
    glyph.VHeight = static_cast<float>(composed.rows) / static_cast<float>(GetTextureHeight());
    // The face's own advance, unhinted and unrounded (16.16 pixels): the hinted advance is
    // rounded per glyph and a word drifts apart by up to a pixel between letters ("Sett
    // ings"). The pen sums these fractions and is rounded once where a glyph is placed.
    glyph.AdvanceX = slot->linearHoriAdvance != 0 ? static_cast<float>(slot->linearHoriAdvance) / 65536.0f
                                                  : static_cast<float>(slot->advance.x) / 64.0f;
    glyph.AdvanceY = static_cast<float>(slot->advance.y) / 64.0f;
    glyph.Pending = false;
    if (hasBorder) {
        glyph.PreSpacing = top - fill.top;
        glyph.BearingX += static_cast<float>(left - composed.fillLeft);
    }
    WriteGlyph(glyph, composed, left, top);
    return true;
}

void FreetypeFont::WriteCell(uint8_t* bits, int32_t pitch, int32_t cellWidth, int32_t cellHeight,
                             const ComposedGlyph& pixels, int32_t left, int32_t top) const {
    WriteGlyphTexels(bits, pitch, cellWidth, cellHeight, pixels, left, top, m_baseline, FontShadersAvailable());
}

// ---- the Font operations ----

void FreetypeFont::DrawW(const std::u16string& text, const math::Vec2& position, const math::Vec2& box,
                         int32_t flags, uint32_t colour) {
    DrawWithBuffers(DrawBuffers(), text, position, box, flags, colour);
}

void FreetypeFont::ReleaseTexture() {
    ForgetLayouts();
    m_textureDue = false;
    FreeTexture();
}

void FreetypeFont::Reload() {
    // A reload follows a device reset: the texture is always made anew.
    ForgetLayouts();
    FreeTexture();
    Init(GetFace(), GetWidth(), GetHeight(), HasDropShadow(), GetWeight());
    Configure(GetFace(), GetWidth(), GetHeight(), GetWeight(), 0, HasDropShadow());
}

void FreetypeFont::Release() { ClearGlyphCache(); }

}  // namespace fonts
