/*
 * Plays a set of animated elements bound to the widgets of one UI panel, and loads, saves and
 * edits that set. LoadState creates the panel's holder, then the elements, then measures the
 * length; Tick advances the elements by a common dt and Render draws them in list order. The
 * elements' atlas pictures depend on the holder, so a release gives back the pictures first and
 * drops the holder second. While an editor exists it receives the input, and time moves through
 * forced ticks or explicit frame changes.
 */
#include "engine/cutscene/ui/ui_cutscene.h"

#include <algorithm>
#include <cmath>

#include "engine/core/log/logger.h"
#include "engine/core/math/screen_metrics.h"
#include "engine/core/script/scripthelper.h"
#include "engine/core/script/write_lua.h"
#include "engine/core/strings/string_util.h"
#include "engine/cutscene/entries/entry_factory.h"
#include "engine/graphics/debugdraw/dd_manager.h"
#include "engine/graphics/graphics.h"
#include "engine/ui/widget/widget.h"

namespace cutscene {

namespace {

// A function-local static is built on first use, so a creator can be registered during static
// initialisation. It stays empty until then, which CreateEditor tests for.
UICutscene::EditorCreator& EditorMaker() {
    static UICutscene::EditorCreator creator;
    return creator;
}

// Shared by all cutscenes: the size from the latest load that had a Settings table, or 0, 0 before
// any.
math::Vec2 g_lastNativeSize{0.0f, 0.0f};

constexpr uint32_t kKeyLoop = 76;   // L
constexpr uint32_t kKeyPause = 80;  // P
constexpr uint32_t kKeyRewind = 82; // R

}  // namespace

void UICutscene::Register(EntryFactory& factory) {
    factory.Register(kKeyword, []() -> std::unique_ptr<VFXEntry> {
        return std::make_unique<UICutscene>();
    });
}

void UICutscene::SetEditorCreator(EditorCreator creator) { EditorMaker() = std::move(creator); }

math::Vec2 UICutscene::GetLastNativeSize() { return g_lastNativeSize; }

UICutscene::UICutscene() { m_frameTime = kFrameTime; }

UICutscene::~UICutscene() {
    // The elements go first: they hold pictures of the holder's panel.
    m_editor.reset();
    m_elements.clear();
}

// ---- content --------------------------------------------------------------------------------------

bool UICutscene::Clear() {
    // Loading over bound elements: their pictures go back to the atlas, which would otherwise
    // keep cells whose widgets die with the panel and draw from them at the next re-pack.
    OnRelease();
    m_elements.clear();
    // The editor may still refer to elements that were just destroyed.
    if (m_editor) m_editor->ResetSelection();
    m_time = 0.0f;
    m_looping = true;
    // Cleared content stays paused until someone starts it. The holder is kept, so the old panel
    // remains until SetUIFile replaces it.
    m_paused = true;
    return true;
}

void UICutscene::SetUIFile(const std::string& fileName) {
    m_holder = std::make_unique<UICutsceneHolder>();
    m_holder->SetPanel(fileName);
    // Elements that exist already must drop pictures of the old panel before they look up their
    // widgets in the new one.
    for (const auto& element : m_elements) {
        element->ReleaseAtlasEntry();
        element->BindWidget();
    }
}

UICutsceneElement* UICutscene::AddElement() {
    // The list holds pointers, so the returned address stays valid when the vector grows, until
    // the element is deleted, cleared or left out of a reorder.
    m_elements.push_back(std::make_unique<UICutsceneElement>(this));
    return m_elements.back().get();
}

UICutsceneElement* UICutscene::FindElement(const std::string& name) const {
    const std::string lower = util::ToLower(name);
    for (const auto& element : m_elements)
        if (util::ToLower(element->GetName()) == lower) return element.get();
    return nullptr;
}

UICutsceneElement* UICutscene::FindElementAt(const math::Vec2& point) const {
    for (const auto& element : m_elements)
        if (element->HitTest(point)) return element.get();
    return nullptr;
}

UICutsceneElement* UICutscene::FindElementOfTimeline(const CutsceneTimeline* timeline) const {
    for (const auto& element : m_elements)
        if (&element->GetTimeline() == timeline) return element.get();
    return nullptr;
}

// Destroys the element, so the caller's pointer is dead afterwards; a pointer that is not in the
// list does nothing. The length is not measured again here.
void UICutscene::DeleteElement(UICutsceneElement* element) {
    auto found = std::find_if(m_elements.begin(), m_elements.end(),
                              [element](const std::unique_ptr<UICutsceneElement>& e) { return e.get() == element; });
    if (found != m_elements.end()) m_elements.erase(found);
}

void UICutscene::ReorderElements() {
    if (!m_editor) return;
    std::vector<std::unique_ptr<UICutsceneElement>> ordered;
    for (const std::string& name : m_editor->GetElementOrder()) {
        const std::string lower = util::ToLower(name);
        auto found = std::find_if(m_elements.begin(), m_elements.end(), [&lower](const auto& e) {
            // Elements already taken leave null slots behind, hence the test of e. It also lets a
            // name listed twice pick up a second element of that name.
            return e && util::ToLower(e->GetName()) == lower;
        });
        if (found != m_elements.end()) ordered.push_back(std::move(*found));
    }
    // Whatever the order did not name is destroyed here: elements A, B, C with the order C, A end
    // as C, A, and B is gone.
    m_elements = std::move(ordered);
}

// ---- playback -----------------------------------------------------------------------------------

void UICutscene::Tick(float dt, bool force) {
    if (m_holder) m_holder->UpdateAtlas();
    // With an editor open the pause flag has no say and only a forced tick moves time. TimeStep
    // below runs in either case, so elements get their per-tick step even while paused.
    if (force || (!m_editor && !m_paused)) {
        m_time += dt;
        for (const auto& element : m_elements) element->Advance(dt);
    }
    for (const auto& element : m_elements) element->TimeStep(dt);
    if (m_editor) m_editor->Tick(dt);
}

void UICutscene::SetTime(float seconds) {
    m_time = seconds;
    // The cast drops the fraction: with frames of 1/30 s, 0.05 s is 1.5 frames and selects frame
    // 1.
    const auto frame = static_cast<int32_t>(seconds / kFrameTime);
    for (const auto& element : m_elements) element->SetFrame(frame);
}

void UICutscene::Rewind() {
    m_time = 0.0f;
    ApplyFrameAll(0);
}

void UICutscene::ApplyFrameAll(int32_t frame) {
    for (const auto& element : m_elements) element->ApplyFrame(frame);
}

void UICutscene::UpdateLength() {
    m_time = 0.0f;
    m_frameCount = 0;
    for (const auto& element : m_elements) {
        // Ranges are refreshed before they are read, since key edits can move the last frame. The
        // longest timeline sets the length: last frames 30 and 45 give 45, and no elements give 0.
        // Time returns to 0 as a side effect.
        element->GetTimeline().UpdateRange();
        m_frameCount = std::max(m_frameCount, element->GetTimeline().GetLastFrame());
    }
}

void UICutscene::UpdateLayout(const math::Vec2&, float) {
    for (const auto& element : m_elements) element->UpdateLayout();
}

void UICutscene::Refresh() {
    if (m_holder) m_holder->SetDirty();
}

void UICutscene::OnRelease() {
    for (const auto& element : m_elements) element->ReleaseAtlasEntry();
}

void UICutscene::ReleaseResources() {
    // Pictures are given back while the holder of their panel still exists.
    OnRelease();
    m_holder.reset();
}

void UICutscene::ResetState() {
    m_speed = 1.0f;
    // Undoes changes made during the last use, such as the loop key's toggle, so that a reused
    // entry starts with its stored settings. Time and pause are not touched here.
    m_looping = m_loadedLooping;
    m_canSkip = m_loadedCanSkip;
    m_positioned = false;
    // The panel may have been removed while the entry waited in its cache: the widgets are
    // looked up in the one loaded now.
    if (m_holder) m_holder->RefreshPanel();
    for (const auto& element : m_elements) element->BindWidget();
    if (m_holder) m_holder->SetDirty();
}

// ---- drawing ------------------------------------------------------------------------------------

void UICutscene::Render(const math::Vec2& origin, float scale) {
    if (m_editor && m_overview) {
        // The screen at half size in the middle, outlined.
        m_renderPosition = {-0.5f, -0.5f};
        m_renderScale = 0.5f;
        dd::Manager::Instance().AddBox2D({0.25f, 0.25f}, {0.75f, 0.75f}, 0xFFFFFFFF, false);
    } else {
        m_renderPosition = origin;
        m_renderScale = scale;
    }
    // The panel is drawn here just for editing, and before the elements so that they appear on top
    // of it.
    if (m_editor && m_showPanel && m_holder) m_holder->RenderPanel(m_renderPosition, m_renderScale);
    for (const auto& element : m_elements) element->Render(m_renderPosition, m_renderScale);
    if (m_editor) m_editor->Render();
}

void UICutscene::RenderOverlay(const math::Vec2& origin, float scale) {
    for (const auto& element : m_elements) element->RenderDebug(origin, scale);
    graphics::AtlasCache::Instance().DebugDraw();
}

// The cutscene as a whole claims no point; single elements are picked through FindElementAt.
bool UICutscene::HitTest(const math::Vec2&, bool) { return false; }

// ---- editor and input -----------------------------------------------------------------------------

void UICutscene::CreateEditor() {
    // A second call closes the editor. The length is measured again because keys may have changed,
    // which also puts time back to 0.
    if (m_editor) {
        m_editor.reset();
        UpdateLength();
        return;
    }
    if (!EditorMaker()) return;
    m_editor = EditorMaker()(*this);
    // Rounds up where SetTime rounds down: 1.5 frames puts the strip on frame 2.
    if (m_editor) m_editor->SetStripFrame(static_cast<int32_t>(std::ceil(m_time / m_frameTime)));
}

void UICutscene::OnMouseHeld(int32_t button, const math::Vec2& point) {
    if (m_editor) m_editor->OnMouseHeld(button, point);
}

void UICutscene::OnMousePress(int32_t button, const math::Vec2& point) {
    if (m_editor) m_editor->OnMousePress(button, point);
}

void UICutscene::OnMouseClick(int32_t button, const math::Vec2& point) {
    if (m_editor) m_editor->OnMouseClick(button, point);
}

void UICutscene::OnMouseMove(const math::Vec2& previous, const math::Vec2& position) {
    if (m_editor) m_editor->OnMouseMove(previous, position);
}

void UICutscene::OnMouseWheel(int32_t sign, const math::Vec2& position) {
    if (m_editor) m_editor->OnMouseWheel(sign, position);
}

void UICutscene::OnKeyDown(uint32_t key) {
    if (m_editor) {
        m_editor->OnKeyDown(key);
        return;
    }
    // Reached without an editor only, so these shortcuts never compete with the editor's own keys.
    if (key == kKeyLoop) m_looping = !m_looping;
    if (key == kKeyPause) m_paused = !m_paused;
    if (key == kKeyRewind) SetTime(0.0f);
}

void UICutscene::OnKeyHeld(uint32_t key) {
    if (m_editor) m_editor->OnKeyHeld(key);
}

// ---- file -----------------------------------------------------------------------------------------

bool UICutscene::LoadState(lua_State* state) {
    using namespace script::ScriptHelper;
    graphics::Graphics* renderer = graphics::Graphics::Instance();
    // Both early failures return before any member changes, so the earlier content survives them.
    if (!renderer || !renderer->SupportsRenderTargets()) {
        LOG_ERROR << "This device doesn't support render-targets. UIAnim disabled";
        return false;
    }
    const script::LuaRef root = GetGlobalTable(state, "UICutscene");
    if (!root.IsTable()) {
        LOG_BADDATA << "No UICutscene table found";
        return false;
    }
    const math::ScreenMetrics& screen = math::GetScreenMetrics();
    // The current screen is the default native size, so a file that names none loads with scale
    // factors of 1.
    m_nativeWidth = static_cast<int32_t>(screen.width);
    m_nativeHeight = static_cast<int32_t>(screen.height);
    const script::LuaRef settings = GetSubTable(root, "Settings");
    if (settings.IsTable()) {
        const std::string file = GetTableString(settings, "UIFile", "");
        // The holder has to exist before the elements below are loaded against this cutscene.
        if (!file.empty()) SetUIFile(file);
        m_nativeWidth = GetTableInt(settings, "NativeWidth", m_nativeWidth);
        m_nativeHeight = GetTableInt(settings, "NativeHeight", m_nativeHeight);
        g_lastNativeSize = {static_cast<float>(m_nativeWidth), static_cast<float>(m_nativeHeight)};
    }
    const script::LuaRef elements = GetSubTable(root, "Elements");
    const int32_t count = script::ScriptHelper::GetLength(elements);
    for (int32_t i = 1; i <= count; ++i) {
        auto element = std::make_unique<UICutsceneElement>(this);
        // Lua arrays count from 1. An element that fails to load is dropped and the rest still
        // load. New elements join those already held, so replacing content takes a Clear first.
        if (element->Load(GetTableElement(elements, i))) m_elements.push_back(std::move(element));
    }
    if (m_editor) m_editor->AttachContent();
    UpdateLength();
    return true;
}

bool UICutscene::SaveState(script::WriteLua& writer) {
    const math::ScreenMetrics& screen = math::GetScreenMetrics();
    writer.BeginTable("UICutscene");
    writer.BeginTable("Settings");
    if (m_holder && m_holder->GetPanel()) writer.WriteString("UIFile", m_holder->GetPanelFile());
    // The current screen is written, not the size the file came with, because loading has already
    // converted the values. Writing the old size would scale them a second time at the next load.
    writer.WriteInt("NativeWidth", static_cast<int32_t>(screen.width));
    writer.WriteInt("NativeHeight", static_cast<int32_t>(screen.height));
    writer.EndTable(true);
    writer.BeginTable("Elements");
    for (const auto& element : m_elements) element->Save(writer);
    writer.EndTable(true);
    writer.EndTable(false);
    return true;
}

}  // namespace cutscene
