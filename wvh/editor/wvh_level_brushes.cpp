/*
 * Gives the editor four brush factories, each under a name and a key code, so a brush is made only
 * when the editor calls its factory.
 */
#include "wvh/editor/wvh_level_brushes.h"

#include <memory>

#include "wvh/editor/wvh_background_brush.h"
#include "wvh/editor/wvh_object_brushes.h"

namespace wvh {

namespace {

// The key codes are the character codes of the digits and of the capital letter.
constexpr int32_t kKeyPropBrush = 54;        // 6
constexpr int32_t kKeyActorBrush = 55;       // 7
constexpr int32_t kKeyDecoBrush = 56;        // 8
constexpr int32_t kKeyBackgroundBrush = 66;  // B

}  // namespace

void RegisterObjectBrushes(editor::EditorMain& editor, LevelBrushHost& host) {
    // The factories copy this pointer, so the host must live as long as the editor can call them;
    // the level editor passes itself as both.
    LevelBrushHost* level = &host;
    editor.RegisterBrush("WVHPropBrush", kKeyPropBrush,
                         [level](editor::EditorMain& owner) { return std::make_unique<WVHPropBrush>(&owner, *level); });
    editor.RegisterBrush("WVHActorBrush", kKeyActorBrush, [level](editor::EditorMain& owner) {
        return std::make_unique<WVHActorBrush>(&owner, *level);
    });
    editor.RegisterBrush("WVHDecoBrush", kKeyDecoBrush,
                         [level](editor::EditorMain& owner) { return std::make_unique<WVHDecoBrush>(&owner, *level); });
    editor.RegisterBrush("WVHBackgroundBrush", kKeyBackgroundBrush, [level](editor::EditorMain& owner) {
        return std::make_unique<WVHBackgroundBrush>(&owner, *level);
    });
}

}  // namespace wvh
