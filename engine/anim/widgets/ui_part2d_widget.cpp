/*
 * Owns a Part2D system and feeds it the widget's rectangle on each tick, while the base class
 * decides when DrawEffect runs. The file name passes through m_partFile: the field table fills it,
 * SetPartFile builds the system from it, and SaveCustom refreshes it from the system.
 */
#include "engine/anim/widgets/ui_part2d_widget.h"

#include "engine/anim/part2d/part2d.h"
#include "engine/core/log/logger.h"

namespace ui {

UIPart2DWidget::UIPart2DWidget(UIWidget* parent, const std::string& name) : UIOnTopEffect(parent, name) {
    m_kind = kKindPart2D;
}

// Defined here because unique_ptr needs the complete Part2D type to delete it.
UIPart2DWidget::~UIPart2DWidget() = default;

const KindFieldTable<UIPart2DWidget>& UIPart2DWidget::KindFields() {
    using M = UIPart2DWidget;
    // Written only while a system is loaded (SaveCustom); a clone starts without one.
    static const KindFieldTable<M> kFields = {
        {"Partsys", &M::m_partFile, "", FieldSave::kAlways, {}, FieldClone::kNotCopied},
        {"ForceOnTop", &M::m_forceOnTop, false, FieldSave::kAlways, {}, FieldClone::kNotCopied},
    };
    return kFields;
}

void UIPart2DWidget::SetPartFile(const std::string& name) {
    // Compared with the running system's name, since Load has already put the new name into
    // m_partFile.
    if (m_system && m_system->GetName() == name) {
        LOG_WARNING << "Trying to re-set the file. Reset instead?";
        return;
    }
    m_system.reset();
    m_partFile = name;
    if (name.empty()) return;
    m_system = std::make_unique<part2d::Part2D>();
    m_system->Load(name);  // logs its own failure; the system stays, without groups
}

bool UIPart2DWidget::Load(const script::LuaRef& table) {
    UIWidget::Load(table);
    LoadKindFields(*this, table, KindFields());
    const std::string file = m_partFile;
    SetPartFile(file);
    return true;
}

bool UIPart2DWidget::SaveCustom(script::WriteLua& writer) {
    UIWidget::SaveCustom(writer);
    if (!m_system) return true;
    m_partFile = m_system->GetName();
    SaveKindFields(*this, writer, KindFields());
    return true;
}

UIWidget* UIPart2DWidget::Clone() {
    auto* clone = new UIPart2DWidget(m_parent, NextCloneName());
    clone->m_host = m_host;
    clone->CopyFieldsFrom(*this);
    // The clone keeps no file name and m_forceOnTop false; it needs its own SetPartFile call.
    return clone;
}

bool UIPart2DWidget::Tick(float dt) {
    // The base's answer is ignored, so it cannot stop the particles.
    UIWidget::Tick(dt);
    if (m_system) {
        m_system->Emit(dt, m_pos, m_size, true);
        m_system->Update(dt);
    }
    return true;
}

void UIPart2DWidget::DrawEffect() {
    if (m_system) m_system->Render(m_renderOffset, m_renderScale);
}

}  // namespace ui
