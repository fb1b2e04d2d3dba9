#pragma once
// part2d::GroupBrush (key 1): picks, makes, removes, moves and sizes the particle editor's
// groups. A click selects the first group whose handle box holds the cursor; Ctrl+click makes
// a new group there (capacity 100, "effects/default_part.png"); a right click removes the
// group under the cursor. While Shift is held the current group follows the cursor, while
// Alt is held its birth box reaches to the cursor; held Up and Down change its capacity by
// 100 a second, kept within 1 to 2000.

#include "engine/editor/editor_brush.h"

namespace part2d {

class GroupBrush : public editor::EditorBrush {
public:
    static constexpr const char* kHelp =
        "[LMB]:\tSelect group \n[RMB]: Delete group \n[CTRL+LMB]: Create new group\n[ALT+LMB]: Resize group\n"
        "[SHIFT+MOVE]: Move Group\n[UP/DOWN]: Increase/Decrease the number of particle\n";
    static constexpr const char* kDefaultImage = "effects/default_part.png";
    static constexpr int32_t kNewGroupCapacity = 100;
    static constexpr float kCountPerSecond = 100.0f;
    static constexpr float kMinCount = 1.0f;
    static constexpr float kMaxCount = 2000.0f;

    explicit GroupBrush(editor::EditorMain* owner);

    void Tick(float dt) override;
    void OnLeftClick() override;
    // True when a group was removed.
    bool OnRightClick(const math::Vec2& position) override;

    float GetCount() const { return m_Count; }

private:
    float m_Count = 100.0f;
};

}  // namespace part2d
