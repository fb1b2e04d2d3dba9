#pragma once
// The figures' sheet: once every figure, prop and bubble source under vanim/ has been written,
// the part pictures they draw are packed into one picture, vanim/figures.png, and the sources
// are rewritten to draw from it. A figure of several parts then draws from one texture, and
// so do all the figures in a row, which the renderer sends as one batch: with a picture per
// part, every part of every prop and actor was a texture change of its own.
//
// Each picture sits in the sheet with its edge pixels repeated twice around it, so that
// filtering at a part's border reads the part's own edge and never a neighbour. Objects the
// game dresses with other pictures (the bubbles' item, emote and payment spots, the
// auto-form bubble's parts, the props' item placement) keep their own pictures: a picture
// put in their place is drawn across their coordinates, which must then span it whole. The
// pictures that went into the sheet are removed from vanim/.

#include <cstdint>
#include <filesystem>
#include <string>
#include <vector>

namespace artgen {

// Where one picture went: its name in vanim/ ("prop_wood.png") and its pixels' rectangle
// in the sheet, border excluded.
struct SheetPlace {
    std::string picture;
    uint32_t x = 0, y = 0, width = 0, height = 0;
};

// Pictures of the given sizes in a sheet `width` wide, shelf by shelf, tallest first (ties
// by width, then by name, so the layout depends on the pictures alone), each with a border
// of `border` pixels. `height` gets the sheet's height, a power of two; empty when a picture
// is wider than the sheet.
std::vector<SheetPlace> PackSheet(std::vector<SheetPlace> pictures, uint32_t width, uint32_t border,
                                  uint32_t& height);

// True for the objects the game dresses with pictures of its own.
bool IsDressedObject(const std::string& name);

// Packs the part pictures of data/vanim/*.va1 into data/vanim/figures.png and rewrites the
// sources; false when a picture or source could not be read or written.
bool WriteFigureSheet(const std::filesystem::path& data);

}  // namespace artgen
