/*
 * Keeps a named tree of widgets together with the images, text, tags, movers and helper objects
 * attached to its nodes. Operations on a whole tree act on the widget's own state and recurse
 * through the child list, skipping empty entries. Children are keyed by name, so a linked widget's
 * name and its key in the parent's list have to change together. Image changes go through one
 * sprite loader that also handles masks and flips, and text changes end in a refit when fitting is
 * on. Movers are owned by the widget they act on.
 */
#include "engine/ui/widget/widget.h"

#include <cstdarg>
#include <cstdio>
#include <cstdlib>
#include <strings.h>

#include "engine/core/math/angles.h"
#include "engine/core/math/colour.h"
#include "engine/core/strings/unicode.h"
#include "engine/graphics/graphics.h"
#include "engine/graphics/shaders/shader.h"
#include "engine/text/fonts/font_manager.h"
#include "engine/ui/movers/ui_mover.h"

namespace ui {

// Stores the parent as a back link only. The widget enters the parent's child list, and so its
// lookups and recursion, through AddChild or InsertChild.
UIWidget::UIWidget(UIWidget* parent, const std::string& name)
    : m_host(&WidgetHost::Current()), m_parent(parent), m_name(name) {
    m_text.SetOwner(this);
}

// The movers were built with a pointer to this widget, so they are cleared here while its fields
// still exist. Left to member destruction, they would go after the fields declared below them,
// such as the skin. The SetUserData call with nulls frees owned user data.
UIWidget::~UIWidget() {
    if (m_ownsRenderEffect) delete m_renderEffect;
    if (m_ownsShader) delete m_shader;
    m_host->UnlinkLanguageFont(*this);
    m_host->OnWidgetDestroyed(this);
    m_movers.clear();
    m_skin.reset();
    SetUserData(nullptr, nullptr);
    ReleaseRenderCache(false);
}

// Assigns the name directly, without touching a parent's list. Call it before the widget is
// linked; afterwards a name change has to go through RenameChild, or the list keeps the old key.
bool UIWidget::Create(const std::string& name, const math::Vec2& position, const math::Vec2& size) {
    SetPos(position);
    SetSize(size);
    m_uv1 = {0.0f, 0.0f};
    m_uv2 = {1.0f, 1.0f};
    m_colour = 0xFFFFFFFFu;
    m_rotation = 0.0f;
    m_name = name;
    m_text.SetFont(m_host->GetDefaultFont());
    m_text.SetText(u"");
    m_active = true;
    // Only the off, over and click sprites get the full-image corners here; sprites 3 to 9 keep
    // what they have.
    for (int32_t i = 0; i < 3; ++i) m_sprites[i].SetUV(m_uv1, m_uv2);
    m_fileName = "unknown";
    return true;
}

// ---- Tree ----

bool UIWidget::AddChild(UIWidget* child) { return InsertChild(child, ""); }

// The name is the key in the list, hence the refusal of unnamed and duplicate children.
// OnChildAdded runs last, so an override sees the child with both its list entry and its parent
// link in place.
bool UIWidget::InsertChild(UIWidget* child, const std::string& siblingName) {
    if (!child || child->m_name.empty() || m_children.Contains(child->m_name)) return false;
    if (siblingName.empty())
        m_children.Add(child->m_name, child);
    else
        m_children.InsertBefore(child->m_name, child, siblingName);
    child->m_parent = this;
    OnChildAdded(child);
    return true;
}

bool UIWidget::RemoveChild(UIWidget* child) {
    if (!child || child->m_name.empty()) return false;
    if (!m_children.Remove(child->m_name)) return false;
    OnChildRemoved();
    return true;
}

// A root has no list to re-key and just takes the name. Otherwise, with siblings A, B, C, renaming
// B to X finds C as the following entry, removes B and inserts X before C, giving A, X, C.
// Renaming C finds nothing after it, so it is appended again.
bool UIWidget::RenameChild(const std::string& newName) {
    if (!m_parent) {
        m_name = newName;
        return true;
    }
    num::NamedList<UIWidget>& siblings = m_parent->m_children;
    UIWidget* existing = siblings.Find(newName);
    // A match on the widget itself is no clash, so renaming to the present name passes.
    if (existing && existing != this) return false;
    // The entry after this one, so the renamed entry goes back to the same place.
    UIWidget* following = nullptr;
    for (auto it = siblings.begin(); it != siblings.end(); ++it) {
        if (it->value != this) continue;
        if (++it != siblings.end()) following = it->value;
        break;
    }
    // Removal looks up the old key, so it must come before m_name changes.
    siblings.Remove(m_name);
    m_name = newName;
    if (following)
        siblings.InsertBefore(m_name, this, following->m_name);
    else
        siblings.Add(m_name, this);
    return true;
}

// A plain call replaces the list with the direct children. A recursive call appends, since
// clearing would wipe what the outer levels have collected; the caller therefore passes an empty
// list if it wants only this tree. Each child comes before its own descendants.
void UIWidget::GetChildren(std::vector<UIWidget*>& list, bool recursive) const {
    if (!recursive) list.clear();
    for (const auto& entry : m_children) {
        if (!entry.value) continue;
        list.push_back(entry.value);
        if (recursive) entry.value->GetChildren(list, true);
    }
}

UIWidget* UIWidget::FindChild(const std::string& name) {
    if (strcasecmp(m_name.c_str(), name.c_str()) == 0) return this;
    for (const auto& entry : m_children)
        if (entry.value)
            if (UIWidget* found = entry.value->FindChild(name)) return found;
    return nullptr;
}

// The formatted name is cut to 1023 bytes plus the terminator, so a longer one is searched for in
// its shortened form.
UIWidget* UIWidget::FindChildF(const char* format, ...) {
    char buffer[1024];
    va_list args;
    va_start(args, format);
    vsnprintf(buffer, sizeof(buffer), format, args);
    va_end(args);
    return FindChild(buffer);
}

// Tests only the first widget FindChild returns. If that has another kind the result is null, even
// when a later widget of the same name would fit.
UIWidget* UIWidget::FindOfKind(const std::string& name, int32_t kind) {
    UIWidget* found = FindChild(name);
    return found && found->m_kind == kind ? found : nullptr;
}

UIWidget* UIWidget::GetRoot() {
    UIWidget* widget = this;
    while (widget->m_parent) widget = widget->m_parent;
    return widget;
}

// ---- Tags ----

bool UIWidget::GetTag(const std::string& name, std::string* value) const {
    const WIDGET_TAG* tag = m_tags.Find(name);
    if (!tag) return false;
    if (value) *value = tag->value;
    return true;
}

// The unique_ptr keeps the tag until the set has accepted it, so a refused duplicate is freed on
// return. The name joins m_tagOrder only on success, which keeps the order list free of repeats.
bool UIWidget::AddTag(const std::string& name, const std::string& value) {
    auto tag = std::make_unique<WIDGET_TAG>(WIDGET_TAG{name, value});
    if (!m_tags.Add(name, tag.get())) return false;
    tag.release();
    m_tagOrder.push_back(name);
    return true;
}

// Looks at the children, not at this widget itself, and leaves earlier entries in the list. A null
// value matches any value of the tag.
void UIWidget::FindByTag(std::vector<UIWidget*>& list, const std::string& name, const char* value, bool recursive) {
    for (const auto& entry : m_children) {
        UIWidget* child = entry.value;
        if (!child) continue;
        std::string tagValue;
        if (child->GetTag(name, &tagValue) && (!value || strcasecmp(tagValue.c_str(), value) == 0))
            list.push_back(child);
        if (recursive) child->FindByTag(list, name, value, true);
    }
}

// ---- Misc ----

void UIWidget::SetUserData(void* data, UserDataFree freeFunction, bool owned) {
    if (m_userData && m_ownsUserData) {
        if (m_userDataFree)
            m_userDataFree(m_userData);
        else
            std::free(m_userData);
    }
    m_userData = data;
    m_userDataFree = freeFunction;
    m_ownsUserData = owned;
}

void UIWidget::SetShader(graphics::Shader* shader, bool owned) {
    // Setting the same shader again must not delete it; such a call only changes the ownership
    // flag. SetRenderEffect follows the same rule.
    if (m_ownsShader && m_shader != shader) delete m_shader;
    m_shader = shader;
    m_ownsShader = owned;
}

void UIWidget::SetRenderEffect(UIRenderEffect* effect, bool owned) {
    if (m_ownsRenderEffect && m_renderEffect != effect) delete m_renderEffect;
    m_renderEffect = effect;
    m_ownsRenderEffect = owned;
}

void UIWidget::SetSkinElement(const std::string& name) {
    m_skinName = name;
    m_skin = name.empty() ? nullptr : std::make_unique<UISkinElement>(name);
}

void UIWidget::SetColor(float r, float g, float b, float a) { SetColorARGB(ColorFromFloats(r, g, b, a)); }

void UIWidget::Show() {
    if (!m_visible) SetVisible(true);
}

void UIWidget::Hide() {
    if (m_visible) SetVisible(false);
}

bool UIWidget::HasStateImage(int32_t index) const {
    return index >= 0 && index < kStateCount && m_sprites[index].GetImage() != nullptr;
}

// Sprite 0 counts for every state because drawing falls back to it when the current state has no
// image.
bool UIWidget::HasVisual() const {
    return m_skin != nullptr || HasStateImage(GetStateIndex(m_mouseState)) || HasStateImage(0);
}

// An inactive widget cuts its whole subtree off from the input. The children's answers are dropped
// and the result is false in every case.
bool UIWidget::OnInput(int32_t value) {
    if (m_active)
        for (const auto& entry : m_children)
            if (entry.value) entry.value->OnInput(value);
    return false;
}

void UIWidget::RefreshMedia() {
    for (const auto& entry : m_children)
        if (entry.value) entry.value->RefreshMedia();
}

void UIWidget::RestartSprites(bool recursive) {
    for (UISprite& sprite : m_sprites)
        if (!sprite.GetName().empty()) sprite.Tick(0.0f);
    if (recursive)
        for (const auto& entry : m_children)
            if (entry.value) entry.value->RestartSprites(true);
}

void UIWidget::UnloadImages() {
    ReleaseRenderCache(false);
    for (UISprite& sprite : m_sprites) sprite.UnloadImage();
    for (const auto& entry : m_children)
        if (entry.value) entry.value->UnloadImages();
}

// Relies on the sprites still knowing their names after UnloadImages. Sprites without a name are
// skipped; binding happens only when a Graphics instance exists and is inside a scene.
void UIWidget::ReloadImages() {
    graphics::Graphics* graphics = graphics::Graphics::Instance();
    for (UISprite& sprite : m_sprites) {
        if (sprite.GetName().empty()) continue;
        sprite.SetImage(sprite.GetName());
        if (graphics && graphics->IsInScene()) sprite.BindTexture();
    }
    for (const auto& entry : m_children)
        if (entry.value) entry.value->ReloadImages();
}

void UIWidget::ReloadLocalizedImages() {
    for (UISprite& sprite : m_sprites)
        if (sprite.IsLocalized()) sprite.SetImage(sprite.GetName());
    for (const auto& entry : m_children)
        if (entry.value) entry.value->ReloadLocalizedImages();
    if (m_fitText) FitText(m_fitTextLine, 0.25f, -1.0f);
}

void UIWidget::CollectImageUse(ImageCensus& census, bool hidden) {
    // Hidden is inherited: a visible child of a hidden panel counts as hidden. If that child shows
    // the same image in two state sprites, the image's hidden count rises by 2 and its shown count
    // stays as it was.
    bool isHidden = hidden || !m_visible;
    for (const UISprite& sprite : m_sprites) {
        if (!sprite.GetImage()) continue;
        std::string name = sprite.GetImageName();
        ImageUse* use = census.Find(name);
        if (!use) {
            use = new ImageUse{name};
            census.Add(name, use);
        }
        ++(isHidden ? use->hidden : use->shown);
    }
    for (const auto& entry : m_children)
        if (entry.value) entry.value->CollectImageUse(census, isHidden);
}

// ---- Images ----

bool UIWidget::LoadStateSprite(int32_t index, const std::string& name, const math::Vec2& uv1, const math::Vec2& uv2,
                               bool additive, bool mask) {
    UISprite& sprite = m_sprites[index];
    if (name.empty()) {
        sprite.SetImage("");
        return false;
    }
    bool shown = sprite.SetImageUV(name, uv1, uv2, additive);
    if (shown && mask) sprite.BuildHitMask();
    SyncSpriteFlips();
    return shown;
}

bool UIWidget::SetSpriteImage(int32_t index, const std::string& name) {
    if (index < 0 || index >= kStateCount) return false;
    bool shown = LoadStateSprite(index, name, m_uv1, m_uv2, m_sprites[index].IsAdditive(), m_useMask);
    if (m_visible && shown) m_sprites[index].Tick(0.0f);
    m_stateFade = math::Counter();
    // With expand snapping the widget takes its size from the new image, then is laid out again
    // against the full 0 to 1 screen rectangle, without its children.
    if ((m_snapH == kSnapExpand || m_snapV == kSnapExpand) && shown) {
        math::Vec2 size = m_size;
        m_sprites[index].GetSize(size, 1.0f);
        SetSize(size);
        Layout({0.0f, 0.0f}, {1.0f, 1.0f}, false, {0.0f, 0.0f});
    }
    return shown;
}

bool UIWidget::SetStateImage(int32_t mouseState, const std::string& name) {
    // Any state other than 1 or 2 selects the off image, so 7 sets sprite 0.
    int32_t index = mouseState == 1 ? 1 : mouseState == 2 ? 2 : 0;
    return SetSpriteImage(index, name);
}

// Works once per widget. Images set later get their mask through SetSpriteImage, which passes
// m_useMask on to the loader.
void UIWidget::EnableMask() {
    if (m_maskBuilt) return;
    m_maskBuilt = true;
    m_useMask = true;
    for (int32_t i = 0; i < 3; ++i)
        if (m_sprites[i].GetImage() && !m_sprites[i].GetHitMask()) m_sprites[i].BuildHitMask();
    OnMaskEnabled();
}

void UIWidget::SyncSpriteFlips() {
    for (UISprite& sprite : m_sprites) sprite.SetMirrored(m_flipH, m_flipV);
}

// ---- Text ----

void UIWidget::SetText(const std::string& text) { SetText(util::Utf8ToWide(text)); }

void UIWidget::SetText(const std::u16string& text) {
    m_text.SetText(text);
    m_text.SetRect(m_pos, m_size);
    // The fit may shrink the text to a quarter; -1 stands for the stored font scale as the upper
    // limit.
    if (m_fitText) FitText(m_fitTextLine, 0.25f, -1.0f);
}

void UIWidget::SetTextRaw(const std::string& text) { SetTextRaw(util::Utf8ToWide(text)); }

// Unlike SetText, this neither updates the text rectangle nor refits the text.
void UIWidget::SetTextRaw(const std::u16string& text) {
    m_text.SetSource(text);
    m_text.Refresh();
}

// Accepts a null widget and does nothing, so the result of a failed lookup can be passed straight
// in. Output is cut to 1023 bytes.
void UIWidget::SetTextF(UIWidget* widget, const char* format, ...) {
    if (!widget) return;
    char buffer[1024];
    va_list args;
    va_start(args, format);
    vsnprintf(buffer, sizeof(buffer), format, args);
    va_end(args);
    widget->SetText(std::string(buffer));
}

void UIWidget::RefreshText() {
    m_text.Refresh();
    for (const auto& entry : m_children)
        if (entry.value) entry.value->RefreshText();
    if (m_fitText) FitText(m_fitTextLine, 0.25f, -1.0f);
}

void UIWidget::RefreshFont() {
    m_text.SetFont(m_text.GetFontName());
    for (const auto& entry : m_children)
        if (entry.value) entry.value->RefreshFont();
}

std::string UIWidget::GetText() const { return util::WideToUtf8(m_text.GetSource()); }
std::string UIWidget::GetDisplayText() const { return util::WideToUtf8(m_text.GetDisplayText()); }

void UIWidget::SetTextColor(float r, float g, float b, float a) { m_text.SetColor(ColorFromFloats(r, g, b, a)); }
void UIWidget::SetFontScale(float scale) { m_text.SetFontScale(scale); }
void UIWidget::SetHJust(const std::string& keyword) { m_text.SetHJust(UIText::ParseHJust(keyword)); }
void UIWidget::SetVJust(const std::string& keyword) { m_text.SetVJust(UIText::ParseVJust(keyword)); }
void UIWidget::SetEditable(bool on) { m_text.SetEditable(on); }

void UIWidget::SetRotation(float degrees) {
    math::WrapAngle(degrees);
    m_rotation = degrees;
}

// ---- Movers ----

namespace {
// Shared by every widget in the process, not a setting of one tree.
bool g_unloadWhenHidden = false;
}  // namespace

void UIWidget::SetUnloadWhenHidden(bool on) { g_unloadWhenHidden = on; }
bool UIWidget::GetUnloadWhenHidden() { return g_unloadWhenHidden; }

// Takes ownership of the mover. ClearMovers leaves m_movedByMovers set, so the widget still counts
// as placed by movers once the list is empty.
void UIWidget::AddMover(UIMover* mover) {
    if (!mover) return;
    m_movers.emplace_back(mover);
    m_movedByMovers = true;
}

// Stops the movers but leaves them in the list, so HasMovers stays true until they are removed.
void UIWidget::FinishMovers() {
    for (auto& mover : m_movers) mover->Stop();
}

void UIWidget::ClearMovers() { m_movers.clear(); }

bool UIWidget::IsInputBlockedByMover() const {
    for (const auto& mover : m_movers)
        if (mover->BlocksInput()) return true;
    return false;
}

// The returned pointer, here and in the adders below, is a borrowed one: the widget's list owns
// the mover, and ClearMovers or the widget's destruction ends its life.
UIMover* UIWidget::AddSetImage(float delay, const std::string& imageName) {
    auto* mover = new UISetImage(this, delay, imageName);
    AddMover(mover);
    return mover;
}

UIMover* UIWidget::AddXFade(float delay, float duration, float alphaFrom, float alphaTo) {
    auto* mover = new UIXFade(this, delay, duration, alphaFrom, alphaTo);
    AddMover(mover);
    return mover;
}

UIMover* UIWidget::AddMove(float delay, float duration, const math::Vec2& from, const math::Vec2& to) {
    auto* mover = new UIMove(this, delay, duration, from, to);
    AddMover(mover);
    return mover;
}

UIMover* UIWidget::AddHide() {
    auto* mover = new UIHide(this);
    AddMover(mover);
    return mover;
}

UIMover* UIWidget::AddPart(float delay, float duration, const std::string& particleFile) {
    auto* mover = new UIPart(this, delay, duration, particleFile);
    AddMover(mover);
    return mover;
}

}  // namespace ui
