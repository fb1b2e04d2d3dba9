// The actor's mask shapes: objects of its figure marked with the type "mask". They never show
// in the figure's own drawing; a seated customer's group draws them alone into the stencil so
// that only the part of the figure inside them appears over the table.
#include "engine/anim/bones/vanim_data.h"
#include "wvh/objects/actor/wvh_actor.h"

namespace wvh {

namespace {

bool IsMaskObject(bones::VAnimInstance::ObjectData* object) {
    static const names::HashedName kMask("mask");
    return object && object->GetData() && object->GetData()->type.hash == kMask.hash;
}

}  // namespace

void WVHActor::ShowFigureMasks(bool masksOnly) {
    for (int32_t i = 0; i < m_Figure.GetObjectCount(); ++i) {
        bones::VAnimInstance::ObjectData* object = m_Figure.GetObject(i);
        if (object) object->SetVisible(IsMaskObject(object) == masksOnly);
    }
}

void WVHActor::RenderMasks(const math::Vec2& offset, float scale) {
    if (!m_Figure.GetAnimation()) return;
    ShowFigureMasks(true);
    m_Figure.SetScale({m_Info.scale, m_Info.scale});
    m_Figure.SetPosition(FigurePoint());
    m_Figure.Render(offset, scale);
    ShowFigureMasks(false);
}

}  // namespace wvh
