/*
 * Runs one object of a scene: it makes the object by keyword, moves it along its keys and passes
 * drawing and animation on to its visual. ApplyFrame is the centre: the key sequence gives the
 * pose and the key that became current, and the object takes over both and asks the scene to play
 * sounds and handle events. Load and Save cover the object's table, with the sequence reading and
 * writing its own part. The visual may be null, so calls to it are guarded; the sequence lives
 * from constructor to destructor.
 */
#include "engine/cutscene/video/vid_obj.h"

#include <algorithm>
#include <cmath>
#include <set>

#include "engine/core/log/logger.h"
#include "engine/core/math/colour.h"
#include "engine/core/script/scripthelper.h"
#include "engine/core/script/write_lua.h"
#include "engine/core/strings/string_util.h"
#include "engine/cutscene/video/video.h"
#include "engine/cutscene/video/video_vis.h"
#include "engine/graphics/debugdraw/dd_manager.h"

namespace cutscene {

namespace {

constexpr uint32_t kDrawnBoxColour = 0xFFFFFFFFu;

// Every kind is a plain object with its own visual kind.
template <const char* VisualKind>
std::unique_ptr<VidObjBase> MakeObject(Video* video) {
    // The kind is a template argument so that each instance is a plain function whose address can
    // be registered as a creator.
    return std::make_unique<VidObjBase>(video, VisualKind);
}

// Named arrays, because a string literal cannot be a template argument.
constexpr char kBipedVisual[] = "biped";
constexpr char kSpriteVisual[] = "sprite";
constexpr char kParticleVisual[] = "p2d";
constexpr char kAlphaBipedVisual[] = "alpha_biped";
constexpr char kSoftbodyVisual[] = "softbody";
constexpr char kVAnimVisual[] = "vanim";
constexpr char kClipVisual[] = "ogv";

}  // namespace

VidObjFactory& VidObjFactory::Instance() {
    static VidObjFactory factory;
    return factory;
}

VidObjFactory::VidObjFactory() {
    const auto add = [this](const char* keyword, Creator creator) {
        Register(keyword, creator);
        m_keywords.push_back(keyword);
    };
    add("biped", &MakeObject<kBipedVisual>);
    add("sprite", &MakeObject<kSpriteVisual>);
    add("partsys", &MakeObject<kParticleVisual>);
    add("alpha_biped", &MakeObject<kAlphaBipedVisual>);
    add("softbody", &MakeObject<kSoftbodyVisual>);
    add("vanim", &MakeObject<kVAnimVisual>);
    add("ogv", &MakeObject<kClipVisual>);
}

std::unique_ptr<VidObjBase> VidObjBase::CreateFromName(const std::string& typeName, Video* video) {
    std::unique_ptr<VidObjBase> object = VidObjFactory::Instance().Create(typeName, video);
    if (!object) {
        LOG_ERROR << "unable to create physics object " << typeName;
        return nullptr;
    }
    // The constructor learns only the visual kind, so the name is set here; Save writes it as
    // "Type".
    object->SetTypeName(typeName);
    return object;
}

void VidObjBase::GetTypeNames(std::vector<std::string>& names) {
    const std::vector<std::string>& keywords = VidObjFactory::Instance().GetKeywords();
    names.insert(names.end(), keywords.begin(), keywords.end());
}

VidObjBase::VidObjBase(Video* video, const std::string& visualKind)
    : m_video(video), m_keyframes(std::make_unique<VidKeyframeSequence>(video)) {
    // By now every member is initialised, so the visual is handed an object with its default
    // fields and a key sequence.
    if (!visualKind.empty()) SetVisual(visualKind);
}

VidObjBase::~VidObjBase() {
    // The visual goes first: left to the members' reverse order, the key sequence would be
    // destroyed before it.
    m_visual.reset();
    m_keyframes.reset();
}

void VidObjBase::Render(const math::Vec2& origin, float scale) {
    // m_visible starts false, so nothing is drawn until a key or SetVisible turns it on.
    if (m_visual && m_visible) m_visual->Render(origin, scale);
}

void VidObjBase::RenderDebug(const math::Vec2& origin, float scale) {
    dd::Manager::Instance().AddBox2D(m_drawnMin, m_drawnMax, kDrawnBoxColour);
    if (m_visual) m_visual->RenderDebug(origin, scale);
    if (!m_keyframes->GetKeys().empty()) RenderMotionPath(origin, scale);
}

void VidObjBase::RenderMotionPath(const math::Vec2& origin, float scale) const {
    (void)origin, (void)scale;  // the path is drawn in scene units, as the keys hold them
    const auto& keys = m_keyframes->GetKeys();
    const int32_t first = keys.front()->frame;
    const int32_t last = keys.back()->frame;
    math::Vec2 previous = m_keyframes->GetPosition(static_cast<float>(first) * VidKeyframeSequence::kFrameTime);
    for (int32_t frame = first; frame <= last; ++frame) {
        const float time = static_cast<float>(frame) * VidKeyframeSequence::kFrameTime;
        const math::Vec2 point = m_keyframes->GetPosition(time);
        dd::Manager::Instance().AddLine2D(previous, point, m_keyframes->GetColor(time));
        previous = point;
    }
}

bool VidObjBase::Update(float dt) { return m_visual ? m_visual->Update(dt) : false; }

bool VidObjBase::ApplyFrame(float time, bool events, bool sounds) {
    KeyframePose pose;
    // Evaluate leaves the pose alone when there are no keys, so it starts as the object's present
    // state.
    pose.color = m_color;
    pose.position = m_position;
    pose.rotation = m_rotation;
    pose.scale = m_scale;
    bool crossed = false;
    VidKeyframe* key = m_keyframes->Evaluate(m_lastAppliedTime, time, &pose, &crossed);
    if (!m_keyframes->GetKeys().empty()) {
        m_color = pose.color;
        m_position = pose.position;
        m_rotation = pose.rotation;
        m_scale = pose.scale;
    }
    // Stored before the early return, so the next call measures from this time even when no key
    // became current.
    m_lastAppliedTime = time;
    if (!key) return false;

    const bool visibilityChanged = m_visible != key->isVisible;
    SetImage(key->image);
    m_visible = key->isVisible;
    m_flipped = key->isFlipped;
    m_additive = key->isAdditive;
    // False while the clock is at or before the first key: its image and flags apply at once, its
    // sound and event wait until the clock passes it.
    if (crossed) {
        if (sounds && !key->triggerSound.empty() && m_video) m_video->PlayTriggerSound(this, key);
        if (events && !key->triggerEvent.empty() && m_video) m_video->OnTriggerEvent(this, key);
    }
    if (visibilityChanged && m_visual) m_visual->OnVisibilityChanged(m_visible);
    return true;
}

void VidObjBase::Save(script::WriteLua& writer) const {
    writer.BeginTable(nullptr);
    writer.WriteString("Type", m_typeName);
    writer.WriteString("Name", m_name);
    writer.WriteInt("ID", m_drawOrder);
    writer.WriteVec2("Pos", m_position);
    writer.WriteVec2("Size", m_size);
    writer.WriteInt("CanClick", m_canClick ? 1 : 0);
    writer.WriteInt("CanMask", m_canMask ? 1 : 0);
    if (m_visual) {
        writer.WriteString("Vis", m_visual->GetKindName());
        writer.WriteString("VisImage", m_visual->GetSourceName());
        writer.WriteInt("Mask", m_visual->IsMask() ? 1 : 0);
    }
    m_keyframes->Save(writer);
    writer.WriteInt("UseSpline", m_keyframes->GetSplineMode());
    SaveExtra(writer);
    writer.EndTable(true);
}

bool VidObjBase::Load(const script::LuaRef& table) {
    using namespace script::ScriptHelper;
    m_drawOrder = GetTableInt(table, "ID", -1);
    if (m_drawOrder < 0) AssignDrawOrder();
    m_name = GetTableString(table, "Name", "");
    const math::Vec2 position = GetTableVec2(table, "Pos", math::Vec2(0.0f, 0.0f));
    const math::Vec2 size = GetTableVec2(table, "Size", math::Vec2(0.0f, 0.0f));
    m_position = m_video ? m_video->ConvertPos(position) : position;
    m_size = m_video ? m_video->ConvertSize(size) : size;
    m_canClick = GetTableBool(table, "CanClick", false);
    m_canMask = GetTableBool(table, "CanMask", true);

    SetVisual(GetTableString(table, "Vis", ""));
    if (m_visual) {
        m_visual->SetSource(GetTableString(table, "VisImage", ""));
        if (GetTableBool(table, "Mask", false)) m_visual->SetMask(true);
    }
    m_keyframes->Load(table);
    // Kept within the three spline modes: 7 becomes 2 and -1 becomes 0. The mode is read when a
    // position is sampled, so no Rebuild is needed.
    m_keyframes->SetSplineMode(std::clamp(GetTableInt(table, "UseSpline", 0), 0, 2));
    const bool loaded = LoadExtra(table);
    // Taken last, so that it includes a size changed by the visual's source or by LoadExtra.
    m_sizeAsLoaded = m_size;
    return loaded;
}

void VidObjBase::SetImage(const std::string& name) {
    if (!m_visual) return;
    // ApplyFrame calls this for each key that becomes current; the comparison keeps an unchanged
    // image from being set again.
    if (util::ToLower(m_visual->GetSourceName()) != util::ToLower(name)) m_visual->SetSource(name);
}

void VidObjBase::ResetVisual() {
    if (m_visual) m_visual->Reset();
}

void VidObjBase::Renew() {
    if (m_visual) m_visual->Renew();
    m_keyframes->SetReportCurrent();
}

void VidObjBase::UpdateLayout(const math::Vec2& origin, float scale) {
    if (m_visual) m_visual->UpdateLayout(origin, scale);
}

void VidObjBase::SaveExtra(script::WriteLua& writer) const { (void)writer; }

bool VidObjBase::LoadExtra(const script::LuaRef& table) {
    (void)table;
    return true;
}

math::Vec2 VidObjBase::GetScreenPos() const {
    const float sceneScale = m_video ? m_video->GetScale() : 1.0f;
    const math::Vec2 offset = m_video ? m_video->GetOffset() : math::Vec2(0.0f, 0.0f);
    const math::Vec2 centre(0.5f, 0.5f);
    // Scales about the middle of the screen: x = 0.75 at scene scale 0.5 with offset 0.1 gives
    // 0.25 * 0.5 + 0.5 + 0.1 = 0.725.
    return (m_position - centre) * sceneScale + centre + offset;
}

math::Vec2 VidObjBase::GetScreenScale() const {
    const float sceneScale = m_video ? m_video->GetScale() : 1.0f;
    return m_scale * sceneScale;
}

bool VidObjBase::HitTest(const math::Vec2& point) const {
    if (m_visual && m_visual->CanHitTest()) return m_visual->HitTest(point);
    const math::Vec2 centre = GetScreenPos();
    const float halfX = m_scale.x * m_size.x * 0.5f;
    const float halfY = m_scale.y * m_size.y * 0.5f;
    return centre.x - halfX <= point.x && point.x <= centre.x + halfX && centre.y - halfY <= point.y &&
           point.y <= centre.y + halfY;
}

void VidObjBase::SetVisual(const std::string& kindName) {
    // Frees the old visual before the new one is made; the assignment alone would have both alive
    // for a moment.
    m_visual.reset();
    m_visual = VideoVisBase::CreateFromName(kindName, this);
}

VidKeyframe* VidObjBase::FindCurrentKeyframe() const {
    if (!m_video) return nullptr;
    const int32_t frame = m_video->GetCurrentFrame();
    for (const auto& key : m_keyframes->GetKeys())
        if (key->frame == frame) return key.get();
    return nullptr;
}

// Leaves the key's frame, triggers, easings and sort alone. The curves do not see the new values
// until Rebuild runs.
void VidObjBase::StoreToKeyframe(VidKeyframe& key) const {
    key.position = m_position;
    key.scale = m_scale;
    const math::Vec4 scene = m_video ? m_video->GetSceneColor() : math::Vec4(1.0f, 1.0f, 1.0f, 1.0f);
    const math::Vec4 own = ColorToVec4(m_color);
    key.color = math::Vec4(own.x * scene.x, own.y * scene.y, own.z * scene.z, own.w * scene.w);
    key.isVisible = m_visible;
    key.isFlipped = m_flipped;
    key.isAdditive = m_additive;
    key.rotation = m_rotation;
    if (m_visual) key.image = m_visual->GetSourceName();
}

void VidObjBase::SetKeyframe(int32_t frame) {
    for (const auto& key : m_keyframes->GetKeys()) {
        if (key->frame != frame) continue;
        StoreToKeyframe(*key);
        // The values are baked into the curves, so they must be baked again. Rebuild sorts the
        // very list being walked, hence the return right after it.
        m_keyframes->Rebuild();
        return;
    }
    auto key = std::make_unique<VidKeyframe>();
    key->frame = frame;
    // Filled in before AddKey, which bakes the curves at once.
    StoreToKeyframe(*key);
    m_keyframes->AddKey(std::move(key));
}

void VidObjBase::CopyKeyframes(const VidObjBase* other, bool keepPositions) {
    if (!other) return;
    m_keyframes->CopyFrom(*other->m_keyframes);
    if (!keepPositions)
        for (const auto& key : m_keyframes->GetKeys()) key->position = m_position;
    // CopyFrom baked the curves with the other object's positions; this bakes the replaced ones.
    m_keyframes->Rebuild();
}

void VidObjBase::AssignDrawOrder() {
    // The object's own number is left out and so counts as free. With 0, 1 and 3 used by others
    // the result is 2; without a scene it is 0.
    std::set<int32_t> used;
    if (m_video)
        for (const VidObjBase* object : m_video->GetObjects())
            if (object != this) used.insert(object->GetDrawOrder());
    int32_t order = 0;
    while (used.count(order) != 0) ++order;
    m_drawOrder = order;
}

std::unique_ptr<VidObjBase> VidObjBase::Clone(Video* video) const {
    // Made without a visual, because this object's visual may no longer be the one its type
    // started with; the kind is taken from the visual itself below.
    auto copy = std::make_unique<VidObjBase>(video, "");
    copy->m_typeName = m_typeName;
    copy->m_name = m_name;
    copy->m_drawOrder = m_drawOrder;
    copy->m_position = m_position;
    copy->m_size = m_size;
    copy->m_sizeAsLoaded = m_sizeAsLoaded;
    copy->m_canClick = m_canClick;
    copy->m_canMask = m_canMask;
    copy->m_orderIndex = m_orderIndex;
    if (m_visual) {
        copy->SetVisual(m_visual->GetKindName());
        if (copy->m_visual) {
            copy->m_visual->SetSource(m_visual->GetSourceName());
            copy->m_visual->SetMask(m_visual->IsMask());
        }
        // The source may have sized the copy by its picture: keep this object's size.
        copy->m_size = m_size;
    }
    // CopyFrom also makes the copy's first evaluation report its current key, which gives the copy
    // its visibility and other key flags, as they are not copied above.
    copy->m_keyframes->CopyFrom(*m_keyframes);
    return copy;
}

}  // namespace cutscene
