/*
 * Holds the state of a keyframed scene: loading it from and saving it to Lua tables, converting
 * authored coordinates, resetting, cloning and keeping the object list. LoadState empties the
 * scene, reads the settings and then builds the objects, which AddObject numbers in file order.
 * Four settings are kept twice, as a live value that may change during playback and as the loaded
 * value that ResetState restores and Clone copies. OnRelease is the shared teardown that saving
 * and the editor paths run before ApplyObjects poses the objects again from their keys.
 */
#include "engine/cutscene/video/video.h"

#include <algorithm>
#include <cmath>
#include <string>
#include <vector>

#include "engine/core/math/screen_metrics.h"
#include "engine/core/script/scripthelper.h"
#include "engine/core/script/write_lua.h"
#include "engine/cutscene/entries/entry_factory.h"
#include "engine/cutscene/video/vid_obj.h"
#include "engine/cutscene/video/video_editing.h"
#include "engine/cutscene/video/video_effect.h"
#include "engine/cutscene/video/video_vis.h"
#include "engine/graphics/graphics.h"

namespace cutscene {

namespace {

// Shared by every scene and read only when CreateEditor runs, so a creator registered later
// affects later calls and leaves attached editors alone.
Video::EditorCreator g_editorCreator = nullptr;

const math::Vec2 kUnitMin(0.0f, 0.0f);
const math::Vec2 kUnitMax(1.0f, 1.0f);

}  // namespace

// The new min must be computed first, because it is the lower limit for max. That keeps the limits
// passed to std::clamp in order and collapses an inverted rectangle to zero size: x from 0.8 to
// 0.3 becomes 0.8 to 0.8.
void Video::ClampToScreen(math::Vec2& min, math::Vec2& max) {
    min = math::Vec2(std::clamp(min.x, 0.0f, 1.0f), std::clamp(min.y, 0.0f, 1.0f));
    max = math::Vec2(std::clamp(max.x, min.x, 1.0f), std::clamp(max.y, min.y, 1.0f));
}

void Video::Register(EntryFactory& factory) {
    factory.Register(kEntryType, []() -> std::unique_ptr<VFXEntry> { return std::make_unique<Video>(); });
}

void Video::SetEditorCreator(EditorCreator creator) { g_editorCreator = creator; }

Video::Video() : m_effect(std::make_unique<VideoEffect>(*this)) {
    m_frameCount = 300;
    m_frameTime = kFrameTime;
    graphics::Graphics* renderer = graphics::Graphics::Instance();
    // A scene can be built before there is a graphics instance; it then counts as having no render
    // targets, and nothing in this constructor asks again.
    m_renderTargetsSupported = renderer && renderer->SupportsRenderTargets();
    m_effect->PullFromScene();
}

// Clear is virtual, but called from a destructor it runs Video's own version, even for a derived
// class. It drops the objects while the editor and timeline still exist. The mask target is a raw
// pointer, so it has to be given back by hand.
Video::~Video() {
    Clear();
    ReleaseMaskTarget();
    m_editor.reset();
    m_timeline.reset();
}

// Empties the scene but leaves the settings flags, the native size and an attached editor in
// place. The selection is a plain pointer into the object list, so it is nulled before the objects
// go.
bool Video::Clear() {
    m_time = 0.0f;
    m_stepAccumulator = 0.0f;
    m_selectedObject = nullptr;
    ResetRectangles();
    m_scale = 1.0f;
    m_objects.Clear();
    StopSounds();
    return true;
}

void Video::ResetRectangles() {
    m_frameBoundsMin = kUnitMin;
    m_frameBoundsMax = kUnitMax;
    m_totalMin = m_maskMin = kUnitMin;
    m_totalMax = m_maskMax = kUnitMax;
}

// --- File ---

bool Video::LoadState(lua_State* state) {
    using namespace script::ScriptHelper;
    Clear();
    bool rectangleValid = true;
    const script::LuaRef settings = GetGlobalTable(state, "VideoSettings");
    // The settings are read before the objects so that ConvertPos and ConvertSize already use this
    // scene's native size and flags while each object loads.
    if (settings.IsTable()) {
        const math::Vec2 screen = GetScreenSize();
        m_nativeWidth = GetTableInt(settings, "NativeWidth", static_cast<int32_t>(screen.x));
        m_nativeHeight = GetTableInt(settings, "NativeHeight", static_cast<int32_t>(screen.y));
        // The loaded copy is what ResetState returns to; setters such as SetMaskDisabled change
        // only the live value.
        m_looping = m_loadedLooping = GetTableBool(settings, "Looping", false);
        m_canSkip = m_loadedCanSkip = GetTableBool(settings, "CanSkip", false);
        m_disableMask = m_loadedDisableMask = GetTableBool(settings, "DisableMask", false);
        m_containsAudio = m_loadedContainsAudio = GetTableBool(settings, "ContainAudio", false);
        // The defaults are inverted on purpose. If both corners are absent, max (-1) lies below
        // min (1), the validity test fails, and the full unit rectangle is used at the end of the
        // load. An absent mask corner takes the matching total corner.
        m_totalMin = GetTableVec2(settings, "TotalMin", math::Vec2(1.0f, 1.0f));
        m_totalMax = GetTableVec2(settings, "TotalMax", math::Vec2(-1.0f, -1.0f));
        m_maskMin = GetTableVec2(settings, "MaskMin", m_totalMin);
        m_maskMax = GetTableVec2(settings, "MaskMax", m_totalMax);
        m_absoluteResolution = GetTableBool(settings, "AbsoluteRes", false);
        m_convertTopLeft = GetTableBool(settings, "ConvertTopLeft", false);
        rectangleValid = m_totalMax.x >= m_totalMin.x && m_totalMax.y >= m_totalMin.y;
    }

    const script::LuaRef objects = GetGlobalTable(state, "VideoObjects");
    if (objects.IsTable()) {
        const int32_t count = script::ScriptHelper::GetLength(objects);
        // Lua arrays count from 1. Entries that are not tables or have an unknown type are skipped
        // without leaving a gap in the order indices, since AddObject numbers by the current
        // count.
        for (int32_t i = 1; i <= count; ++i) {
            const script::LuaRef element = GetTableElement(objects, i);
            if (!element.IsTable()) continue;
            std::unique_ptr<VidObjBase> object = VidObjBase::CreateFromName(GetTableString(element, "Type", ""), this);
            if (!object) continue;  // logged by the factory
            object->Load(element);
            AddObject(std::move(object));
        }
    }
    // Only the total rectangle is tested, but both are replaced, because the mask may have taken
    // its corners from the total.
    if (!rectangleValid) {
        m_totalMin = m_maskMin = kUnitMin;
        m_totalMax = m_maskMax = kUnitMax;
    }
    m_positioned = false;
    // With an editor attached the rectangles from the file are dropped for the full unit area;
    // SaveState measures them afresh when it writes.
    if (m_editor) {
        OnRelease();
        ResetRectangles();
        ApplyObjects(true, true, false);
        if (m_timeline) m_timeline->RefreshRows();
        m_selectedObject = nullptr;
    }
    return true;
}

namespace {

// What an editor may have changed on an object without keying it yet.
struct UnkeyedPose {
    // Kept as a pointer and not as a list position, because ApplyObjects re-sorts the list between
    // taking the poses and putting them back.
    VidObjBase* object;
    math::Vec2 position;
    math::Vec2 scale;
    float rotation;
    uint32_t colour;
    bool visible;
    bool flipped;
    bool additive;
    std::string image;
};

}  // namespace

bool Video::SaveState(script::WriteLua& writer) {
    // Measuring and the replay after writing pose every object by its keys; changes the
    // editor has not keyed yet come back afterwards, so that a save (an undo snapshot among
    // them) leaves the scene as it was.
    std::vector<UnkeyedPose> poses;
    for (VidObjBase* object : m_objects) {
        const VideoVisBase* visual = object->GetVisual();
        poses.push_back({object, object->GetPosition(), object->GetScale(), object->GetRotation(), object->GetColor(),
                         object->IsVisible(), object->IsFlipped(), object->IsAdditive(),
                         visual ? visual->GetSourceName() : std::string()});
    }

    // The members themselves are the outputs, so the file gets measured rectangles, not those last
    // loaded. This has to come before the writes below; ResetRectangles afterwards returns them to
    // the full unit area.
    GetBounds(m_totalMin, m_totalMax, m_maskMin, m_maskMax);
    ClampToScreen(m_totalMin, m_totalMax);
    ClampToScreen(m_maskMin, m_maskMax);

    const math::Vec2 screen = GetScreenSize();
    writer.BeginTable("VideoSettings");
    writer.WriteInt("Looping", m_looping ? 1 : 0);
    writer.WriteInt("CanSkip", m_canSkip ? 1 : 0);
    writer.WriteInt("DisableMask", m_disableMask ? 1 : 0);
    writer.WriteInt("ContainAudio", m_containsAudio ? 1 : 0);
    // The current screen is written as the native size, not the size the scene was loaded with.
    // Loading on the same whole-pixel screen then gives a ratio of 1 and converts nothing.
    writer.WriteInt("NativeWidth", static_cast<int32_t>(screen.x));
    writer.WriteInt("NativeHeight", static_cast<int32_t>(screen.y));
    writer.WriteVec2("TotalMin", m_totalMin);
    writer.WriteVec2("TotalMax", m_totalMax);
    writer.WriteVec2("MaskMin", m_maskMin);
    writer.WriteVec2("MaskMax", m_maskMax);
    writer.WriteInt("AbsoluteRes", m_absoluteResolution ? 1 : 0);
    writer.WriteInt("ConvertTopLeft", m_convertTopLeft ? 1 : 0);
    writer.EndTable(false);
    writer.BeginTable("VideoObjects");
    for (const VidObjBase* object : m_objects) object->Save(writer);
    writer.EndTable(false);

    OnRelease();
    ResetRectangles();
    ApplyObjects(true, true, false);
    // This must follow ApplyObjects, which would otherwise overwrite these values with the keyed
    // ones. An object with no visual or no recorded image name keeps the image its keys chose.
    for (const UnkeyedPose& pose : poses) {
        VidObjBase& object = *pose.object;
        object.SetPosition(pose.position);
        object.SetScale(pose.scale);
        object.SetRotation(pose.rotation);
        object.SetColor(pose.colour);
        object.SetVisible(pose.visible);
        object.SetFlipped(pose.flipped);
        object.SetAdditive(pose.additive);
        if (object.GetVisual() && !pose.image.empty()) object.SetImage(pose.image);
    }
    if (m_timeline) m_timeline->RefreshRows();
    return true;
}

// Scales a position and, unless the top-left option is set, centres the authored area on the
// screen. With a ratio of 0.5, x = 0.25 becomes 0.125 + 0.25 = 0.375 and x = 0.5 stays 0.5; with
// the top-left option 0.25 becomes 0.125.
math::Vec2 Video::ConvertPos(const math::Vec2& filePosition) const {
    if (m_absoluteResolution) return filePosition;
    const math::Vec2 ratio = NativeRatio();
    if (m_convertTopLeft) return math::Vec2(filePosition.x * ratio.x, filePosition.y * ratio.y);
    return math::Vec2(filePosition.x * ratio.x + (1.0f - ratio.x) * 0.5f,
                      filePosition.y * ratio.y + (1.0f - ratio.y) * 0.5f);
}

// Sizes are only scaled: the centring offset of ConvertPos applies to positions alone.
math::Vec2 Video::ConvertSize(const math::Vec2& fileSize) const {
    if (m_absoluteResolution) return fileSize;
    const math::Vec2 ratio = NativeRatio();
    return math::Vec2(fileSize.x * ratio.x, fileSize.y * ratio.y);
}

// A scene authored 960 wide on a 1920 wide screen gives 0.5, so it keeps its pixel size and covers
// half the width. Each axis is computed separately and the two may differ.
math::Vec2 Video::NativeRatio() const {
    // A scene without settings has no native size: it is taken as made for this screen.
    const math::Vec2 screen = GetScreenSize();
    const float rx = m_nativeWidth > 0 ? static_cast<float>(m_nativeWidth) / screen.x : 1.0f;
    const float ry = m_nativeHeight > 0 ? static_cast<float>(m_nativeHeight) / screen.y : 1.0f;
    return math::Vec2(rx, ry);
}

// --- Lifecycle ---

void Video::Restart() {
    // The flag stays set for the whole sequence, so code reached through SetTime can tell a
    // restart from an ordinary seek.
    m_restarting = true;
    m_stepAccumulator = 0.0f;
    StopSounds();
    SetTime(0.0f);
    RestartObjects();
    m_restarting = false;
}

// Lighter than Restart: it sets the clock directly without SetTime, so objects are not placed
// here, and sounds and gathered step time are left alone.
void Video::Rewind() {
    RestartObjects();
    m_time = 0.0f;
}

void Video::RestartObjects() {
    for (VidObjBase* object : m_objects) {
        object->GetKeyframes().SetReportCurrent();
        if (VideoVisBase* visual = object->GetVisual()) visual->RestartAnimation();
    }
}

void Video::ResetState() {
    m_speed = 1.0f;
    m_looping = m_loadedLooping;
    m_canSkip = m_loadedCanSkip;
    m_containsAudio = m_loadedContainsAudio;
    m_disableMask = m_loadedDisableMask;
    m_stepAccumulator = 0.0f;
    m_positioned = false;
    for (VidObjBase* object : m_objects) object->Renew();
    m_effect->PullFromScene();
}

// SaveState, CreateEditor and a LoadState with an editor attached all pass through here, so a
// trigger callback set before them has to be set again.
void Video::OnRelease() {
    m_triggerCallback = nullptr;
    m_triggerUserData = 0;
    finishedEvent.Clear();
    ReleaseMaskTarget();
    for (VidObjBase* object : m_objects) object->ResetVisual();
    StopSounds();
}

void Video::ReleaseResources() {
    ReleaseMaskTarget();
    for (VidObjBase* object : m_objects)
        if (VideoVisBase* visual = object->GetVisual()) visual->ReleaseResources();
}

// Nulling the pointer makes repeated calls harmless, which matters because OnRelease,
// ReleaseResources and the destructor may each run in turn.
void Video::ReleaseMaskTarget() {
    if (!m_maskTarget) return;
    graphics::ReleaseRenderCache(m_maskTarget);
    m_maskTarget = nullptr;
}

bool Video::HasEditor() const { return m_editor != nullptr; }

// Works as a toggle: with an editor attached it closes it and returns the clock to 0, otherwise it
// asks the registered creator for one. The creator is expected to call AttachEditor; until then
// HasEditor stays false.
void Video::CreateEditor() {
    if (m_editor) {
        m_editor.reset();
        m_timeline.reset();
        OnRelease();
        ApplyObjects(true, true, false);
        m_time = 0.0f;
        return;
    }
    OnRelease();
    if (g_editorCreator) g_editorCreator(*this);
}

void Video::AttachEditor(std::unique_ptr<VideoEntryEditor> editor, std::unique_ptr<VideoTimeline> timeline) {
    m_editor = std::move(editor);
    m_timeline = std::move(timeline);
    // Both pointers are stored first, so Init can already reach the editor and timeline through
    // the scene.
    if (m_timeline) m_timeline->Init();
}

// The copy starts from the loaded flags, so live changes to looping, skipping, masking or audio
// are not carried over. Each object is cloned with the copy as its scene. The clock, selection,
// editor and trigger callback are not copied.
std::unique_ptr<VFXEntry> Video::Clone() const {
    auto copy = std::make_unique<Video>();
    copy->m_fileName = m_fileName;
    copy->m_nativeWidth = m_nativeWidth;
    copy->m_nativeHeight = m_nativeHeight;
    copy->m_looping = copy->m_loadedLooping = m_loadedLooping;
    copy->m_canSkip = copy->m_loadedCanSkip = m_loadedCanSkip;
    copy->m_disableMask = copy->m_loadedDisableMask = m_loadedDisableMask;
    copy->m_containsAudio = copy->m_loadedContainsAudio = m_loadedContainsAudio;
    copy->m_frameBoundsMin = m_frameBoundsMin;
    copy->m_frameBoundsMax = m_frameBoundsMax;
    copy->m_totalMin = m_totalMin;
    copy->m_totalMax = m_totalMax;
    copy->m_maskMin = m_maskMin;
    copy->m_maskMax = m_maskMax;
    copy->m_absoluteResolution = m_absoluteResolution;
    copy->m_convertTopLeft = m_convertTopLeft;
    for (const VidObjBase* object : m_objects) copy->m_objects.Add(object->Clone(copy.get()));
    copy->m_positioned = false;
    copy->m_effect->PullFromScene();
    return copy;
}

// --- Objects ---

void Video::AddObject(std::unique_ptr<VidObjBase> object) {
    if (!object) return;
    object->SetOrderIndex(static_cast<int32_t>(m_objects.Count()));
    m_objects.Add(std::move(object));
}

void Video::SortObjects() {
    m_objects.StableSort([](const VidObjBase* a, const VidObjBase* b) {
        if (a->GetDrawOrder() != b->GetDrawOrder()) return a->GetDrawOrder() < b->GetDrawOrder();
        if (a->GetOrderIndex() == -1 || b->GetOrderIndex() == -1) return false;
        return a->GetOrderIndex() < b->GetOrderIndex();
    });
    // Renumbering records the result, so objects sharing a draw order keep their relative places
    // in the next sort.
    int32_t index = 0;
    for (VidObjBase* object : m_objects) object->SetOrderIndex(index++);
}

// The list runs from back to front, so walking it backwards yields the topmost object first.
// Counting down from Count and reading i - 1 keeps the unsigned index from wrapping on an empty
// list. Hits are appended; out is not cleared.
void Video::GetObjectsAt(const math::Vec2& point, std::vector<VidObjBase*>& out) const {
    for (size_t i = m_objects.Count(); i > 0; --i) {
        VidObjBase* object = m_objects.At(i - 1);
        if (object->HitTest(point)) out.push_back(object);
    }
}

void Video::SwapWithPrevious(VidObjBase* object) { SwapWithNeighbour(object, -1); }

void Video::SwapWithNext(VidObjBase* object) { SwapWithNeighbour(object, 1); }

// Swaps the draw-order numbers and lets the sort in ApplyObjects move the objects: numbers 2 and 7
// become 7 and 2, and the two change places. An object not in the list, or one with no neighbour
// on that side, is left unchanged.
void Video::SwapWithNeighbour(VidObjBase* object, int32_t step) {
    const auto found = std::find(m_objects.begin(), m_objects.end(), object);
    if (found == m_objects.end()) return;
    // Signed arithmetic lets a step back from the first object give -1, which the range test below
    // catches.
    const auto index = static_cast<int64_t>(found - m_objects.begin()) + step;
    if (index < 0 || index >= static_cast<int64_t>(m_objects.Count())) return;
    VidObjBase* neighbour = m_objects.At(static_cast<size_t>(index));
    const int32_t order = object->GetDrawOrder();
    object->SetDrawOrder(neighbour->GetDrawOrder());
    neighbour->SetDrawOrder(order);
    ApplyObjects(true, true, false);
}

// With all false, only objects that accept clicks count; the first hit ends the search.
bool Video::HitTest(const math::Vec2& point, bool all) {
    for (const VidObjBase* object : m_objects)
        if ((all || object->CanClick()) && object->HitTest(point)) return true;
    return false;
}

void Video::SetColor(const math::Vec4& colour) {
    m_color = colour;
    // The objects are applied again at the unchanged time, after m_color is stored, because
    // GetSceneColor hands out that member.
    for (VidObjBase* object : m_objects) object->ApplyFrame(m_time, false, false);
}

void Video::UpdateLayout(const math::Vec2& origin, float scale) {
    for (VidObjBase* object : m_objects) object->UpdateLayout(origin, scale);
}

void Video::OnTriggerEvent(VidObjBase* object, VidKeyframe* key) {
    if (m_triggerCallback) m_triggerCallback(object, key, m_triggerUserData);
}

math::Vec2 Video::GetScreenSize() {
    const math::ScreenMetrics& metrics = math::GetScreenMetrics();
    return math::Vec2(metrics.width, metrics.height);
}

}  // namespace cutscene
