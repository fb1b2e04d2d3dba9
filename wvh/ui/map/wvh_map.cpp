// The world map: construction, regions and their music, Refresh, the path through the nodes,
// the frame's order, drawing, the zoom and the developer keys.
#include "wvh/ui/map/wvh_map.h"

#include <algorithm>
#include <cstdio>
#include <vector>

#include "engine/anim/vfx/system/vfx_system.h"
#include "engine/audio/manager/audio_manager.h"
#include "engine/core/log/logger.h"
#include "engine/core/math/screen_metrics.h"
#include "engine/core/time/profiler.h"
#include "engine/gameflow/app/game_app.h"
#include "engine/graphics/builders/quad_builders.h"
#include "engine/graphics/debugdraw/dd_manager.h"
#include "engine/graphics/graphics.h"
#include "engine/graphics/images/image.h"
#include "engine/text/fonts/font.h"
#include "engine/text/fonts/font_manager.h"
#include "engine/ui/manager/ui_manager.h"
#include "wvh/data/profile/wvh_profile.h"
#include "wvh/data/profile/wvh_save_data.h"
#include "wvh/data/progress_tables.h"
#include "wvh/data/wvh_config.h"
#include "wvh/ui/map/wvh_map_scroll.h"
#include "wvh/ui/map/wvh_map_waypoint.h"
#include "wvh/ui/popups/wvh_level_popups.h"

namespace wvh {

namespace {

// Keeps the world map's scene, waypoints, path, music and view in step and routes input to them.
// SetMap picks a region, loads its scene, derives the zoom and updates the music; RebuildPath
// turns the waypoint order into path points and segments, which RenderPath culls and draws. Tick
// advances effects, scene, scroll, nodes and the walk, and Render draws back to front with the
// offset and zoom it is given. Two editors change the flow: the map editor in m_Editor has
// precedence, then the scene's own editor, and with neither open the scroll takes drags and the
// wheel.
constexpr const char* kPathImage = "img/path.png";
constexpr const char* kAvatarImage = "icon_map_player";
constexpr const char* kTileGridFont = "BigFont";
constexpr uint32_t kRed = 0xFFFF0000u;

// Shared by all maps and null until SetEditorMaker is called; CreateEditor then logs a warning and
// returns null.
WVHMap::EditorMaker s_EditorMaker = nullptr;
// The capacity of the vertex buffer in RenderPath, which holds one segment's strip at a time.
// BuildSplineStrip gets it as its limit.
constexpr uint32_t kMaxStripVertices = 20000;
// Path strips start from bounds that any node widens.
constexpr float kBoundsStart = 1000.0f;

// These switches belong to the background code, not to one map, so Refresh sets them again.
void SetMapSceneSwitches() {
    background::SetScaleScenePositions(true);
    background::SetScaleSceneTileSize(true);
}

}  // namespace

// ---- Construction ------------------------------------------------------------------------

WVHMap::WVHMap() : m_SegmentImages(true, true, false), m_Path(0.001f, 500) {
    WVHMapRegionData::Instance();
    // Has to exist before SetMap runs below, because ResetZoom uses m_Scroll without a null check.
    m_Scroll = std::make_unique<WVHMapScroll>(this);
    m_StartPopup = WVHConfig::Instance().CreateStartLevelUI();
    m_ReplayPopup = WVHConfig::Instance().CreateReplayLevelUI();
    m_Avatar.SetImageUV(kAvatarImage, math::Vec2(0.0f, 0.0f), math::Vec2(1.0f, 1.0f), false);
    m_StepTimer.Start(1.0f);

    // Stage 1 stands in when there is no profile or its last visited level is not a known stage.
    int32_t index = 1;
    if (const WVHProfile* profile = WVHSaveData::Instance().GetCurrentProfile()) {
        if (const WVHStagesInfo* stage = WVHStagesData::Instance().FindByName(profile->m_LastVisitedLevel))
            index = stage->index;
    }
    SetMapSceneSwitches();
    // Entry 0 is the empty name that GetSoundName returns for an index out of range. It returns a
    // reference, so it needs a stored string to fall back on.
    m_SoundNames[0] = "";
    m_SoundNames[kSoundLevelComplete] = "map_level_complete";
    m_SoundNames[kSoundLevelUnlock] = "map_level_unlock";
    m_SoundNames[kSoundAvatarMove] = "map_avatar_move";
    m_SoundNames[kSoundAvatarStop] = "map_avatar_stop";
    if (const WVHMapRegionInfo* region = GetRegionForStage(index)) SetMap(region->NameText());
    WVHWorldMap::SetCurrent(this);
}

WVHMap::~WVHMap() {
    // Unregisters only itself: if another map has become the current one in the meantime, that
    // registration stays.
    if (WVHWorldMap::GetCurrent() == this) WVHWorldMap::SetCurrent(nullptr);
    // The editor was made with a reference to this map, so it goes while the waypoints are still
    // there.
    m_Editor.reset();
    m_Waypoints.Clear();
}

uint32_t WVHMap::GetSoundChannel(int32_t index) const {
    return index >= 0 && index < kSoundCount ? m_SoundChannels[index] : 0;
}

const std::string& WVHMap::GetSoundName(int32_t index) const {
    return m_SoundNames[index >= 0 && index < kSoundCount ? index : 0];
}

math::Vec2 WVHMap::GetScrollOffset() const { return m_Scroll ? m_Scroll->GetPosition() : math::Vec2(0.0f, 0.0f); }

float WVHMap::GetZoom() const { return m_Scroll ? m_Scroll->GetZoom() : 1.0f; }

// ---- Regions and music -------------------------------------------------------------------

const WVHMapRegionInfo* WVHMap::GetRegionForStage(int32_t stageIndex) {
    const WVHMapRegionInfo* region = FindMapRegion(stageIndex);
    if (!region) LOG_ERROR << "LevelID " << stageIndex << " does not have an associated Mapregion?";
    return region;
}

void WVHMap::SetMap(const std::string& regionName) {
    // The lookup comes before any change, so an unknown name leaves the present region, node and
    // music as they were.
    const WVHMapRegionInfo* region = WVHMapRegionData::Instance().FindByName(regionName);
    if (!region) {
        LOG_ERROR << "No map found : " << regionName;
        return;
    }
    m_Region = region;
    // Both ends of the range belong to the region. With levels 21 to 40 and current node 5,
    // current and target both become 21, so no walk is left pending; a node already inside keeps
    // its target.
    if (m_CurrentNode < region->firstLevelID || m_CurrentNode > region->lastLevelID) {
        m_CurrentNode = region->firstLevelID;
        m_TargetNode = region->firstLevelID;
    }
    Load(region->mapFile);
    // Follows the load because the zoom is derived from the scene's height.
    ResetZoom();
    if (region->mapMusicTheme != m_MusicName) {
        m_MusicName = region->mapMusicTheme;
        StartMusic(m_MusicName);
    }
    RefreshNodeStates(true);
}

void WVHMap::Refresh() {
    SetMapSceneSwitches();
    // Forgets the theme so that the music is requested again even if it has not changed. Without a
    // region the name stays empty, and the next Tick picks up the theme of the current node's
    // region.
    m_MusicName.clear();
    for (WVHMapWaypoint* node : m_Waypoints) node->SetID(node->GetID());

    const WVHProfile* profile = WVHSaveData::Instance().GetCurrentProfile();
    WVHStagesData::Instance().ForEach([&](const WVHStagesInfo& stage) {
        // Without a profile each stage counts as locked and its decals are hidden. If several
        // stages list the same decal, the last one visited decides.
        const bool unlocked = profile && profile->IsStageUnlocked(stage.NameText());
        for (const names::HashedName& decal : stage.relatedMapDecalIDs) {
            if (background::BGElement* element = m_Scene.FindElementByName(decal.name)) element->SetVisible(unlocked);
        }
    });
    if (m_Region) {
        m_MusicName = m_Region->mapMusicTheme;
        StartMusic(m_MusicName);
    }
}

// ---- Path --------------------------------------------------------------------------------

void WVHMap::RebuildPath() {
    // Segments hold plain pointers to entries of m_SegmentImages, so they are dropped before the
    // images and must be rebuilt whenever that list is cleared.
    m_Segments.clear();
    m_Path.Clear();
    m_SegmentImages.Clear();
    const int32_t levelHash = names::HashedNameKey("LEVEL");
    const size_t count = m_Waypoints.Count();
    for (size_t i = 0; i < count; ++i) {
        const WVHMapWaypoint* node = m_Waypoints.At(i);
        // Waypoints of all types add a point, which keeps path point indices equal to waypoint
        // indices. The segments' first and last rely on this.
        m_Path.AddPoint(node->GetPos());
        if (node->GetTypeHash() != levelHash) continue;
        const auto index = static_cast<int32_t>(i);
        // A level node closes the segment before it and opens its own. For the nodes LEVEL, other,
        // LEVEL, other the segments are 0 to 2 and 2 to 2: the last one is never extended past its
        // own node.
        if (!m_Segments.empty()) m_Segments.back().last = index;

        // The segments share one image under this name; it is made when the first level node is
        // reached.
        PathSegmentImage* image = m_SegmentImages.Find(kPathImage);
        if (!image) {
            auto made = std::make_unique<PathSegmentImage>();
            made->name = kPathImage;
            made->sprite.SetImageUV(kPathImage, math::Vec2(0.0f, 0.0f), math::Vec2(1.0f, 1.0f), false);
            image = made.get();
            if (m_SegmentImages.Add(kPathImage, image)) made.release();
        }
        PathSegment segment;
        segment.image = image;
        segment.first = index;
        segment.last = index;
        segment.min = math::Vec2(kBoundsStart, kBoundsStart);
        segment.max = math::Vec2(-kBoundsStart, -kBoundsStart);
        // The bounds serve RenderPath's visibility test, and the margin leaves room around the
        // node positions. A node at (0.5, 0.5) with radius 0.05 has margin 0.1 and alone spans 0.4
        // to 0.6 on both axes.
        const float margin = 2.0f * node->GetRadius();
        const auto widen = [&segment, margin](const math::Vec2& p) {
            segment.min.x = std::min(segment.min.x, p.x - margin);
            segment.min.y = std::min(segment.min.y, p.y - margin);
            segment.max.x = std::max(segment.max.x, p.x + margin);
            segment.max.y = std::max(segment.max.y, p.y + margin);
        };
        widen(node->GetPos());
        if (i + 1 < count) widen(m_Waypoints.At(i + 1)->GetPos());
        m_Segments.push_back(segment);
    }
}

void WVHMap::NumberLevelWaypoints() {
    const int32_t levelHash = names::HashedNameKey("LEVEL");
    int32_t id = 1;
    // Numbers follow list order from 1, and other types neither get nor use one up: LEVEL, other,
    // LEVEL become 1, unchanged, 2. Earlier level IDs are overwritten.
    for (WVHMapWaypoint* node : m_Waypoints) {
        if (node->GetTypeHash() == levelHash) node->SetID(id++);
    }
    RebuildPath();
}

// ---- Frame -------------------------------------------------------------------------------

void WVHMap::Tick(float dt) {
    util::ProfileScope scope("WVHMap::Tick");
    TickCompletionEffects();
    TickSoundQueue();
    vfx::VFXSystem::Instance().Update(dt);

    // Music follows the region of the current node, not m_Region. The comparison keeps a running
    // theme from being requested again each frame.
    if (const WVHMapRegionInfo* region = GetRegionForStage(m_CurrentNode)) {
        if (region->mapMusicTheme != m_MusicName) {
            m_MusicName = region->mapMusicTheme;
            StartMusic(m_MusicName);
        }
    }
    m_Scene.Tick(dt);

    if (m_Scene.GetEditor()) {
        // Here the scene's editor owns the view: the scroll copies the scene's zoom and camera,
        // and its own Update does not run.
        m_Scene.ScrollByEdge(ui::UIManager::GetInstance().GetMousePosition(), dt);
        m_Scroll->SetZoom(m_Scene.GetZoom(), true, false);
        m_Scroll->SetScrollPos(m_Scene.GetCamera(), true);
    } else {
        // While the avatar walks, the view's target is renewed each frame to keep the avatar in
        // the middle.
        if (!m_Editor && m_CurrentNode != m_TargetNode) GlideTo(m_AvatarPos);
        m_Scroll->Update(dt);
    }

    // Runs backwards so that a removal does not shift nodes still to be checked, and before the
    // node ticks so that flagged nodes are gone by then.
    for (size_t i = m_Waypoints.Count(); i > 0; --i) {
        WVHMapWaypoint* node = m_Waypoints.At(i - 1);
        if (node && node->IsRemoveFlagged()) m_Waypoints.Remove(node);
    }

    // With the map editor open, neither the nodes nor the avatar's walk advance.
    if (m_Editor) {
        m_Editor->Tick(dt);
        return;
    }
    for (size_t i = m_Waypoints.Count(); i > 0; --i) {
        if (WVHMapWaypoint* node = m_Waypoints.At(i - 1)) node->Tick(dt);
    }
    TickWalk(dt);
}

void WVHMap::GlideTo(const math::Vec2& mapPoint) {
    // Half a screen is 0.5 / zoom in map units. For point (1, 1) at zoom 2 the scroll target is
    // (0.75, 0.75), which draws the point at (1 - 0.75) x 2 = 0.5, the screen's centre.
    m_Scroll->SetScrollPos(mapPoint - math::Vec2(0.5f, 0.5f) / GetZoom(), false);
}

// ---- Drawing -----------------------------------------------------------------------------

void WVHMap::Render(const math::Vec2& offset, float zoom) {
    // Snapping is off for the whole map drawing; the caller's setting is kept here and put back at
    // the end.
    const bool snapping = IsPixelSnapping();
    SetPixelSnapping(false);

    m_Scene.SetCamera(offset);
    m_Scene.Render(zoom);
    RenderPath(offset, zoom);
    for (WVHMapWaypoint* node : m_Waypoints) {
        if (node->IsVisible(offset, zoom, 1.0f)) node->Render(offset, zoom);
    }
    // The camera is set again so that the upper layers use the same offset whatever was drawn in
    // between. They cover path and nodes, while the avatar comes after them and stays on top.
    m_Scene.SetCamera(offset);
    m_Scene.RenderAbove(zoom);

    if (!m_Editor) {
        RenderAvatar(offset, zoom);
    } else {
        m_Editor->Render(offset, zoom);
        RenderDebug(offset, zoom);
    }
    DrawTileGrid(offset, zoom);
    if (m_StartPopup && m_StartPopup->IsOpen()) m_StartPopup->RenderBackground(offset, zoom);
    if (m_ReplayPopup && m_ReplayPopup->IsOpen()) m_ReplayPopup->RenderBackground(offset, zoom);
    // Drawn with no offset and zoom 1, so the map's scroll and zoom are not applied to the effects
    // here.
    vfx::VFXSystem::Instance().Render(math::Vec2(0.0f, 0.0f), 1.0f);

    SetPixelSnapping(snapping);
}

void WVHMap::RenderPath(const math::Vec2& offset, float zoom) {
    graphics::Graphics* graphics = graphics::Graphics::Instance();
    if (!graphics || m_Segments.empty()) return;
    std::vector<graphics::Vertex2D> vertices;
    for (const PathSegment& segment : m_Segments) {
        if (!segment.image) continue;
        graphics::Image* texture = segment.image->sprite.GetImage();
        if (!texture) continue;
        const math::Vec2 low = (segment.min - offset) * zoom;
        const math::Vec2 high = (segment.max - offset) * zoom;
        // The screen runs from 0 to 1 on both axes. With offset 0.5 and zoom 2, bounds from 0.2 to
        // 0.4 land at -0.6 to -0.2 and the segment is skipped.
        if (low.x > 1.0f || low.y > 1.0f || high.x < 0.0f || high.y < 0.0f) continue;
        // Allocated at the first segment in view and reused for the rest, so a frame with no path
        // in view allocates nothing.
        if (vertices.empty()) vertices.resize(kMaxStripVertices);
        const uint32_t count =
            BuildSplineStrip(offset, zoom, &m_Path, 0.0f, texture->GetWidth(), texture->GetHeight(), vertices.data(),
                             kMaxStripVertices, segment.first, segment.last);
        if (count == 0) continue;
        segment.image->sprite.BindTexture();
        graphics->DrawVertex2D(vertices.data(), count, graphics::kPrimitiveTriangleList);
    }
}

void WVHMap::RenderDebug(const math::Vec2& offset, float zoom) {
    for (WVHMapWaypoint* node : m_Waypoints) node->DrawDebug(offset, zoom);
}

void WVHMap::DrawTileGrid(const math::Vec2& offset, float zoom) {
    if (!m_ShowTileGrid) return;
    dd::Manager& debug = dd::Manager::Instance();
    fonts::Font* font = fonts::FontManager::Instance().GetFont(kTileGridFont);
    const math::Vec2 tile = m_Scene.GetTileSize();
    char label[32];
    // Both loops include the end value: a grid width of 4 gives columns 0 to 4.
    for (int32_t x = 0; x <= m_Scene.GetGridWidth(); ++x) {
        for (int32_t y = 0; y <= m_Scene.GetGridHeight(); ++y) {
            const math::Vec2 corner(static_cast<float>(x) * tile.x, static_cast<float>(y) * tile.y);
            const math::Vec2 a = (corner - offset) * zoom;
            const math::Vec2 b = (corner + tile - offset) * zoom;
            debug.AddBox2D(a, b, kRed);
            // The boxes do not need the font; without it just the labels are left out.
            if (!font) continue;
            std::snprintf(label, sizeof(label), "%d, %d", x, y);
            font->DrawCentered(label, (a + b) * 0.5f, math::Vec2(1.0f, 1.0f), 64, kRed);
        }
    }
}

void WVHMap::ResetZoom() {
    const float height = m_SceneMax.y;
    float zoom = 1.0f;
    if (height > 0.0f) {
        // Fits the scene's height to the screen: a height of 2 gives zoom 0.5. A height of 0 or
        // less must not get here, as it would give an infinite or negative zoom.
        zoom = 1.0f / height;
    } else {
        LOG_BADDATA << "World map scene has no height (Max.y " << height << "); the zoom stays 1";
    }
    // Minimum and maximum are the same, so the range holds a single zoom.
    m_Scroll->SetZoomRange(zoom, zoom);
    m_Scroll->SetZoom(zoom, true, false);
}

// ---- Keys and routed input ---------------------------------------------------------------

void WVHMap::StartMusic(const std::string& name) { audio::AudioManager::Instance().SetMusic(name, true); }

bool WVHMap::IsDeveloperMode() const {
    // Without an app the answer is false, so developer keys stay off; AreCheatsAllowed works the
    // same way.
    const gameflow::GameApp* app = gameflow::GameApp::Instance();
    return app && app->DeveloperMode();
}

bool WVHMap::AreCheatsAllowed() const {
    const gameflow::GameApp* app = gameflow::GameApp::Instance();
    return app && app->CheatsAllowed();
}

void WVHMap::SetEditorMaker(EditorMaker maker) { s_EditorMaker = maker; }

std::unique_ptr<WVHMapEditorBase> WVHMap::CreateEditor() {
    if (s_EditorMaker) return s_EditorMaker(*this);
    LOG_WARNING << "Map editor is not available";
    return nullptr;
}

void WVHMap::OnKeyDown(uint32_t key) {
    if (m_Editor) {
        if (key == kKeyMapEditor) {
            // Numbering comes first, while the editor still exists, so the edited nodes have their
            // new IDs and path before it closes.
            NumberLevelWaypoints();
            m_Editor->OnClose();
            m_Editor.reset();
        } else {
            m_Editor->OnKeyDown(key);
        }
        return;
    }
    // The scene's editor and the map editor are not opened together. If CreateEditor returns null,
    // the key is still used up and the map carries on as before.
    if (key == kKeyMapEditor && AreCheatsAllowed() && !m_Scene.GetEditor()) {
        m_Editor = CreateEditor();
        return;
    }
    if (!IsDeveloperMode()) return;
    if (key == kKeyTileGrid) {
        m_ShowTileGrid = !m_ShowTileGrid;
        return;
    }
    // Keys reach the scene in developer mode only, and not while the map editor is open.
    m_Scene.OnKeyDown(key);
}

void WVHMap::OnKeyHeld(uint32_t key) {
    if (m_Editor)
        m_Editor->OnKeyHeld(key);
    else if (m_Scene.GetEditor())
        m_Scene.OnKeyHeld(key);
}

void WVHMap::OnMouseMove(const math::Vec2& previous, const math::Vec2& position) {
    if (m_Editor) {
        m_Editor->OnMouseMove(previous, position);
        // With a brush in hand the movement belongs to the editor alone; otherwise it also drags
        // the map.
        if (!m_Editor->HasBrush()) m_Scroll->OnDrag(previous, position);
    } else if (m_Scene.GetEditor()) {
        m_Scene.OnMouseMove(previous, position);
    } else {
        m_Scroll->OnDrag(previous, position);
    }
}

void WVHMap::OnMouseWheel(int32_t delta, const math::Vec2& position) {
    // Only the sign of the delta counts: 120 and 240 both give a step of 3, and 0 counts as
    // upwards.
    const float step = delta >= 0 ? 3.0f : -3.0f;
    if (m_Editor) {
        m_Editor->OnMouseWheel(delta, position);
        if (!m_Editor->HasBrush()) m_Scroll->OnZoom(position, step, true);
    } else if (m_Scene.GetEditor()) {
        m_Scene.OnMouseWheel(delta >= 0 ? 1 : -1, position);
    } else {
        m_Scroll->OnZoom(position, step, true);
    }
}

bool WVHMap::OnMouseHeld(const input::MouseButtonState& button, const math::Vec2& position) {
    if (m_Editor) return m_Editor->OnMouseHeld(button, position);
    if (m_Scene.GetEditor()) return m_Scene.OnMouseHeld(static_cast<int32_t>(button.button), position);
    // With no editor open the map does nothing with the button itself and just reports whether the
    // mouse is over the UI.
    return ui::UIManager::GetInstance().IsMouseOverUI(position);
}

void WVHMap::OnMouseLeave(int32_t argument) {
    (void)argument;
    // Leaving counts as letting go of button 0, whatever the argument, so a drag does not carry on
    // after the mouse has left.
    m_Scroll->OnReleaseButton(0);
}

}  // namespace wvh
