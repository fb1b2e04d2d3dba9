/*
 * Edits the objects of a video by mouse and brushes, and imports room files as sprite objects.
 * Create builds the link and the timeline panel together and hands both to the video. A left click
 * with no brush active picks an object and opens the keyframe brush on it; when a brush finishes,
 * a pending hand-over decides which brush follows. The import runs a room script, reads its layer
 * table and adds one object for each layer it accepts.
 */
#include "engine/editor/video_editor.h"

#include <memory>
#include <string>
#include <utility>

#include "engine/core/log/logger.h"
#include "engine/core/script/scripthelper.h"
#include "engine/core/strings/string_util.h"
#include "engine/cutscene/video/vid_obj.h"
#include "engine/cutscene/video/video.h"
#include "engine/cutscene/video/video_vis.h"
#include "engine/editor/editor_snapshots.h"
#include "engine/editor/ui_selection.h"
#include "engine/editor/video_editor_brushes.h"
#include "engine/text/localization/game_script.h"
#include "engine/ui/manager/ui_manager.h"

namespace cutscene {

namespace {

// Dialog answers this short are no paths (a cancelled dialog answers "").
constexpr size_t kShortestPath = 3;

// The layer kinds a room import turns into objects.
bool IsImportedKind(const std::string& kind) {
    // An empty kind passes as well, so a layer that names no kind is imported. The comparison
    // ignores case.
    const std::string lower = util::ToLower(kind);
    return lower.empty() || lower == "sprite" || lower == "video";
}

}  // namespace

// ---- VideoEditor ----

void VideoEditor::Install() { Video::SetEditorCreator(&VideoEditor::Create); }

// The hooks pointer is taken before the link is moved. Moving the unique_ptr leaves the link
// object where it is, so the panel's pointer still refers to it afterwards.
void VideoEditor::Create(Video& video) {
    auto link = std::make_unique<VideoEditorLink>(video);
    TimelineEditorHooks* hooks = link.get();
    auto timeline = std::make_unique<VideoTimelinePanel>(video, hooks, ui::UIManager::GetInstance());
    video.AttachEditor(std::move(link), std::move(timeline));
}

VideoEditor::VideoEditor(editor::EditorMain* host, Video& video)
    : EditorPlugin(host, &video), m_Video(video) {
    SetAutosaveAfterBrush(true);
    editor::EditorSnapshots::Instance().SetName(kAutosaveName);
    SetHelpText("");
    RegisterBrush(kCreateBrushName, kKeyCreateBrush,
                  [this](editor::EditorMain&) { return VidCreateObjectBrush::Create(*this); });
}

// Gives null when the video has no timeline or one of another type, so callers must test the
// result.
VideoTimelinePanel* VideoEditor::GetTimelinePanel() const {
    return dynamic_cast<VideoTimelinePanel*>(m_Video.GetTimeline());
}

void VideoEditor::RefreshPanel() const {
    if (VideoTimelinePanel* panel = GetTimelinePanel()) panel->RefreshObjectPanel();
}

void VideoEditor::SelectObject(VidObjBase* object) {
    SetBrush(std::make_unique<VidSetKeyframeBrush>(*this, object));
}

VidObjBase* VideoEditor::PickObject(const math::Vec2& position) const {
    const num::SafeObjectList<VidObjBase>& objects = m_Video.GetObjects();
    if (!objects.IsActive()) return nullptr;
    // A render scale of 0 counts as 1 to avoid dividing by zero. With render position (0.1, 0.2)
    // and scale 2, a click at (0.5, 0.5) tests the point (0.35, 0.45).
    const float scale = m_Video.GetRenderScale() != 0.0f ? m_Video.GetRenderScale() : 1.0f;
    const math::Vec2 point = m_Video.GetRenderPosition() + position / scale;
    // The first enabled object hit in list order wins, even if later ones overlap it.
    for (VidObjBase* object : objects)
        if (object->IsEnabled() && object->HitTest(point)) return object;
    return nullptr;
}

bool VideoEditor::OnMouseUp(int32_t button, const math::Vec2& position) {
    // The base class sees the release first, so an active brush gets its event. Picking follows
    // only if no brush is active after that.
    const bool consumed = EditorPlugin::OnMouseUp(button, position);
    if (GetBrush() || button != kLeftButton) return consumed;
    VidObjBase* object = PickObject(position);
    if (!object) return false;
    SelectObject(object);
    return true;
}

// The pending hand-over is copied and cleared before the next brush is set, so it is used once and
// cannot repeat when that brush finishes. With no hand-over pending, no new brush is set.
void VideoEditor::OnBrushFinished() {
    VidObjBase* object = m_PendingObject;
    const int32_t kind = m_PendingKind;
    m_PendingKind = kHandOverNone;
    m_PendingObject = nullptr;
    switch (kind) {
        case kHandOverKeyframe:
            SetBrush(std::make_unique<VidSetKeyframeBrush>(*this, object));
            break;
        case kHandOverColor:
            SetBrush(std::make_unique<VidSetColorBrush>(*this, object));
            break;
        case kHandOverClone:
            SetBrush(std::make_unique<VidCloneTimelineBrush>(*this, object));
            break;
        default:
            break;
    }
}

bool VideoEditor::OnRightClickEmpty(const math::Vec2& position) {
    VidObjBase* object = PickObject(position);
    if (!object) return false;
    // The brush goes first because it may be working on this object. The object is only marked
    // here, and the video's selection is cleared so that it does not keep pointing at it.
    SetBrush(nullptr);
    object->MarkForDeletion();
    m_Video.SetSelectedObject(nullptr);
    return true;
}

bool VideoEditor::OnKeyFirst(int32_t key) {
    if (key != kKeyF8) return false;
    ImportFromRoom();
    return true;
}

void VideoEditor::ImportFromRoom() {
    const std::string path = lang::GameScript::Instance().LoadLevelDialog(".lua", "Load room file", "rooms");
    if (path.size() <= kShortestPath) return;
    ImportRoomFile(path);
}

// Returns false only when the script cannot be run. Unsuitable layers are skipped without failing
// the import, and the new objects are added to those the video already has.
bool VideoEditor::ImportRoomFile(const std::string& path) {
    namespace helper = script::ScriptHelper;
    script::StatePtr state(helper::CreateState(true));
    if (!state || !helper::DoFile(state.get(), path)) {
        LOG_ERROR << "\t Error importing video from room file " << path;
        return false;
    }

    const math::Vec2 screen = Video::GetScreenSize();
    const script::LuaRef info = helper::GetGlobalTable(state.get(), "Info");
    int32_t width = helper::GetTableInt(info, "Width", 0);
    int32_t height = helper::GetTableInt(info, "Height", 0);
    // A missing or non-positive room size falls back to the screen size, so a zero from the script
    // does not become the divisor for the positions below.
    if (width < 1) width = static_cast<int32_t>(screen.x);
    if (height < 1) height = static_cast<int32_t>(screen.y);
    const float roomWidth = static_cast<float>(width);
    const float roomHeight = static_cast<float>(height);

    const script::LuaRef layers = helper::GetGlobalTable(state.get(), "Layers");
    const int32_t count = helper::GetLength(layers);
    for (int32_t i = 1; i <= count; ++i) {
        const script::LuaRef layer = helper::GetTableElement(layers, i);
        if (!layer.IsTable()) continue;
        const std::string fullName = helper::GetTableString(layer, "Name", "");
        if (fullName.empty()) continue;

        std::string name;
        std::string kind;
        util::SplitEnclosed(fullName, name, kind, '[', ']');
        std::string defaultImage;
        // A kind may carry an image after a colon: "sprite:door" becomes kind "sprite" and default
        // image "door". This must happen before IsImportedKind, which compares the whole string.
        const size_t colon = kind.find(':');
        if (colon != std::string::npos) {
            defaultImage = kind.substr(colon + 1);
            kind = kind.substr(0, colon);
        }
        std::string image = helper::GetTableString(layer, "Image", defaultImage);
        if (!IsImportedKind(kind)) continue;

        // Layers of kind "video" become sprite objects too; the kind only decides whether a layer
        // is taken.
        std::unique_ptr<VidObjBase> object = VidObjBase::CreateFromName("sprite", &m_Video);
        if (!object) continue;
        if (!object->GetVisual()) object->SetVisual("sprite");
        // Cuts at the first dot, so "door.png" becomes "door". Without a dot, find returns npos
        // and substr keeps the whole name.
        image = image.substr(0, image.find('.'));
        if (!image.empty()) object->SetImage(image);
        object->SetName(name);
        object->AssignDrawOrder();

        const float x = static_cast<float>(helper::GetTableInt(layer, "X", 0));
        const float y = static_cast<float>(helper::GetTableInt(layer, "Y", 0));
        const float w = static_cast<float>(helper::GetTableInt(layer, "Width", 0));
        const float h = static_cast<float>(helper::GetTableInt(layer, "Height", 0));
        // Converts the layer's corner and size in room pixels to a centre in room fractions. In a
        // room 1000 wide, X 200 and Width 100 give 0.2 + 0.05 = 0.25.
        object->SetPosition(math::Vec2(x / roomWidth + 0.5f * w / roomWidth, y / roomHeight + 0.5f * h / roomHeight));
        object->SetVisible(true);
        // Ownership passes to the video here, so the object must be fully set up before this call.
        m_Video.AddObject(std::move(object));
    }
    return true;
}

// ---- VideoEditorLink ----

VideoEditorLink::VideoEditorLink(Video& video) : m_Editor(nullptr, video) {}

bool VideoEditorLink::IsTextInputActive() const { return ui::UIManager::GetInstance().IsEditingText(); }

// A picker that exists but is hidden counts as not shown.
bool VideoEditorLink::IsPickerShown() const {
    const editor::UISelection* picker = m_Editor.GetPicker();
    return picker && picker->IsShown();
}

}  // namespace cutscene
