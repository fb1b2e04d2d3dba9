#pragma once
// ui::UIWidget: the base of every element of the UI toolkit. A widget is a named node of a
// widget tree (a panel is the root of one): it owns its children, shows one image per visual
// state, holds a text block, sounds, event scripts and handlers, layout flags, tags and a
// list of movers. Trees are built from panel-file tables (Load) and written back as Lua text
// (Save).
//
// Units: positions and sizes are normalised screen units (0 to 1, top-left origin); sizes
// are never negative (a negative size in a file flips the images instead). Rotation is in
// degrees, colours ARGB.
//
// Visual states: mouse state 0 off, 1 over, 2 click; sprite 9 holds the inactive image and
// sprites 3 to 8 are for derived kinds. Main thread only.

#include <array>
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "engine/core/containers/named_list.h"
#include "engine/core/containers/named_set.h"
#include "engine/core/math/counter.h"
#include "engine/core/math/vector.h"
#include "engine/core/script/lua_ref.h"
#include "engine/ui/skin/ui_skin_element.h"
#include "engine/ui/sprite/ui_sprite.h"
#include "engine/ui/text/ui_text.h"
#include "engine/ui/text/ui_text_owner.h"
#include "engine/ui/widget/widget_host.h"
#include "engine/ui/widget/widget_names.h"

namespace graphics { class Shader; }

namespace graphics { class ImageCache; }

namespace script {
class WriteLua;
}

namespace ui {

class UIMover;
// One key of a widget kind's own field table (kind_fields.h).
template <typename W>
struct KindField;

// Drawn around a widget by game code: PreRender before the widget's own drawing, PostRender
// after it.
class UIRenderEffect {
public:
    virtual ~UIRenderEffect() = default;
    virtual void PreRender(UIWidget& widget) {}
    virtual void PostRender(UIWidget& widget) {}
};

// Image names and use counts of a tree, for freeing images no visible panel needs.
struct ImageUse {
    std::string name;
    int32_t shown = 0;
    int32_t hidden = 0;
};
using ImageCensus = num::NamedSet<ImageUse>;

class UIWidget : public UITextOwner {
public:
    static constexpr int32_t kStateCount = 10;
    static constexpr int32_t kInactiveState = 9;
    // The font-animation names the base reads: off, over, click.
    static constexpr int32_t kFontAnimCount = 10;

    // Top and bottom share the numbers of left and right.
    enum Snap : int32_t {
        kSnapNone = 0,
        kSnapLeft = 1,
        kSnapTop = 1,
        kSnapCenter = 2,
        kSnapRight = 3,
        kSnapBottom = 3,
        kSnapFill = 4,
        kSnapFull = 5,
        kSnapExpand = 6
    };

    struct WIDGET_TAG {
        std::string name;
        std::string value;
    };

    // A handler takes (user data, event id, widget); one without callback counts as absent.
    using EventCallback = bool (*)(void* userData, int32_t eventId, UIWidget* widget);
    struct EventHandler {
        EventCallback callback = nullptr;
        void* userData = nullptr;
    };
    using UserDataFree = void (*)(void* data);

    // The host is the current widget host (WidgetHost::Current).
    UIWidget(UIWidget* parent, const std::string& name);
    ~UIWidget() override;
    UIWidget(const UIWidget&) = delete;
    UIWidget& operator=(const UIWidget&) = delete;

    // ---- Virtual operations ----

    virtual bool Create(const std::string& name, const math::Vec2& position, const math::Vec2& size);
    // Reads the common keys of a panel-file table; never fails as a whole.
    virtual bool Load(const script::LuaRef& table);
    // Once a whole tree is built: language fonts, then the children, then the focus back link.
    virtual void LinkAfterLoad();
    virtual void OnChildAdded(UIWidget* child) {}
    virtual void OnChildRemoved() {}
    // Writes the widget as the body of a Lua table (the caller opens and closes it).
    virtual void Save(script::WriteLua& writer);
    virtual bool Tick(float dt);
    virtual void RestartSprites(bool recursive);
    virtual bool Render(bool force);
    virtual void RenderOverlay();
    virtual void RenderState(const math::Vec2& position, const math::Vec2& clipMin, const math::Vec2& clipMax);
    virtual void OnEventFired(int32_t eventId, bool handled) {}
    virtual void UnloadImages();
    virtual void InvalidateRenderCache(bool drop);
    virtual void CollectImageUse(ImageCensus& census, bool hidden);

    virtual bool OnMouseMove(const math::Vec2& previous, const math::Vec2& point);
    virtual bool OnDrag(const math::Vec2& start, const math::Vec2& point);
    virtual bool OnDrop(const math::Vec2& start, const math::Vec2& point, UIWidget* dragged);
    virtual bool OnHover(const math::Vec2& point);
    virtual bool OnMouseDown(const math::Vec2& point, int32_t button);
    virtual bool OnDoubleClick(const math::Vec2& point, int32_t button);
    virtual bool OnMouseUp(const math::Vec2& point, int32_t button);
    virtual bool OnMouseHeld(const math::Vec2& point, int32_t button);
    virtual bool OnMouseRepeat(const math::Vec2& point, int32_t button);
    virtual bool OnMouseLongPress(const math::Vec2& point, int32_t button);
    virtual bool OnMouseWheel(int32_t sign, const math::Vec2& point);
    virtual bool OnInput(int32_t value);
    virtual void RefreshMedia();
    virtual bool OnTouchDown(const math::Vec2& point, int32_t touchId);
    virtual bool OnTouchUp(const math::Vec2& point, int32_t touchId);
    virtual bool IsMouseOver(const math::Vec2& point);
    virtual bool IsMouseOverChild(const math::Vec2& point);
    virtual UIWidget* GetHoveredWidget();
    virtual bool IsInteractive() const;
    virtual bool HitTest(const math::Vec2& point) const;
    virtual bool HasStateImage(int32_t index) const;
    virtual void SetPos(const math::Vec2& position);
    virtual void SetScreenPos(const math::Vec2& position);
    virtual void StoreLayout();
    virtual void GrowBounds(math::Vec2& min, math::Vec2& max) const;
    virtual void SetColorARGB(uint32_t colour) { m_colour = colour; }
    virtual void SetColor(float r, float g, float b, float a);
    virtual void Show();
    virtual void Hide();
    virtual bool HasVisual() const;
    virtual void SetText(const std::string& text);
    virtual void SetText(const std::u16string& text);
    virtual void SetTextRaw(const std::string& text);
    virtual void SetTextRaw(const std::u16string& text);
    virtual void RefreshText();
    virtual void GetChildren(std::vector<UIWidget*>& list, bool recursive) const;
    virtual UIWidget* Clone();
    // The next "Clone_%i" name of the process-wide counter every kind's Clone draws from.
    static std::string NextCloneName();
    virtual UIWidget* CloneTree();
    virtual void CopyFrom(const UIWidget& source, bool recursive);
    virtual void ReloadLocalizedImages();
    virtual bool HasMovers() const { return !m_movers.empty(); }
    virtual void RefreshFont();
    virtual void OnMaskEnabled() {}
    virtual void ReloadImages();
    virtual void Layout(const math::Vec2& rectMin, const math::Vec2& rectMax, bool recursive, const math::Vec2& offset);
    virtual void LayoutToScreen();
    virtual bool KeepInside(const math::Vec2& min, const math::Vec2& max);
    // The kind's own keys, written after the common ones.
    virtual bool SaveCustom(script::WriteLua& writer);
    virtual int32_t GetStateIndex(int32_t mouseState) const;
    virtual void SetMouseState(int32_t state);
    virtual void OnChildVisibilityChanged(UIWidget* child) {}
    virtual void OnVisibilityChanged(UIWidget* widget);
    virtual void PreRender() {}
    virtual void PostRender() {}

    // ---- Tree ----

    // Refused (false) for null, an unnamed child or a name already among the children.
    bool AddChild(UIWidget* child);
    // Before the named sibling; appended when it is absent or no name is given.
    bool InsertChild(UIWidget* child, const std::string& siblingName);
    // Unlinks without deleting; the child keeps its parent link.
    bool RemoveChild(UIWidget* child);
    // Renames the widget and re-keys it in its parent's list, keeping its place. False when a
    // sibling already has the name.
    bool RenameChild(const std::string& newName);
    // Depth-first, the widget itself first, names compared without regard to case.
    UIWidget* FindChild(const std::string& name);
    UIWidget* FindChildF(const char* format, ...) __attribute__((format(printf, 2, 3)));
    // The found widget only when it is of that kind.
    UIWidget* FindOfKind(const std::string& name, int32_t kind);
    UIWidget* GetRoot();
    UIWidget* GetParent() const { return m_parent; }
    const num::NamedList<UIWidget>& GetChildList() const { return m_children; }
    size_t GetChildCount() const { return m_children.Count(); }

    // ---- Tags ----

    bool GetTag(const std::string& name, std::string* value = nullptr) const;
    // Appends the children carrying the tag (with that value, case ignored, when one is given).
    void FindByTag(std::vector<UIWidget*>& list, const std::string& name, const char* value, bool recursive);
    // False when the tag is present already.
    bool AddTag(const std::string& name, const std::string& value);
    const std::vector<std::string>& GetTagOrder() const { return m_tagOrder; }

    // ---- Events (widget_events.cpp) ----

    void SetEventHandler(int32_t eventId, const EventHandler& handler);
    void ClearEventHandlers(bool recursive);
    bool FireEvent(int32_t eventId);
    void SetEventScript(int32_t eventId, const std::string& script);
    const std::string& GetEventScript(int32_t eventId) const;
    bool HasEventHandler(int32_t eventId) const;
    void PlayClickSound();
    bool ProcessMouseOver(bool recursive);
    bool ProcessMouseOff(bool recursive);

    // ---- State (widget_layout.cpp) ----

    void ChangeMouseState(int32_t state);
    void SetForcedHighlight(bool on);
    bool RefreshMouseState(bool blocked);
    void SetActive(bool active);
    void SetVisible(bool visible);
    bool IsVisibleInTree() const;
    bool IsActiveInTree() const;
    math::Vec2 GetOffsetFromParent() const;
    math::Vec2 GetLayoutPos(bool includeParents) const;
    // The size stored with the layout (from the panel file, or by StoreLayout).
    const math::Vec2& GetLayoutSize() const { return m_layoutSize; }
    void SetSize(const math::Vec2& size);
    void SetRotation(float degrees);
    void RestoreLayout();

    // ---- Images ----

    bool SetSpriteImage(int32_t index, const std::string& name);
    bool SetStateImage(int32_t mouseState, const std::string& name);
    void EnableMask();
    UISprite& GetSprite(int32_t index) { return m_sprites[index]; }
    const UISprite& GetSprite(int32_t index) const { return m_sprites[index]; }

    // ---- Text ----

    static void SetTextF(UIWidget* widget, const char* format, ...) __attribute__((format(printf, 2, 3)));
    std::string GetText() const;
    std::string GetDisplayText() const;
    void SetTextColor(float r, float g, float b, float a);
    void SetFontScale(float scale);
    void SetHJust(const std::string& keyword);
    void SetVJust(const std::string& keyword);
    void SetEditable(bool on);
    UIText& GetTextBlock() { return m_text; }
    const UIText& GetTextBlock() const { return m_text; }
    // Scales the text to fit the widget; a negative maximum means the stored font scale.
    float FitText(bool singleLine, float minScale, float maxScale);
    void FitTextHeight(float factor);

    // ---- Drawing (widget_render.cpp) ----

    void RenderAt(const math::Vec2& offset, float scale, bool force);
    void RenderToCache();
    void SetCacheRegion(const math::Vec2& max, const math::Vec2& min);
    void SetCachedDrawing(bool on) { m_cachedDrawing = on; }
    graphics::ImageCache* GetRenderCache() const { return m_renderCache; }
    void ReleaseRenderCache(bool recursive);
    bool IsDrawingIntoCacheInTree() const;

    // ---- Movers ----

    void AddMover(UIMover* mover);
    void FinishMovers();
    void ClearMovers();
    bool IsInputBlockedByMover() const;
    const std::vector<std::unique_ptr<UIMover>>& GetMovers() const { return m_movers; }
    UIMover* AddSetImage(float delay, const std::string& imageName);
    UIMover* AddXFade(float delay, float duration, float alphaFrom, float alphaTo);
    UIMover* AddMove(float delay, float duration, const math::Vec2& from, const math::Vec2& to);
    UIMover* AddHide();
    UIMover* AddPart(float delay, float duration, const std::string& particleFile);
    // When on, a hide mover also unloads its widget's images. Off at start.
    static void SetUnloadWhenHidden(bool on);
    static bool GetUnloadWhenHidden();

    // ---- Misc ----

    void SetUserData(void* data, UserDataFree freeFunction, bool owned = true);
    void* GetUserData() const { return m_userData; }
    void SetRenderEffect(UIRenderEffect* effect, bool owned);
    // Draws the widget and its children between the shader's Begin and End; null draws
    // without one. A previous shader the widget owned is deleted first.
    void SetShader(graphics::Shader* shader, bool owned);
    graphics::Shader* GetShader() const { return m_shader; }
    // Draws through the skin of that name instead of the state images; an empty name
    // detaches. A name the skin registry does not know draws nothing.
    void SetSkinElement(const std::string& name);
    const UISkinElement* GetSkinElement() const { return m_skin.get(); }

    // ---- Fields ----

    int32_t GetKind() const { return m_kind; }
    const std::string& GetName() const { return m_name; }
    const std::string& GetSkinName() const { return m_skinName; }
    const std::string& GetTip() const { return m_tip; }
    void SetTip(const std::string& tip) { m_tip = tip; }
    const std::string& GetFileName() const { return m_fileName; }
    void SetFileName(const std::string& name) { m_fileName = name; }
    WidgetHost& GetHost() const { return *m_host; }
    const math::Vec2& GetPos() const { return m_pos; }
    const math::Vec2& GetSize() const { return m_size; }
    math::Vec2 GetCenter() const { return m_pos + m_size / 2.0f; }
    const math::Vec2& GetUV1() const { return m_uv1; }
    const math::Vec2& GetUV2() const { return m_uv2; }
    float GetRotation() const { return m_rotation; }
    float GetImageScale() const { return m_imageScale; }
    void SetImageScale(float scale) { m_imageScale = scale; }
    uint32_t GetColor() const { return m_colour; }
    int32_t GetMouseState() const { return m_mouseState; }
    int32_t GetPrevMouseState() const { return m_prevMouseState; }
    bool IsActive() const { return m_active; }
    bool IsVisible() const { return m_visible; }
    bool IsFloating() const { return m_floating; }
    void SetFloating(bool on) { m_floating = on; }
    bool IsBlockAll() const { return m_blockAll; }
    void SetBlockAll(bool on) { m_blockAll = on; }
    bool IsClickThrough() const { return m_clickThrough; }
    void SetClickThrough(bool on) { m_clickThrough = on; }
    bool CanDrag() const { return m_canDrag; }
    void SetCanDrag(bool on) { m_canDrag = on; }
    bool IsFlipH() const { return m_flipH; }
    bool IsFlipV() const { return m_flipV; }
    bool IsTiled() const { return m_tiled; }
    bool IsFitText() const { return m_fitText; }
    void SetFitText(bool on) { m_fitText = on; }
    // With FitText: the text keeps to one line and shrinks to the width (a button's label)
    // rather than wrapping onto a second line when it is too wide.
    bool IsFitTextLine() const { return m_fitTextLine; }
    void SetFitTextLine(bool on) { m_fitTextLine = on; }
    bool UsesMask() const { return m_useMask; }
    bool IsMouseInside() const { return m_mouseInside; }
    bool HasEntered() const { return m_entered; }
    bool HasLeft() const { return m_left; }
    bool IsPassword() const { return m_password; }
    bool IsForcedHighlight() const { return m_forcedHighlight; }
    bool IsMovedByMovers() const { return m_movedByMovers; }
    bool IsPlaySoundEvent() const { return m_playSoundEvent; }
    bool IsClickSoundDisabled() const { return m_disableClickSound; }
    void SetDisableClickSound(bool on) { m_disableClickSound = on; }
    const std::string& GetClickSound() const { return m_clickSound; }
    const std::string& GetOverSound() const { return m_overSound; }
    const std::string& GetCursor() const { return m_cursor; }
    void SetCursor(const std::string& cursor) { m_cursor = cursor; }
    const std::string& GetNext() const { return m_next; }
    void SetNext(const std::string& next) { m_next = next; }
    const std::string& GetBackLink() const { return m_backLink; }
    const std::string& GetFontAnim(int32_t state) const { return m_fontAnims[state]; }
    int32_t GetSnapH() const { return m_snapH; }
    int32_t GetSnapV() const { return m_snapV; }
    void SetSnap(int32_t horizontal, int32_t vertical) {
        m_snapH = horizontal;
        m_snapV = vertical;
    }
    float GetStateFadeTime() const { return m_stateFadeTime; }
    void SetStateFadeTime(float seconds) { m_stateFadeTime = seconds; }
    const math::Counter& GetStateFade() const { return m_stateFade; }
    const math::Vec2& GetRenderOffset() const { return m_renderOffset; }
    float GetRenderScale() const { return m_renderScale; }
    bool IsCacheRegionEmpty() const { return !m_cacheRegionSet; }

    // Snap keywords ("left"/"top" ... "expand", case ignored); kSnapNone for any other.
    static int32_t ParseSnap(const std::string& keyword, bool vertical);
    static const char* GetSnapName(int32_t mode, bool vertical);

    // ---- UITextOwner ----
    UIWidget* GetTextOwnerWidget() override { return this; }
    bool TextOwnerHitTest(const math::Vec2& point) override { return HitTest(point); }
    void TextOwnerFireEvent(UITextEvent event) override { FireEvent(event); }
    bool TextOwnerHasRunningMovers() override { return HasMovers(); }

protected:
    // Copies every field of a widget except children, movers, user data and caches.
    void CopyFieldsFrom(const UIWidget& source);
    // Loads an image into a state sprite with corners and the additive flag, building the
    // mask when the widget uses masks.
    bool LoadStateSprite(int32_t index, const std::string& name, const math::Vec2& uv1, const math::Vec2& uv2,
                         bool additive, bool mask);
    // The rectangle of a sprite in render space.
    math::Vec2 ToRenderSpace(const math::Vec2& point) const;
    void DrawSprite(UISprite& sprite, uint32_t colour);
    void DrawCache();
    // The widget's size in whole pixels, as its render cache holds it.
    math::Vec2 CachePixelSize() const;
    // The sprite shown for the current visual state, falling back to sprite 0.
    int32_t ShownSpriteIndex() const;
    // Whether movers block input: answer for the input operations when they do.
    bool MoverBlockAnswer(const math::Vec2& point) const;
    bool ReleaseLeft(const math::Vec2& point, int32_t pointer);
    bool PressLeft(const math::Vec2& point, int32_t pointer);
    bool MoveFocusTo(const std::string& targetName);
    void TickMovers(float dt);
    // Lays the children out inside the widget's rectangle, clipped to the reference
    // rectangle unless movers placed the widget (then its children count as moved too).
    void LayoutChildren(const math::Vec2& refMin, const math::Vec2& refMax, const math::Vec2& offset);
    // ---- The common keys of a panel file (widget_fields.cpp) ----
    // Every common key, in the order Save writes it; Load, Save and CopyFieldsFrom read the
    // plain ones through it.
    static const std::vector<KindField<UIWidget>>& CommonFields();
    // Logs the common keys of the wrong type (they take their defaults) and the keys that are
    // neither common nor event scripts (ignored, or read by the widget's kind).
    static void CheckKeys(const script::LuaRef& table, const std::string& widgetName);

    void LoadImages(const script::LuaRef& table);
    void LoadText(const script::LuaRef& table);
    void LoadEventScripts(const script::LuaRef& table);
    void LoadTags(const std::string& tags);
    void LoadChildren(const script::LuaRef& table);
    void SyncSpriteFlips();
    // Keeps the state sprites on the widget's rectangle (their hit tests read it).
    void SyncSpriteRects();

    WidgetHost* m_host;
    UIWidget* m_parent;
    num::NamedList<UIWidget> m_children{true, true};
    std::array<UISprite, kStateCount> m_sprites;
    std::array<std::string, kFontAnimCount> m_fontAnims;
    int32_t m_mouseState = 0;
    int32_t m_prevMouseState = 0;
    UIText m_text;
    int32_t m_kind = kKindWidget;
    bool m_usesFontAnims = false;
    std::u16string m_lastFittedText;
    math::Vec2 m_lastFittedSize{-1.0f, -1.0f};
    std::array<std::string, kEventCount> m_scripts;
    std::array<EventHandler, kEventCount> m_handlers;
    std::string m_name;
    std::string m_tip;
    std::string m_fileName;
    bool m_mouseInside = false;
    bool m_active = true;
    bool m_visible = true;
    bool m_floating = false;
    bool m_forcedHighlight = false;
    bool m_canDrag = false;
    bool m_playSoundEvent = true;
    bool m_disableOverSound = false;
    bool m_disableClickSound = false;
    std::string m_clickSound;
    std::string m_overSound;
    std::string m_cursor;
    math::Vec2 m_pos;
    math::Vec2 m_size;
    math::Vec2 m_uv1{0.0f, 0.0f};
    math::Vec2 m_uv2{1.0f, 1.0f};
    math::Vec2 m_layoutPos;
    math::Vec2 m_layoutSize;
    float m_layoutFontScale = 1.0f;
    float m_rotation = 0.0f;
    float m_imageScale = 1.0f;
    uint32_t m_colour = 0xFFFFFFFFu;
    bool m_fitText = false;
    bool m_fitTextLine = false;
    bool m_flipH = false;
    bool m_flipV = false;
    bool m_tiled = false;
    void* m_userData = nullptr;
    UserDataFree m_userDataFree = nullptr;
    bool m_ownsUserData = true;
    bool m_entered = false;
    bool m_left = false;
    bool m_blockAll = false;
    bool m_clickThrough = false;
    std::vector<std::unique_ptr<UIMover>> m_movers;
    std::string m_next;
    std::string m_backLink;
    bool m_password = false;
    std::unique_ptr<UISkinElement> m_skin;
    std::string m_skinName;
    bool m_useMask = false;
    bool m_maskBuilt = false;
    bool m_drawingIntoCache = false;
    bool m_cachedDrawing = false;
    bool m_cacheRegionSet = false;
    bool m_cacheDirty = true;
    math::Vec2 m_cacheMin{0.0f, 0.0f};
    math::Vec2 m_cacheMax{1.0f, 1.0f};
    graphics::ImageCache* m_renderCache = nullptr;
    math::Vec2 m_renderOffset;
    float m_renderScale = 1.0f;
    int32_t m_snapH = kSnapNone;
    int32_t m_snapV = kSnapNone;
    std::vector<std::string> m_tagOrder;
    num::NamedSet<WIDGET_TAG> m_tags{true, true};
    math::Counter m_stateFade;
    float m_stateFadeTime = -1.0f;
    bool m_movedByMovers = false;
    UIRenderEffect* m_renderEffect = nullptr;
    bool m_ownsRenderEffect = false;
    graphics::Shader* m_shader = nullptr;
    bool m_ownsShader = false;
    bool m_loading = false;
};

}  // namespace ui
