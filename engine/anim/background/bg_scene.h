#pragma once
// background::BGScene: the painted world behind and in front of a game board: a grid of
// image tiles (or one large background image as a one-tile grid), 2D paths, numbered
// waypoints, and two layers of scene elements (bg_element.h), drawn below the board (Sort
// under 0) and above it. It has a camera (top-left corner of the view, scene units) and a
// zoom, and is stored as Lua text holding one global table "BGScene" (the world map keeps
// the same keys in a table of its own and uses the table form of Load).
//
// The owner calls Tick once per frame, Render before drawing the board and RenderAbove
// after it. The input slots pass events on to the scene editor while one is open; F2 opens
// and closes it in developer mode.
//
// Units: x is a fraction of the logical screen width W, y of the height H; one pixel is
// 1/W by 1/H. Stored values are converted to the current screen on load (ToCurrentScreen,
// ScaleSize, ScalePosition). Main thread only.

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "engine/anim/background/bg_editor.h"
#include "engine/anim/background/bg_element.h"
#include "engine/core/math/spline_cache_2d.h"
#include "engine/core/math/vector.h"
#include "engine/editor/game_base.h"
#include "engine/ui/sprite/ui_sprite.h"

namespace script {
class LuaRef;
class WriteLua;
}  // namespace script

namespace background {

// The process-wide switches of the world map: off at start. With positions scaling, an
// element saved at another screen size has its position scaled like its size (else it
// keeps its centre); with tile-size scaling, the tile size is scaled by the saved size
// over the current one.
bool ScaleScenePositions();
void SetScaleScenePositions(bool on);
bool ScaleSceneTileSize();
void SetScaleSceneTileSize(bool on);

class BGScene : public editor::GameBase {
public:
    // One cell of the grid. x and y are the cell the tile was made for; a tile that
    // survives a resize keeps them. rot is the orientation code of the quad (0 plain, 1 and
    // 3 a quarter turn, 2 the texture coordinates swapped).
    struct Tile {
        ui::UISprite sprite;
        std::string image;
        int32_t x = 0;
        int32_t y = 0;
        int32_t rot = 0;
    };

    struct Path {
        Path(BGScene* owner, int32_t pathId);
        BGScene* scene;
        math::SplineCache2D spline;
        int32_t id;
    };

    struct Waypoint {
        math::Vec2 position;
        int32_t id = 0;
    };

    // Inclusive cell ranges; empty (last < first) when there is no grid.
    struct TileRange {
        int32_t firstX = 0;
        int32_t lastX = -1;
        int32_t firstY = 0;
        int32_t lastY = -1;
    };

    // The key that opens the editor unless the owner sets another.
    static constexpr uint32_t kEditorKey = 113;  // F2
    static constexpr int32_t kMaxWaypointId = 254;
    // Grids beyond this many cells are refused on load (logged): a damaged file must not
    // ask for billions of tiles.
    static constexpr int64_t kMaxGridCells = 65536;

    BGScene();
    ~BGScene() override;

    // --- editor::GameBase ---

    // Writes the "BGScene" table; false when the file cannot be opened or written.
    bool Save(const std::string& file) override;
    // Runs the file and reads its "BGScene" table with tiles. False, logged, when the file
    // does not run; the scene then keeps its content.
    bool Load(const std::string& file) override;
    // Does nothing: answers true.
    bool Clear() override { return true; }
    std::string GetTypeName() const override { return "gamebase"; }

    // --- Input and lifecycle slots ---

    // Closes the editor and rewinds the tiles' animations and every element's motion.
    virtual void Restart();
    virtual bool OnMouseHeld(int32_t button, const math::Vec2& position);
    virtual bool OnMousePress(int32_t button, const math::Vec2& position);
    virtual bool OnMouseClick(int32_t button, const math::Vec2& position);
    virtual void OnMouseMove(const math::Vec2& previous, const math::Vec2& position);
    virtual void OnMouseWheel(int32_t sign, const math::Vec2& position);
    // The editor key (F2 unless set) in developer mode opens or closes the editor; while it is open, the key goes to it
    // and its answer comes back (0 otherwise).
    virtual int32_t OnKeyDown(uint32_t key);
    virtual void OnKeyHeld(uint32_t key);
    // The key that opens and closes the editor (kEditorKey unless set).
    void SetEditorKey(uint32_t key) { m_editorKey = key; }
    uint32_t GetEditorKey() const { return m_editorKey; }

    // --- Per frame ---

    void Tick(float dt);
    // Tiles, then the below-board elements.
    void Render(float zoom);
    // The above-board elements, then the editor's overlay.
    void RenderAbove(float zoom);
    // The camera moves at 0.8 per second while the cursor is within 0.02 of an edge.
    // Always true.
    bool ScrollByEdge(const math::Vec2& cursor, float dt);
    void SetReadTileLayout(bool on) { m_readTileLayout = on; }

    // --- Files ---

    // Reads a scene from a table ("Info", "Background", "Paths", "BackgroundTiles",
    // "Waypoints"); without tiles, no grid or background image is built. False when the
    // value is not a table (the scene is cleared all the same).
    bool Load(const script::LuaRef& table, bool tiles);
    // Writes the scene's keys into the writer's open table.
    void SaveToWriter(script::WriteLua& writer) const;

    // --- Elements ---

    // Into the below-board list for Sort < 0, else the above-board list, by ascending Sort.
    void AddElement(std::unique_ptr<BGElement> element);
    // Takes the element out of its list and hands it back; null when in neither.
    std::unique_ptr<BGElement> RemoveElement(BGElement* element);
    // Deletes the topmost selectable element whose rectangle holds the point.
    bool DeleteElementAt(const math::Vec2& point);
    // The topmost element whose resource name is the name, regardless of case.
    BGElement* FindElementByName(const std::string& name) const;

    // --- Paths and waypoints ---

    // An id of -1 takes the last path ID + 1. The points are copied. Always true.
    bool AddPath(const math::SplineCache2D& spline, int32_t id);
    // The first path whose curve passes within 0.0125 of the point.
    Path* PickPath(const math::Vec2& point);
    bool DeletePathAt(const math::Vec2& point);
    // A negative id takes the lowest free ID from 1 to 254 (254 when all are taken).
    Waypoint* AddWaypoint(const math::Vec2& position, int32_t id);
    Waypoint* FindWaypoint(int32_t id) const;
    // The first waypoint within 3 pixels of the point on both axes.
    Waypoint* PickWaypoint(const math::Vec2& point) const;
    // The same waypoint, taken out of the list and handed over.
    std::unique_ptr<Waypoint> TakeWaypoint(const math::Vec2& point);

    // --- Grid ---

    // Rebuilds the grid; a tile whose cell, shifted by the offset, lay in the old grid keeps
    // that tile's settings. A non-empty grid sets the camera bounds to its extent.
    void SetGridSize(int32_t width, int32_t height, const math::Vec2& tileSize, int32_t offsetX, int32_t offsetY);
    // Nothing outside the grid. Without overwrite a tile that has a picture keeps it. The
    // image is loaded at once.
    void SetTile(int32_t x, int32_t y, const std::string& imageName, int32_t rotation, bool overwrite);
    // A one-tile grid of the image's own size; no tiles when the image does not load.
    void SetBackgroundImage(const std::string& imageName);
    // No tiles, grid size 0 x 0.
    void ClearTiles();
    TileRange GetVisibleTileRange() const;

    // --- Editor support ---

    // A new scene holding clones of the elements that overlap the region, placed relative
    // to its corner a; its camera maximum is b - a. No tiles, paths or waypoints.
    std::unique_ptr<BGScene> CopyRegion(const math::Vec2& a, const math::Vec2& b) const;
    // Boxes of the elements, the paths' curves and the waypoints, with their labels.
    void RenderDebug(const math::Vec2& camera, float zoom);
    BGEditor* GetEditor() const { return m_editor.get(); }
    const math::Vec2& GetEditorGridOrigin() const { return m_editorGridOrigin; }
    const math::Vec2& GetEditorGridStep() const { return m_editorGridStep; }

    // --- Conversions of stored values ---

    // (v.x x R.x / W, v.y x R.y / H) with R the layout reference size.
    static math::Vec2 ToCurrentScreen(const math::Vec2& v);
    // Scaled by saved size / current size when the file was saved at another size.
    math::Vec2 ScaleSize(const math::Vec2& v) const;
    // Under the same condition: scaled like a size when positions scale, else moved so that
    // the element keeps its centre.
    math::Vec2 ScalePosition(const math::Vec2& position, const math::Vec2& sizeBefore,
                             const math::Vec2& sizeAfter) const;

    // --- State ---

    const math::Vec2& GetCamera() const { return m_camera; }
    void SetCamera(const math::Vec2& camera) { m_camera = camera; }
    float GetZoom() const { return m_zoom; }
    const math::Vec2& GetCameraMin() const { return m_cameraMin; }
    const math::Vec2& GetCameraMax() const { return m_cameraMax; }
    void SetCameraBounds(const math::Vec2& minimum, const math::Vec2& maximum);
    const math::Vec2& GetTileSize() const { return m_tileSize; }
    int32_t GetGridWidth() const { return m_gridWidth; }
    int32_t GetGridHeight() const { return m_gridHeight; }
    bool HasGrid() const { return !m_tiles.empty(); }
    // The tile of the cell, null outside the grid or without one.
    const Tile* GetTile(int32_t x, int32_t y) const;
    int32_t GetSavedWidth() const { return m_savedWidth; }
    int32_t GetSavedHeight() const { return m_savedHeight; }
    const std::string& GetBackgroundImage() const { return m_backgroundImage; }
    const std::vector<std::unique_ptr<BGElement>>& GetBelowElements() const { return m_below; }
    const std::vector<std::unique_ptr<BGElement>>& GetAboveElements() const { return m_above; }
    const std::vector<std::unique_ptr<Path>>& GetPaths() const { return m_paths; }
    const std::vector<std::unique_ptr<Waypoint>>& GetWaypoints() const { return m_waypoints; }
    int32_t GetLastPathId() const { return m_lastPathId; }
    const std::string& GetFileName() const { return m_fileName; }

private:
    // Deletes the elements, paths and waypoints and lets the tiles' images go; the grid,
    // the camera and its bounds stay.
    void ClearContent();
    // True when it built a grid for the file's tiles.
    bool ReadInfo(const script::LuaRef& info, bool tiles);
    void ReadTiles(const script::LuaRef& tiles);
    void ReadPaths(const script::LuaRef& paths);
    void ReadElements(const script::LuaRef& elements);
    void ReadWaypoints(const script::LuaRef& waypoints);
    void SaveInfo(script::WriteLua& writer) const;
    void SavePaths(script::WriteLua& writer) const;
    void SaveTiles(script::WriteLua& writer) const;
    void SaveWaypoints(script::WriteLua& writer) const;
    void ClampCamera();
    void UpdateCameraBounds();
    void RenderTiles();
    void DrawTile(Tile& tile, const math::Vec2& cell);
    void ToggleEditor();
    using ButtonHandler = bool (BGEditor::*)(int32_t button, const math::Vec2& position);
    // The button event goes to the open editor unless it is over the UI (answered true).
    bool ForwardButton(ButtonHandler handler, int32_t button, const math::Vec2& position);
    // The element lists as the scene searches them: above-board, then below-board, each
    // last to first.
    template <typename Visit>
    bool SearchTopmost(Visit visit) const;

    math::Vec2 m_tileSize;
    int32_t m_gridWidth = 9;
    int32_t m_gridHeight = 9;
    int32_t m_savedWidth = 0;
    int32_t m_savedHeight = 0;
    std::vector<Tile> m_tiles;  // row by row; empty when there is no grid
    std::string m_backgroundImage;
    math::Vec2 m_cameraMin{0.0f, 0.0f};
    math::Vec2 m_cameraMax{1.0f, 1.0f};
    std::vector<std::unique_ptr<BGElement>> m_below;
    std::vector<std::unique_ptr<BGElement>> m_above;
    std::vector<std::unique_ptr<Path>> m_paths;
    std::vector<std::unique_ptr<Waypoint>> m_waypoints;
    std::unique_ptr<BGEditor> m_editor;
    int32_t m_lastPathId = 0;
    math::Vec2 m_editorGridOrigin{0.0f, 0.0f};
    math::Vec2 m_editorGridStep;
    math::Vec2 m_camera{0.0f, 0.0f};
    float m_zoom = 1.0f;
    bool m_readTileLayout = true;
    std::string m_fileName;
    uint32_t m_editorKey = kEditorKey;
};

}  // namespace background
