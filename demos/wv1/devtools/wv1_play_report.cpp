#include "demos/wv1/devtools/wv1_play_report.h"

#include <algorithm>
#include <cctype>
#include <cmath>
#include <cstdio>
#include <sstream>

#include "engine/core/log/logger.h"
#include "demos/wv1/actors/wv1_cat_logic.h"
#include "engine/core/math/screen_metrics.h"
#include "engine/graphics/window/window_handler.h"
#include "wvh/data/presentation_tables.h"
#include "wvh/data/profile/wvh_profile.h"
#include "wvh/data/profile/wvh_save_data.h"
#include "wvh/data/service_tables.h"
#include "wvh/level/control/wvh_controller.h"
#include "wvh/level/customers/wvh_customer_group.h"
#include "wvh/level/modes/wvh_level_mode.h"
#include "wvh/level/wvh_level.h"
#include "wvh/objects/actor/wvh_actor.h"
#include "wvh/objects/prop/wvh_prop.h"
#include "wvh/ui/hints/wvh_autosize_window.h"
#include "wvh/ui/hints/wvh_tip_popup_ui.h"

namespace wv1 {

namespace {

constexpr const char* kGone = "GONE";

// The name with blanks and the line's separators turned to "_"; "-" for an empty name.
std::string Clean(const std::string& name) {
    if (name.empty()) return "-";
    std::string clean = name;
    for (char& c : clean) {
        if (c == ' ' || c == '=' || c == ';' || c == ':' || c == ',' || c == '+' || c == '>' || c == '\t' ||
            c == '\n' || c == '\r')
            c = '_';
    }
    return clean;
}

std::string Join(const std::vector<std::string>& names, const char* separator) {
    if (names.empty()) return "-";
    std::string joined;
    for (const std::string& name : names) joined += (joined.empty() ? "" : separator) + Clean(name);
    return joined;
}

// The centre of the prop's drawn box in screen units; its hit box where nothing is drawn.
math::Vec2 ScreenCentre(wvh::WVHProp& prop, const wvh::WVHLevel& level, math::Vec2& min, math::Vec2& max) {
    prop.GetRenderBounds(min, max);
    if (max.x > min.x && max.y > min.y) return (min + max) * 0.5f;
    min = (prop.GetPosition() + prop.GetHitMin() - level.GetCameraPos()) * level.GetZoom();
    max = (prop.GetPosition() + prop.GetHitMax() - level.GetCameraPos()) * level.GetZoom();
    return (min + max) * 0.5f;
}

// A visible actor (a customer, the heroine) stands over the screen point.
bool UnderActor(wvh::WVHLevel& level, const math::Vec2& levelPoint) {
    for (wvh::WVHObj* object : level.GetObjects())
        if (object && object->IsActor() && object->IsVisible() && object->HitTest(levelPoint)) return true;
    return false;
}

// How far around a reported point the prop must be hit and no actor be, in screen units: a
// click lands where the window maps it, a few pixels off after rounding, and a customer may
// have moved a little by the time it comes.
constexpr float kClearMargin = 8.0f;

// Where a click reaches the prop: the centre of its box unless an actor stands over it or
// next to it, else the first point of a 5 x 5 grid over the box, top row first, around which
// the prop is hit and no actor; failing that, the first such point that is clear itself
// (a crowded prop); the centre when none is.
math::Vec2 ClickPoint(wvh::WVHProp& prop, wvh::WVHLevel& level) {
    math::Vec2 min;
    math::Vec2 max;
    const math::Vec2 centre = ScreenCentre(prop, level, min, max);
    const auto clear = [&](const math::Vec2& screen, float margin) {
        static constexpr float kAround[][2] = {{0, 0}, {-1, 0}, {1, 0}, {0, -1}, {0, 1}};
        for (const auto& step : kAround) {
            const math::Vec2 at = level.ScreenToWorld(screen + math::Vec2(step[0], step[1]) * margin);
            if (!prop.HitTest(at) || UnderActor(level, at)) return false;
        }
        return true;
    };
    static constexpr float kSteps[] = {0.1f, 0.3f, 0.5f, 0.7f, 0.9f};
    for (const float margin : {kClearMargin, 0.0f}) {
        if (clear(centre, margin)) return centre;
        for (float down : kSteps) {
            for (float across : kSteps) {
                const math::Vec2 point(min.x + (max.x - min.x) * across, min.y + (max.y - min.y) * down);
                if (clear(point, margin)) return point;
            }
        }
    }
    return centre;
}

std::string Point(const math::Vec2& screen, const WindowMapping& window) {
    int32_t x = 0;
    int32_t y = 0;
    window.ToWindow(screen, x, y);
    return std::to_string(x) + "," + std::to_string(y);
}

std::string Inventory(const wvh::WVHController* controller) {
    std::vector<std::string> items;
    for (int32_t slot = 0; controller && slot < wvh::WVHControllerBase::kInventorySlots; ++slot)
        if (const wvh::WVHItemInfo* item = controller->GetInventoryItemInfo(slot)) items.push_back(item->NameText());
    return Join(items, "+");
}

std::string Props(wvh::WVHLevel& level, const WindowMapping& window) {
    std::string props;
    for (wvh::WVHObj* object : level.GetObjects()) {
        if (!object || !object->IsProp() || !object->IsVisible()) continue;
        auto& prop = static_cast<wvh::WVHProp&>(*object);
        props += (props.empty() ? "" : ";") + Clean(prop.GetDataName()) + ":" + Clean(prop.GetStateName().name) + ":" +
                 Point(ClickPoint(prop, level), window);
    }
    return props.empty() ? "-" : props;
}

// Each shop cat's mood and the seconds of patience it has left.
std::string Cats(wvh::WVHLevel& level) {
    static const names::HashedName kCat(WV1CatLogic::kKeyword);
    std::string cats;
    for (wvh::WVHObj* object : level.GetObjects()) {
        if (!object || !object->IsActor()) continue;
        const auto* cat = dynamic_cast<const WV1CatLogic*>(static_cast<wvh::WVHActor*>(object)->FindLogic(kCat));
        if (!cat) continue;
        char entry[48];
        std::snprintf(entry, sizeof(entry), "%s:%.1f", cat->IsHungry() ? "hungry" : "content",
                      static_cast<double>(std::max(cat->GetPatience().m_remaining, 0.0f)));
        cats += (cats.empty() ? "" : ";") + std::string(entry);
    }
    return cats.empty() ? "-" : cats;
}

// The open tip's OK label (its centre) and its window's frame, in window pixels.
std::string OpenTip(const wvh::WVHLevel& level, const WindowMapping& window) {
    const auto* tip = dynamic_cast<const wvh::WVHTipPopupUI*>(level.GetTipPopup());
    if (!tip || !tip->IsOpen()) return "-";
    return Point(tip->GetOkPos() + tip->GetOkSize() * 0.5f, window) + "," + Point(tip->GetWindow().GetFrameMin(), window) +
           "," + Point(tip->GetWindow().GetFrameMax(), window);
}

// The tips the current player has been shown, in the tips table's order.
std::string TipsSeen() {
    const wvh::WVHProfile* profile = wvh::WVHSaveData::Instance().GetCurrentProfile();
    std::vector<std::string> seen;
    wvh::WVHTutorialPopupData::Instance().ForEach([&](const wvh::WVHTutorialPopupInfo& tip) {
        if (profile && profile->IsTipShown(tip.name.hash)) seen.push_back(tip.name.name);
    });
    return Join(seen, "+");
}

}  // namespace

WindowMapping WindowMapping::Of(graphics::WindowHandler* handler) {
    WindowMapping mapping;
    const math::ScreenMetrics& screen = math::GetScreenMetrics();
    mapping.width = static_cast<int32_t>(screen.width);
    mapping.height = static_cast<int32_t>(screen.height);
    if (!handler || handler->GetWindowWidth() <= 0 || handler->GetWindowHeight() <= 0) return mapping;
    handler->GetLetterbox(mapping.left, mapping.top, mapping.right, mapping.bottom);
    mapping.width = handler->GetWindowWidth();
    mapping.height = handler->GetWindowHeight();
    // A fullscreen window covers the display, and the back buffer shows in the part of it
    // that keeps its aspect.
    const graphics::WindowState& state = handler->GetState();
    if (handler->IsFullscreen() && state.desktopWidth > 0 && state.desktopHeight > 0) {
        mapping.width = static_cast<int32_t>(state.desktopWidth);
        mapping.height = static_cast<int32_t>(state.desktopHeight);
    }
    float left = 0.0f, top = 0.0f, right = 1.0f, bottom = 1.0f;
    handler->GetShownArea(left, top, right, bottom);
    mapping.left = left + mapping.left * (right - left);
    mapping.right = left + mapping.right * (right - left);
    mapping.top = top + mapping.top * (bottom - top);
    mapping.bottom = top + mapping.bottom * (bottom - top);
    return mapping;
}

void WindowMapping::ToWindow(const math::Vec2& screen, int32_t& x, int32_t& y) const {
    x = static_cast<int32_t>(std::lround((left + screen.x * (right - left)) * static_cast<float>(width)));
    y = static_cast<int32_t>(std::lround((top + screen.y * (bottom - top)) * static_cast<float>(height)));
}

PlayReport::GroupRecord* PlayReport::Find(const void* group) {
    for (GroupRecord& record : m_groups)
        if (record.group == group && !record.gone) return &record;
    return nullptr;
}

void PlayReport::Follow(wvh::WVHLevel& level) {
    const wvh::WVHController* controller = wvh::WVHController::Of(&level);
    const std::vector<wvh::WVHCustomerGroup*> groups =
        controller ? controller->GetGroups() : std::vector<wvh::WVHCustomerGroup*>();
    for (GroupRecord& record : m_groups) {
        if (record.gone || std::find(groups.begin(), groups.end(), record.group) != groups.end()) continue;
        record.gone = true;
        record.states.push_back(kGone);
    }
    for (const wvh::WVHCustomerGroup* group : groups) {
        GroupRecord* record = Find(group);
        if (!record) {
            m_groups.push_back({group, m_nextId++, {}, false});
            record = &m_groups.back();
        }
        // States compare without case; the data may spell them either way.
        std::string state = Clean(group->GetGroupState().name);
        for (char& c : state) c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
        if (record->states.empty() || record->states.back() != state) record->states.push_back(state);
    }
}

std::string PlayReport::Describe(wvh::WVHLevel& level, const WindowMapping& window) {
    Follow(level);
    const wvh::WVHController* controller = wvh::WVHController::Of(&level);
    const wvh::WVHLevelMode* mode = level.GetCurrentMode();
    int32_t hour = 0;
    int32_t minute = 0;
    if (controller) controller->GetClockTime(hour, minute);
    const int32_t score = controller ? controller->GetScore() : 0;
    char clock[64];
    std::snprintf(clock, sizeof(clock), "clock=%.3f time=%02d:%02d",
                  controller ? static_cast<double>(controller->GetLevelClock().GetProgress()) : 0.0, hour, minute);

    std::ostringstream line;
    line << kPrefix << "mode=" << Clean(mode ? mode->GetName() : std::string()) << " " << clock << " score=" << score
         << " stars=" << level.CountStarsReached(score) << " inventory=" << Inventory(controller) << " groups=";
    std::string groups;
    for (const GroupRecord& record : m_groups) {
        std::string order = "-";
        std::string table = "-1,-1";
        if (!record.gone) {
            const auto* group = static_cast<const wvh::WVHCustomerGroup*>(record.group);
            order = Join(group->GetOrder(), "+");
            if (const wvh::WVHTableGroup* reserved = group->GetTable(); reserved && reserved->m_Table)
                table = Point(ClickPoint(*reserved->m_Table, level), window);
        }
        groups += (groups.empty() ? "" : ";") + std::to_string(record.id) + ":" + Join(record.states, ">") + ":" +
                  order + ":" + table;
    }
    line << (groups.empty() ? "-" : groups) << " props=" << Props(level, window) << " cats=" << Cats(level)
         << " tip=" << OpenTip(level, window) << " tipsseen=" << TipsSeen();
    // A group that left shows in this one line more.
    m_groups.erase(std::remove_if(m_groups.begin(), m_groups.end(), [](const GroupRecord& r) { return r.gone; }),
                   m_groups.end());
    return line.str();
}

void PlayReport::Tick(float dt, wvh::WVHLevel& level, const WindowMapping& window) {
    Follow(level);
    m_sinceLine += dt;
    if (m_sinceLine < kInterval) return;
    m_sinceLine -= kInterval;
    if (m_sinceLine >= kInterval) m_sinceLine = 0.0f;  // a long frame: no burst of lines after it
    LOG_COMMENT << Describe(level, window);
}

}  // namespace wv1
