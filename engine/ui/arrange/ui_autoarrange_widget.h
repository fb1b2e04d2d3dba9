#pragma once
// ui::UIAutoarrangeWidget: lines up its children along one axis and closes the gaps left by
// hidden children, so a row or column of buttons stays packed when some are hidden. The
// children keep their designed positions as the reference; the visible ones are placed
// again whenever a child is added, removed, shown or hidden. With every child hidden the
// widget hides itself, and shows itself again with the first child shown.
//
// The widget's group lives in the UIAutoArrange registry under GroupName, a name unique to
// the widget.

#include <string>

#include "engine/ui/arrange/ui_auto_arrange.h"
#include "engine/ui/widget/widget.h"

namespace ui {

class UIAutoarrangeWidget : public UIWidget {
public:
    UIAutoarrangeWidget(UIWidget* parent, const std::string& name);
    ~UIAutoarrangeWidget() override;

    // Registers the group afresh from the children's current positions and arranges it.
    void Rebuild();
    // Places the visible children and matches the widget's own visibility to theirs.
    void Arrange();

    int32_t GetAlignMethod() const { return m_alignMethod; }
    int32_t GetAlignType() const { return m_alignType; }
    const std::string& GetGroupName() const { return m_groupName; }
    // Null before the first rebuild.
    UIAutoArrange::ArrangeInfo* GetGroup() const;

    // UIWidget.
    bool Load(const script::LuaRef& table) override;
    bool SaveCustom(script::WriteLua& writer) override;
    void OnChildAdded(UIWidget* child) override;
    void OnChildRemoved() override;
    // After a new layout is stored the group is rebuilt on the next visibility change.
    void StoreLayout() override;
    void OnChildVisibilityChanged(UIWidget* child) override;
    UIWidget* Clone() override;

private:
    // The kind's own panel-file keys, read by Load, SaveCustom and Clone.
    static const std::vector<KindField<UIAutoarrangeWidget>>& KindFields();
    int32_t m_alignMethod = UIAutoArrange::kExpand;
    int32_t m_alignType = UIAutoArrange::kVert;
    std::string m_groupName;
    bool m_reRegister = false;
};

}  // namespace ui
