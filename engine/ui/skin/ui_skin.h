#pragma once
// ui::UISkin: the process-wide registry of skins, named stretchable frame images for
// widgets. For each of the three mouse states (off, over, pressed) a skin holds either one
// picture stretched over the widget or nine slices (four corners, four edges, a centre)
// whose corners keep their size while the edges and the centre stretch. Skin files are Lua
// files whose global table "Skin" is an array of skins:
//
//   Skin = { { Name = "frame", ClampSize = true,
//              MouseOff = { TL = "tl.png", TC = "tc.png", ..., BR = "br.png" },
//              MouseOver = "over.png" } }
//
// A state given as a string is one stretched picture; a table names up to nine slices; a
// missing state draws as MouseOff. Names are compared without regard to case. Widgets draw
// skins through ui::UISkinElement (ui_skin_element.h). Main thread only.

#include <array>
#include <cstdint>
#include <memory>
#include <string>

#include "engine/core/containers/named_set.h"
#include "engine/core/math/vector.h"
#include "engine/ui/sprite/ui_sprite.h"

namespace ui {

// The mouse states of a skin, in file order.
enum SkinState : int32_t { kSkinMouseOff = 0, kSkinMouseOver = 1, kSkinMouseClick = 2, kSkinStateCount = 3 };

// Slices of a nine-slice state, row by row; the single stretched picture is sprite 9.
enum SkinSlice : int32_t { kSliceTL = 0, kSliceTC, kSliceTR, kSliceCL, kSliceCC, kSliceCR, kSliceBL, kSliceBC, kSliceBR, kSliceSingle };

struct UISkinData {
    struct State {
        std::array<UISprite, 10> sprites;
        bool singleImage = false;

        // The sprite that tells whether the state has pictures: the single picture or TL.
        const UISprite& Leading() const { return sprites[singleImage ? kSliceSingle : kSliceTL]; }
        // The single picture's natural size, else TL's when it has a picture, else (0, 0).
        math::Vec2 GetCornerSize() const;
    };

    std::string name;
    std::array<State, kSkinStateCount> states;
    bool clampSize = true;
};

class UISkin {
public:
    // Made on first use, destroyed at process exit.
    static UISkin& GetInstance();

    UISkin(const UISkin&) = delete;
    UISkin& operator=(const UISkin&) = delete;

    // Replaces the registry by the skins of a Lua file. A file that does not load logs
    // "Unable to load UI theme <file>!" and leaves the registry empty; a skin whose name is
    // taken is not kept.
    void Load(const std::string& file);
    // Deletes every skin.
    void Clear();

    // The skin of that name, or null.
    UISkinData* GetSkin(const std::string& name) const { return m_skins.Find(name); }
    size_t GetCount() const { return m_skins.Count(); }
    // Goes up each time the registry is emptied: records found before are gone.
    uint32_t GetGeneration() const { return m_generation; }

private:
    UISkin();
    ~UISkin();

    num::NamedSet<UISkinData> m_skins{true, true, false};
    uint32_t m_generation = 0;
};

}  // namespace ui
