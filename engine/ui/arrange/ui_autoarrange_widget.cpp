/*
 * Keeps a named group in the UIAutoArrange registry in step with the widget's children. Loading,
 * and adding or removing a child, run Rebuild, which replaces the group and takes the children's
 * present positions as the reference; a visibility change runs Arrange, which places them again
 * from the stored figures. StoreLayout sets m_reRegister, which makes the next Arrange rebuild
 * instead.
 */
#include "engine/ui/arrange/ui_autoarrange_widget.h"

#include "engine/core/script/scripthelper.h"
#include "engine/core/script/write_lua.h"
#include "engine/ui/widget/kind_fields.h"

namespace ui {

using namespace script::ScriptHelper;

namespace {

// Numbers the groups of new widgets, process-wide.
int32_t s_groupCounter = 0;

}  // namespace

UIAutoarrangeWidget::UIAutoarrangeWidget(UIWidget* parent, const std::string& name)
    : UIWidget(parent, name), m_groupName(std::to_string(s_groupCounter++)) {
    m_kind = kKindAutoArrange;
}

// The group holds pointers to this widget's children: it goes with them.
UIAutoarrangeWidget::~UIAutoarrangeWidget() { UIAutoArrange::RemoveGroup(m_groupName); }

UIAutoArrange::ArrangeInfo* UIAutoarrangeWidget::GetGroup() const {
    // Looked up by name on each call, because a rebuild deletes the old group and a kept pointer
    // would dangle.
    return UIAutoArrange::GetRegistry().Find(m_groupName);
}

const KindFieldTable<UIAutoarrangeWidget>& UIAutoarrangeWidget::KindFields() {
    using A = UIAutoarrangeWidget;
    using F = KindField<A>;
    // Unknown keywords read as expand and vert.
    static const KindFieldTable<A> kFields = {
        {"AlignMethod", F::Keyword{&A::m_alignMethod, UIAutoArrange::kMethodNames, 4}, int32_t{UIAutoArrange::kExpand}},
        {"AlignType", F::Keyword{&A::m_alignType, UIAutoArrange::kTypeNames, 2}, int32_t{UIAutoArrange::kVert}},
    };
    return kFields;
}

bool UIAutoarrangeWidget::Load(const script::LuaRef& table) {
    if (!UIWidget::Load(table)) return false;
    LoadKindFields(*this, table, KindFields());
    // Comes after the fields, since the group is registered with the method and type just read.
    Rebuild();
    return true;
}

bool UIAutoarrangeWidget::SaveCustom(script::WriteLua& writer) {
    UIWidget::SaveCustom(writer);
    SaveKindFields(*this, writer, KindFields());
    return true;
}

void UIAutoarrangeWidget::Rebuild() {
    if (m_reRegister) {
        m_reRegister = false;
        UIAutoArrange::RemoveGroup(m_groupName);
    }
    UIAutoArrange::ArrangeInfo* group = UIAutoArrange::RegisterGroup(m_groupName, m_alignMethod, m_alignType);
    for (const auto& entry : m_children)
        if (entry.value) UIAutoArrange::AddItem(*group, entry.value);
    // The empty group stays registered; arranging it later does nothing.
    if (group->Items.empty()) return;
    UIAutoArrange::Prepare(*group);
    UIAutoArrange::Arrange(*group);
}

void UIAutoarrangeWidget::Arrange() {
    bool anyVisible = false;
    for (const auto& entry : m_children)
        if (entry.value && entry.value->IsVisible()) anyVisible = true;
    if (m_reRegister) {
        Rebuild();
    } else if (UIAutoArrange::ArrangeInfo* group = GetGroup()) {
        UIAutoArrange::Arrange(*group);
    }
    // Rebuild leaves the widget's own visibility alone; it is matched to the children here. With
    // no children at all the widget hides.
    SetVisible(anyVisible);
}

void UIAutoarrangeWidget::OnChildAdded(UIWidget*) { Rebuild(); }

void UIAutoarrangeWidget::OnChildRemoved() { Rebuild(); }

void UIAutoarrangeWidget::StoreLayout() {
    UIWidget::StoreLayout();
    // The group keeps its old reference positions until the next Arrange or Rebuild reads the
    // children again.
    m_reRegister = true;
}

void UIAutoarrangeWidget::OnChildVisibilityChanged(UIWidget*) { Arrange(); }

UIWidget* UIAutoarrangeWidget::Clone() {
    auto* clone = new UIAutoarrangeWidget(m_parent, NextCloneName());
    clone->m_host = m_host;
    clone->CopyFieldsFrom(*this);
    CopyKindFields(*clone, *this, KindFields());
    // A clone arranges its own children under a name of its own.
    clone->m_groupName = clone->GetName();
    return clone;
}

}  // namespace ui
