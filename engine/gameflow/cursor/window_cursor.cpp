/*
 * Holds the named cursors of the window and shows the current one as a system cursor or, in
 * software mode, as a sprite drawn at the mouse. Init fills the set from the cursor folder, and
 * the first cursor added becomes current. Update acts once and then waits for Render to clear
 * m_updatedThisFrame, so the two must alternate. An optional attachment follows the mouse and is
 * called around the drawing. Shutdown sets m_shutDown, which makes Update, Render and the mode
 * switches return at once.
 */
#include "engine/gameflow/cursor/window_cursor.h"

#include "engine/core/files/file_list.h"
#include "engine/core/files/file_system.h"
#include "engine/core/log/logger.h"
#include "engine/core/strings/string_util.h"
#include "engine/gameflow/cursor/cursor_file.h"
#include "engine/graphics/graphics.h"
#include "engine/ui/input/mouse.h"

namespace gameflow {

namespace {

constexpr const char* kFolder = "cursors/";
constexpr const char* kLargeSuffix = "_xl";

bool EndsWithLargeSuffix(const std::string& baseName) {
    const std::string lower = util::ToLower(baseName);
    const size_t suffix = std::char_traits<char>::length(kLargeSuffix);
    // Compares in lower case, so "Arrow_XL" counts as a large variant too.
    return lower.size() >= suffix && lower.compare(lower.size() - suffix, suffix, kLargeSuffix) == 0;
}

}  // namespace

// The process's set lives until the process ends: its sprites hold pictures of the resource
// manager, which may be gone by the time the program's statics are destroyed.
WindowCursor& WindowCursor::Instance() {
    static WindowCursor* cursors = new WindowCursor();
    return *cursors;
}

WindowCursor::WindowCursor() = default;

WindowCursor::~WindowCursor() { Shutdown(); }

void WindowCursor::Init() {
    // Must come first, since ApplyHardwareCursor at the end does nothing while the flag is set.
    m_shutDown = false;
    const bool large = platform::PrefersLargeCursors();
    // Animated files are scanned first, and a name already in the set is skipped: with both
    // "arrow.ani" and "arrow.cur" present, the animated one is kept. Plain pictures are taken only
    // when neither scan added a cursor, and get no system cursor.
    AddCursorFiles(std::string(kFolder) + "*.ani", true, large);
    AddCursorFiles(std::string(kFolder) + "*.cur", true, large);
    if (m_cursors.IsEmpty()) AddCursorFiles(std::string(kFolder) + "*.png", false, false);
    if (!m_current) LOG_ERROR << "No valid cursors loaded!!";

    // Back to the counter's previous value, but never below the shown threshold.
    m_systemCursorShown = true;
    // A counter at 0 goes to 1 and back to 0. One at -3 goes to -2 and is then raised to 0 by the
    // loop.
    int32_t count = platform::ShowCursor(true);
    if (count > 0) count = platform::ShowCursor(false);
    while (count < 0) count = platform::ShowCursor(true);

    LoadSoftwareCursors();
    ApplyHardwareCursor();
}

int32_t WindowCursor::AddCursorFiles(const std::string& pattern, bool hardware, bool largeVariants) {
    util::FileList list;
    list.Scan(pattern);
    int32_t added = 0;
    for (int i = 0; i < list.GetCount(); ++i) {
        if (list.HasAttribute(i, util::FILE_ATTR_DIRECTORY)) continue;
        const std::string baseName = list.GetBaseName(i);
        // Large variants are never cursors of their own; they are only loaded in place of the
        // ordinary file below.
        if (baseName.empty() || EndsWithLargeSuffix(baseName) || FindCursor(baseName)) continue;
        auto cursor = std::make_unique<CursorData>();
        cursor->name = baseName;
        if (hardware) {
            bool loaded = false;
            if (largeVariants) {
                // For "arrow.cur" this gives "cursors/arrow_xl.cur".
                const std::string twin = kFolder + baseName + kLargeSuffix + "." + list.GetExtension(i);
                if (util::FileExists(twin)) loaded = LoadHardwareCursor(*cursor, twin);
            }
            // Also the fallback when the large variant exists but fails to load. The result is
            // ignored: a cursor without a handle still joins the set, and ApplyHardwareCursor
            // finds a substitute for it.
            if (!loaded) LoadHardwareCursor(*cursor, list.GetFileName(i));
            if (cursor->hardwareCursor && !m_defaultHardware) m_defaultHardware = cursor.get();
        }
        CursorData* kept = cursor.get();
        if (!m_cursors.Add(baseName, kept)) continue;
        // The set and m_current point to the object from here on, so the unique_ptr must not
        // delete it.
        cursor.release();
        if (!m_current) m_current = kept;
        ++added;
    }
    return added;
}

bool WindowCursor::LoadHardwareCursor(CursorData& cursor, const std::string& path) {
    platform::CursorPixels pixels;
    if (!LoadCursorFile(path, pixels)) return false;
    // The first file that parses is recorded, even if no system cursor can then be made from it.
    if (cursor.file.empty()) cursor.file = path;
    std::string reason;
    cursor.hardwareCursor = platform::CreateColorCursor(pixels, &reason);
    if (!cursor.hardwareCursor) {
        LOG_WARNING << "Cursor " << path << " cannot be made a system cursor: " << reason;
        return false;
    }
    return true;
}

WindowCursor::CursorData* WindowCursor::FindCursor(const std::string& name) const { return m_cursors.Find(name); }

void WindowCursor::UseSoftwareCursors() {
    if (m_shutDown || m_softwareMode) return;
    m_softwareMode = true;
    m_softwareVisible = true;
    // Hides the system cursor at once, unless Update has already run since the last Render; then
    // it waits for the next Update.
    Update(0.0f);
}

void WindowCursor::SetSystemCursorVisible(bool shown) {
    if (m_shutDown) return;
    // The cursor shows while the counter is 0 or more, so one call may not be enough: hiding from
    // 1 gives 0, and the loop goes on to -1.
    int32_t count = platform::ShowCursor(shown);
    while (shown ? count < 0 : count >= 0) count = platform::ShowCursor(shown);
    m_systemCursorShown = shown;
}

void WindowCursor::Update(float dt) {
    if (m_shutDown || m_updatedThisFrame) return;
    m_updatedThisFrame = true;
    if (m_softwareMode) {
        if (m_systemCursorShown) {
            const bool visible = m_softwareVisible;
            SetSystemCursorVisible(false);
            m_softwareVisible = visible;
        }
        if (m_softwareVisible && m_current && m_current->sprite.GetImage()) m_current->sprite.Tick(dt);
    } else if (m_customCursorsOn && m_systemCursorShown) {
        // The handle is set again on each update, so a changed m_current shows up without a
        // further call.
        ApplyHardwareCursor();
    }
    if (m_attachment && m_current) {
        const math::Vec2 mouse = input::Mouse::GetInstance().GetCursorPos();
        // Subtracting the hotspot puts the picture's active point under the mouse: mouse (100, 50)
        // with hotspot (4, 2) gives (96, 48).
        m_attachment->SetPosition(math::Vec2(mouse.x - m_current->hotspot.x, mouse.y - m_current->hotspot.y));
        m_attachment->Tick(dt, m_softwareMode ? m_softwareVisible : m_systemCursorShown);
    }
}

void WindowCursor::ApplyHardwareCursor() {
    if (m_shutDown) return;
    platform::SystemCursor* handle = nullptr;
    if (m_current) handle = m_current->hardwareCursor;
    // A cursor whose file gave no handle borrows the first one that loaded; if there is none
    // either, the system arrow is set below.
    if (!handle && m_defaultHardware) handle = m_defaultHardware->hardwareCursor;
    platform::SetCursor(handle);
    if (!m_current || !platform::GetCursor() || !handle) platform::SetCursor(platform::GetArrowCursor());
}

void WindowCursor::Render() {
    if (m_shutDown) return;
    // Cleared before the test for a current cursor, so Update is released even when there is
    // nothing to draw.
    m_updatedThisFrame = false;
    if (!m_current) return;
    const bool visible = m_softwareMode ? m_softwareVisible : m_systemCursorShown;
    // The attachment is called before and after the sprite, so it can draw both behind and in
    // front of it. It is called while hidden too and gets the visibility as an argument.
    if (m_attachment) m_attachment->PreRender(visible);
    ui::UISprite& sprite = m_current->sprite;
    if (m_softwareMode && m_customCursorsOn && m_softwareVisible && sprite.GetImage()) {
        if (!m_attachment && graphics::Graphics::Instance()) graphics::Graphics::Instance()->ResetRenderStates();
        const math::Vec2 mouse = input::Mouse::GetInstance().GetCursorPos();
        sprite.SetPosition(math::Vec2(mouse.x - m_current->hotspot.x, mouse.y - m_current->hotspot.y));
        sprite.Draw();
    }
    if (m_attachment) m_attachment->PostRender(visible);
}

void WindowCursor::Shutdown() {
    // Running this twice does no harm: by then the attachment is gone and the handles are null.
    // The destructor relies on that after an explicit call.
    m_shutDown = true;
    m_attachment.reset();
    DestroyHardwareCursors();
    // The software pictures go while the resources they come from are still there.
    for (size_t i = 0; i < m_cursors.Count(); ++i)
        if (CursorData* cursor = m_cursors.At(i)) cursor->sprite.Release();
}

void WindowCursor::DestroyHardwareCursors() {
    for (size_t i = 0; i < m_cursors.Count(); ++i) {
        CursorData* cursor = m_cursors.At(i);
        if (!cursor || !cursor->hardwareCursor) continue;
        platform::DestroyCursor(cursor->hardwareCursor);
        // The cursor stays in the set, so a null handle keeps a second pass from destroying it
        // again.
        cursor->hardwareCursor = nullptr;
    }
}

void WindowCursor::SetAttachment(std::unique_ptr<CursorAttachment> attachment) {
    // Takes ownership and destroys the previous attachment; null just removes it. The new one is
    // not told the current cursor here.
    m_attachment = std::move(attachment);
}

}  // namespace gameflow
