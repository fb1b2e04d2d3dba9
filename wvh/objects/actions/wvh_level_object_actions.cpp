/*
 * Makes and removes level objects for an actor's set, with an optional fade driven by a countdown.
 * OnStart parses the parameters, does the work and marks the action done unless a fade was asked
 * for; Tick then moves the alpha from frame to frame and finishes the action. Creation starts
 * transparent and relies on OnEnd to leave the object opaque, while a fading deletion postpones
 * its removal requests until the fade is over. Both reach fading objects through handles, which
 * are tested for null on each use.
 */
#include "wvh/objects/actions/wvh_level_object_actions.h"

#include <cstdlib>
#include <memory>
#include <utility>

#include "engine/core/log/logger.h"
#include "engine/core/math/colour.h"
#include "engine/core/math/screen_metrics.h"
#include "engine/core/names/hashed_lists.h"
#include "wvh/objects/actions/wvh_placement_actions.h"
#include "wvh/objects/interfaces/wvh_level_base.h"
#include "wvh/objects/actor/wvh_actor.h"

namespace wvh {

namespace {

constexpr uint32_t kOpaqueWhite = 0xFFFFFFFFu;

uint32_t WhiteWithAlpha(float alpha) { return ColorFromFloats(1.0f, 1.0f, 1.0f, alpha); }

// The index must lie inside the list, so callers check the size first; text that is no number
// reads as 0.
int32_t ItemInt(const names::HashedNameList& items, size_t index) { return std::atoi(items[index].name.c_str()); }

WVHActionParam IntegerParam(const char* label) { return MakeActionParam(label, "integer", false); }

// The type and name descriptors both actions begin with.
void DescribeTypeAndName(std::vector<WVHActionParam>& params) {
    // Clearing comes first, so callers must append their own descriptors after this call.
    params.clear();
    WVHActionParam type = MakeActionParam("Object type", "string", false);
    type.defaultText = "prop";
    params.push_back(type);
    params.push_back(MakeActionParam("Object name", "string", false));
}

}  // namespace

// ---- create -------------------------------------------------------------------------------

void WVHCreateObject::DescribeParams() {
    DescribeTypeAndName(m_Params);
    m_Params.push_back(IntegerParam("Object X"));
    m_Params.push_back(IntegerParam("Object Y"));
    m_Params.push_back(IntegerParam("Object YOffset"));
}

bool WVHCreateObject::OnStart() {
    m_Fade = false;
    m_Created.Reset();
    // Done is set before the checks, so each early return below leaves a finished action; only a
    // successful start with a fade takes it back.
    SetDone(true);
    names::HashedNameList items;
    items.Parse(GetParamText());
    if (items.size() != 2 && items.size() != 5 && items.size() != 6) {
        LOG_BADDATA << "create[] requires at least 2 parameters: Type, Name, X, Y, YOffset, [Fade?]";
        return true;
    }
    WVHActor* owner = GetOwner();
    int32_t x = owner->GetTileX();
    int32_t y = owner->GetTileY();
    // The owner's offset is already in level units; a written one is in design units.
    float yOffset = owner->GetYOffset();
    if (items.size() >= 5) {
        x = ItemInt(items, 2);
        y = ItemInt(items, 3);
        // An offset of 10 on a 1536-high screen becomes 10 * 768 / 1536 = 5 level units.
        yOffset = static_cast<float>(std::atof(items[4].name.c_str())) * WVHObj::kDesignHeight /
                  math::GetScreenMetrics().height;
    }
    if (items.size() == 6 && ItemInt(items, 5) == 1) {
        m_Fade = true;
        m_Countdown.Start(kFadeSeconds);
    }
    WVHLevelBase* level = owner->GetLevel();
    // Without a level nothing is made: the object would have nowhere to live.
    std::unique_ptr<WVHObj> made = WVHObj::CreateFromName(items[0].name, level, items[1].name);
    if (!made) return true;
    made->SetYOffset(yOffset);
    made->SetTilePosition(x, y);
    WVHObj* object = made.get();
    // Ownership passes to the level here; the raw pointer was taken before the move because the
    // handle and the colour still need it.
    level->AddObject(std::move(made));
    m_Created = object;
    object->SetColor(WhiteWithAlpha(0.0f));
    SetDone(!m_Fade);
    return true;
}

void WVHCreateObject::Tick(float dt) {
    if (!m_Fade || IsDone()) return;
    WVHObj* object = m_Created.Get();
    if (!object) {
        SetDone(true);  // the level deleted it meanwhile: nothing left to fade in
        return;
    }
    m_Countdown.Advance(dt);
    if (m_Countdown.m_remaining < 0.0f) {
        object->SetColor(kOpaqueWhite);
        SetDone(true);
        return;
    }
    object->SetColor(WhiteWithAlpha(m_Countdown.GetProgress()));
}

void WVHCreateObject::OnEnd() {
    // Covers the case without a fade, where the object is still fully transparent, and a fade that
    // was cut short.
    if (WVHObj* object = m_Created.Get()) object->SetColor(kOpaqueWhite);
}

// ---- delete -------------------------------------------------------------------------------

void WVHDeleteObject::DescribeParams() { DescribeTypeAndName(m_Params); }

bool WVHDeleteObject::OnStart() {
    m_Fade = false;
    m_Fading.clear();
    SetDone(true);
    names::HashedNameList items;
    items.Parse(GetParamText());
    if (items.size() < 2) {
        LOG_BADDATA << "remove[] requires 2 parameters: Type, Name";
        return true;
    }
    if (items.size() == 3 && ItemInt(items, 2) == 1) {
        m_Fade = true;
        m_Countdown.Start(kFadeSeconds);
    }
    WVHLevelBase* level = GetOwner()->GetLevel();
    std::vector<WVHObj*> named;
    if (level) level->FindObjectsByName(items[1].name, named);
    for (WVHObj* object : named) {
        // The lookup goes by name alone, so objects of another type with the same name are passed
        // over here.
        if (object->GetTypeName().hash != items[0].hash) continue;
        if (m_Fade) {
            m_Fading.emplace_back(object);
        } else {
            object->RequestRemove();
        }
    }
    // With a fade and no match the list is empty, yet the action still runs out its countdown
    // before it is done.
    SetDone(!m_Fade);
    return true;
}

void WVHDeleteObject::Tick(float dt) {
    if (!m_Fade || IsDone()) return;
    m_Countdown.Advance(dt);
    const bool over = m_Countdown.m_remaining < 0.0f;
    // Progress 0.25 gives alpha 0.75, the reverse of the fade-in.
    const uint32_t colour = WhiteWithAlpha(1.0f - m_Countdown.GetProgress());
    for (const WVHObjRef& ref : m_Fading) {
        WVHObj* object = ref.Get();
        if (!object) continue;  // the level deleted it already
        if (over) {
            object->RequestRemove();
        } else {
            object->SetColor(colour);
        }
    }
    if (over) {
        m_Fading.clear();
        SetDone(true);
    }
}

}  // namespace wvh
