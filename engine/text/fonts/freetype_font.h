#pragma once
// FreetypeFont: the kind of Font whose glyphs come from TrueType and OpenType files through
// FreeType 2. It opens a primary face by name (looked up as "fonts/<name>.ttf|otf|ttc", then
// in the system font folder and the folders below it), adds alternate faces for characters
// the primary face lacks (the other faces of a collection file, then one system font),
// renders each glyph the first time a text needs it, optionally with a stroked border, and
// keeps the rendered glyphs in a grid of equal square cells in one texture. The texture
// starts small and doubles (width, then height) whenever its cells are all taken, up to a
// largest size of at least 160 cells; a grown texture is made anew with every cell at the
// same texel position and every glyph rendered into it again. Once the largest texture is
// full, the least recently used cell is re-used.
//
// The texture itself belongs to a derived kind (DX9FreetypeFont on the graphics device),
// which implements the six texture operations at the end of the class.
//
// Process-wide and unguarded (main thread only): the FreeType library handle with the
// count of fonts holding it, the face alias table, the look-up time and counter, the
// overload message state and the glyph buffers of DrawW.

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "engine/text/fonts/font.h"

struct FT_FaceRec_;
struct FT_GlyphSlotRec_;

namespace fonts {

struct ComposedGlyph;

class FreetypeFont : public Font {
public:
    // One entry of the face alias table: a face name and the name its file is looked up by.
    struct FreeTypeMap {
        std::string face;
        std::string lookedUp;
    };
    struct AltFace {
        FT_FaceRec_* face = nullptr;
        int32_t cellSize = 0;  // pixels
        int32_t baseline = 0;  // pixels from the cell's top
    };
    // The UI's language name (empty while there is no UI manager); "chinese" adds the
    // Chinese system fonts to the alternate-face candidates.
    using LanguageQuery = std::string (*)();

    // The folder of system fonts; "/usr/share/fonts/truetype" unless set.
    static void SetSystemFontFolder(const std::string& folder);
    static const std::string& GetSystemFontFolder();
    static void SetLanguageQuery(LanguageQuery query);
    // Adds an entry to the face alias table; a face already present keeps its entry.
    static void AddFaceAlias(const std::string& face, const std::string& lookedUp);
    // The name the face's file is looked up by: its alias when it has one, else itself.
    static std::string ResolveFaceAlias(const std::string& face);
    // How many fonts hold the FreeType library (it exists while this is above 0).
    static int32_t GetLibraryUsers();
    // Chooses the face's character map for a Win32 character set: 128 Shift-JIS, 129
    // Johab, 134 GB 2312, 136 Big5 (their Unicode maps first); any other number leaves the
    // map FreeType chose.
    static void SetCharMap(FT_FaceRec_* face, int32_t charSet);

    explicit FreetypeFont(const std::string& name);
    ~FreetypeFont() override;

    // --- Font ---
    // Rebuilds the font from scratch: glyph table, cells, faces and texture (made anew with
    // the first glyphs drawn, unless the one there has the new size). width and
    // height are the pixel sizes given to FreeType (width 0: as height); charSet, a Win32
    // character-set number, chooses the preferred character map; hasDropShadow is ignored.
    void Configure(const std::string& face, int32_t width, int32_t height, int32_t weight, int32_t charSet,
                   bool hasDropShadow) override;
    void DrawW(const std::u16string& text, const math::Vec2& position, const math::Vec2& box, int32_t flags,
               uint32_t colour) override;
    void ReleaseTexture() override;
    // Init and Configure again with the stored settings (character set 0).
    void Reload() override;
    void Release() override;
    // Renders the glyphs given a cell since the last call, under one texture lock.
    void PrepareGlyphs(bool all) override;
    // The code's cached record, or a free cell (or the least recently used one) given to
    // it; null without cells. A new record is rendered by the next PrepareGlyphs.
    FontGlyph* GetGlyph(uint16_t code) override;
    // Marks the glyphs as looked up now, as GetGlyph does.
    void TouchGlyphs(FontGlyph* const* glyphs, int32_t count) override;

    // --- Own operations ---
    // Frees the texture, the free cells and the faces; the glyph table is not touched.
    virtual void ClearGlyphCache();
    virtual bool CreateTexture() = 0;
    virtual bool FreeTexture() = 0;
    // After the cells were rebuilt: true when the texture there is kept for them (of the
    // texture size, and ready for the new cells); false makes a new one. Here false.
    virtual bool ReuseTexture() { return false; }
    // Between these two the texture can be written.
    virtual bool StartTextureCache() = 0;
    virtual bool EndTextureCache() = 0;
    // Writes one composed glyph (width x rows values) into the record's cell. left and
    // top as after clamping: pixels right of the cell's left edge, and above the baseline.
    virtual bool WriteGlyph(FontGlyph& glyph, const ComposedGlyph& pixels, int32_t left, int32_t top) = 0;

    // --- State ---
    bool HasFace() const { return m_primaryFace != nullptr; }
    FT_FaceRec_* GetPrimaryFace() const { return m_primaryFace; }
    const std::string& GetFaceFile() const { return m_faceFile; }
    const std::vector<AltFace>& GetAltFaces() const { return m_altFaces; }
    // Of the primary face.
    int32_t GetCellSize() const { return m_cellSize; }
    int32_t GetBaseline() const { return m_baseline; }
    // The side of the texture's cells: the largest cell size of all faces.
    int32_t GetCacheCellSize() const { return m_cacheCellSize; }
    // Where the cells end in the texture: the texels from these (and the first row and
    // column) on belong to no cell.
    void GetCellGridEnd(int32_t& right, int32_t& bottom) const;
    // The size the texture grows to at most (texels); 0 x 0 without cells.
    int32_t GetLargestTextureWidth() const { return m_largestWidth; }
    int32_t GetLargestTextureHeight() const { return m_largestHeight; }
    // Cells no glyph holds yet, counting those the texture gains by growing to its largest
    // size: how many more glyphs fit before a cell is re-used.
    size_t GetFreeCellCount() const;
    int32_t GetPendingCount() const { return m_pendingCount; }

protected:
    // Writes the glyph into locked memory of its cell (WriteGlyphTexels) in the texel format
    // the renderer's font shaders call for.
    void WriteCell(uint8_t* bits, int32_t pitch, int32_t cellWidth, int32_t cellHeight, const ComposedGlyph& pixels,
                   int32_t left, int32_t top) const;

private:
    bool InitFreeType(const std::string& name);
    bool LoadFace(const std::string& name);
    void LoadAltFace(int32_t width, int32_t height);
    void SetFaceSize(FT_FaceRec_* face, int32_t width, int32_t height, int32_t& cellSize, int32_t& baseline) const;
    bool LoadGlyph(FT_FaceRec_* face, uint16_t code) const;
    // The glyph slot of the first face that loads the code, or null.
    FT_GlyphSlotRec_* LoadGlyphSource(uint16_t code);
    // Renders one pending record into its cell; false leaves it pending.
    bool RenderGlyph(FontGlyph& glyph);
    FontGlyph* GetFreeGlyph(uint16_t code);
    // Chooses the cell size and the largest texture size, and lays out the cells of the
    // first (small) texture.
    void BuildCells();
    // Adds the cells of the rectangle [fromColumn, columns) x all rows and of all columns x
    // [fromRow, rows) of the grid of the current texture size.
    void AddCells(int32_t fromColumn, int32_t fromRow);
    // Doubles the texture (width first, as the largest size is chosen), makes it anew and
    // renders every glyph already drawn into it again; false at the largest size.
    bool GrowTexture();
    void CloseFaces();

    FT_FaceRec_* m_primaryFace = nullptr;
    std::string m_faceFile;
    bool m_holdsLibrary = false;
    std::vector<AltFace> m_altFaces;
    int32_t m_cellSize = 0;
    int32_t m_baseline = 0;
    int32_t m_cacheCellSize = 0;
    int32_t m_largestWidth = 0;
    int32_t m_largestHeight = 0;
    std::vector<std::unique_ptr<FontGlyph>> m_freeCells;
    int32_t m_pendingCount = 0;
    // Configure chose a texture size and the texture is made with the first glyphs drawn.
    bool m_textureDue = false;
};

}  // namespace fonts
