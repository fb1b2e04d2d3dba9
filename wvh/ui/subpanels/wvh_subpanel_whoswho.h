#pragma once
// wvh::WVHSubpanelWhoswho: the who's-who page of the main menu's slide-out menu. The layout
// holds up to eleven character widgets "ww_char1" to "ww_char11" and the biography text
// "ww_desc_text". The first character stands in the featured place and its biography shows.
// Clicking another character swaps the two places in kSwapTime seconds; then the biography
// of the new featured character shows, taken from "infos/whoswho.lua" by the character
// widget's name, or kMissingBio when the table has no entry of that name. Clicks during a
// swap are ignored.
//
// Every opening restores the layout's own places and sizes and features the first character
// again. Widgets are found by name below the holder; a missing one is skipped.

#include <array>
#include <cstdint>

#include "engine/core/math/counter.h"
#include "engine/core/math/vector.h"
#include "wvh/ui/subpanels/wvh_subpanel.h"

namespace wvh {

class WVHSubpanelWhoswho : public WVHSubpanel {
public:
    static constexpr int32_t kCharacterCount = 11;
    static constexpr float kSwapTime = 0.3f;
    static constexpr float kMinTextScale = 0.25f;
    static constexpr const char* kMissingBio = "MISSING BIO TEXT!!";

    explicit WVHSubpanelWhoswho(ui::UIWidget* holder);
    ~WVHSubpanelWhoswho() override = default;

    void Init() override;
    // Moves the two characters of a running swap; shows the biography once it ends.
    void Tick(float dt) override;

    // The "lmb_release" handler of every character widget.
    virtual void OnCharacterClicked(int32_t eventId, ui::UIWidget* widget);
    // Starts moving the featured character to the clicked one's place and back; nothing while
    // a swap runs.
    virtual void StartSwap(ui::UIWidget* clicked);

    // "ww_char1" to "ww_char11", null where the layout has none.
    std::array<ui::UIWidget*, kCharacterCount> m_Characters{};
    // The characters leaving and taking the featured place during a swap, else null.
    ui::UIWidget* m_MovingOut = nullptr;
    ui::UIWidget* m_MovingIn = nullptr;
    ui::UIWidget* m_BioText = nullptr;
    // Where the two swapping characters started, relative to their parent: the featured
    // place and the clicked character's place.
    math::Vec2 m_FromPos{0.0f, 0.0f};
    math::Vec2 m_ToPos{0.0f, 0.0f};
    math::Counter m_SwapTimer;
    // The number (0 to 10) of the character in the featured place.
    int32_t m_Featured = 0;

private:
    bool IsSwapping() const { return m_MovingOut || m_MovingIn; }
};

}  // namespace wvh
