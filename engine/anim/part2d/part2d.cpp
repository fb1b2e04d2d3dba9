/*
 * Runs a list of particle groups as one system: a Lua file is executed in a temporary state, its
 * tables become groups, and emission, simulation and drawing are passed on to them in list order.
 * The authored screen size is read before the groups, because loading a group may call FitHandle,
 * which takes that size from the system. Emit and SpawnAt leave out secondary groups, while
 * Update, Render and Reset reach them too. CopyFrom keeps the group order, so a group index means
 * the same in the copy.
 */
#include "engine/anim/part2d/part2d.h"

#include <cmath>
#include <cstdio>

#include "engine/anim/part2d/part2d_group.h"
#include "engine/core/log/logger.h"
#include "engine/core/math/screen_metrics.h"
#include "engine/core/script/scripthelper.h"
#include "engine/core/script/write_lua.h"
#include "engine/graphics/builders/pixel_helpers.h"

namespace part2d {

namespace {

int32_t ScreenWidthPixels() { return static_cast<int32_t>(math::GetScreenMetrics().width); }
int32_t ScreenHeightPixels() { return static_cast<int32_t>(math::GetScreenMetrics().height); }

// Fits one authored value into the band of the screen that has the authored aspect.
bool FitHandle(math::Vec2& value, HandleKind kind, void* user) {
    // LoadState passes the system as user. Only one of the two pointers below is set, so the x is
    // treated either as a place or as an extent; y is not handed over at all.
    const auto* system = static_cast<const Part2D*>(user);
    float* position = kind == HandleKind::kPosition ? &value.x : nullptr;
    float* width = kind == HandleKind::kWidth ? &value.x : nullptr;
    return graphics::FitToAspect(static_cast<uint32_t>(system->GetSourceWidth()),
                       static_cast<uint32_t>(system->GetSourceHeight()),
                       static_cast<uint32_t>(ScreenWidthPixels()),
                       static_cast<uint32_t>(ScreenHeightPixels()), position, width,
                       Part2D::kAspectThreshold);
}

}  // namespace

Part2D::Part2D() : m_sourceWidth(ScreenWidthPixels()), m_sourceHeight(ScreenHeightPixels()) {}

// Defined here, where Part2DGroup is complete: the header only declares it, and unique_ptr needs
// the full type to delete a group.
Part2D::~Part2D() = default;

bool Part2D::Load(const std::string& path) {
    script::StatePtr state(script::ScriptHelper::CreateState(false));
    if (!state || !script::ScriptHelper::DoFile(state.get(), path)) {
        LOG_ERROR << "\t Error loading Particle system object " << path;
        return false;
    }
    // The name is set only once the file has run; the cache later finds the system's record by it.
    // The result of LoadState is dropped, so a file without groups still counts as loaded.
    m_name = path;
    LoadState(state.get());
    return true;
}

void Part2D::ReadSourceSize(lua_State* state) {
    // Starting from the screen size makes a file without a System table, or with a side of zero or
    // less, load unadapted. It also keeps an authored height of 0 out of the division in
    // NeedsAspectFit.
    m_sourceWidth = ScreenWidthPixels();
    m_sourceHeight = ScreenHeightPixels();
    const script::LuaRef system = script::ScriptHelper::GetGlobalTable(state, "System");
    if (!system.IsTable()) return;
    const int32_t width = script::ScriptHelper::GetTableInt(system, "SrcWidth", m_sourceWidth);
    const int32_t height = script::ScriptHelper::GetTableInt(system, "SrcHeight", m_sourceHeight);
    if (width <= 0 || height <= 0) return;
    m_sourceWidth = width;
    m_sourceHeight = height;
}

bool Part2D::NeedsAspectFit() const {
    const int32_t width = ScreenWidthPixels();
    const int32_t height = ScreenHeightPixels();
    if (m_sourceWidth == width && m_sourceHeight == height) return false;
    // A 1024x768 file on a 1920x1080 screen compares 1.333 with 1.778: the gap of 0.444 exceeds
    // 0.05, so it is fitted. A 1366x768 file differs by less than 0.001 and is not.
    const float source = static_cast<float>(m_sourceWidth) / static_cast<float>(m_sourceHeight);
    const float screen = static_cast<float>(width) / static_cast<float>(height);
    return std::fabs(source - screen) > kAspectThreshold;
}

bool Part2D::LoadState(lua_State* state) {
    if (!state) return false;
    ReadSourceSize(state);
    const bool fit = NeedsAspectFit();
    const script::LuaRef list = script::ScriptHelper::GetGlobalTable(state, "Part2D");
    const int32_t count = script::ScriptHelper::GetLength(list);
    // Lua arrays start at 1. Entries that are not tables are skipped before a group is made for
    // them.
    for (int32_t i = 1; i <= count; ++i) {
        const script::LuaRef element = script::ScriptHelper::GetTableElement(list, i);
        if (!element.IsTable()) continue;
        Part2DGroup* group = CreateGroup();
        group->Load(element, fit ? FitHandle : nullptr, this);
    }
    return !m_groups.empty();
}

bool Part2D::Save(script::WriteLua& writer) {
    writer.BeginTable("Part2D");
    for (const auto& group : m_groups) group->Save(writer);
    writer.EndTable(false);
    // Loading has already fitted the group values to the current screen, so they are saved with
    // that size; under the old one the next load would fit them a second time.
    m_sourceWidth = ScreenWidthPixels();
    m_sourceHeight = ScreenHeightPixels();
    writer.BeginTable("System");
    writer.WriteInt("SrcWidth", m_sourceWidth);
    writer.WriteInt("SrcHeight", m_sourceHeight);
    writer.EndTable(false);
    return true;
}

bool Part2D::SaveToFile(const std::string& path) {
    m_name = path;
    script::WriteLua writer;
    if (!writer.Open(path)) return false;
    Save(writer);
    return writer.Close();
}

Part2DGroup* Part2D::CreateGroup() {
    char name[32];
    std::snprintf(name, sizeof(name), "GROUP_%i", GetGroupCount() + 1);
    auto group = std::make_unique<Part2DGroup>(this, name);
    group->m_lockRect = true;
    group->m_maxSpeed = {0.0f, 0.0f};
    group->SetCapacity(Part2DGroup::kDefaultCapacity);
    m_groups.push_back(std::move(group));
    if (GetGroupCount() > kMaxSensibleGroups) {
        LOG_ERROR << "You're creating a VERY VERY big particle system. Are you sure you know what "
                     "you're doing?";
    }
    // The list holds pointers, so the returned group keeps its address when the vector grows.
    return m_groups.back().get();
}

void Part2D::DeleteGroup(Part2DGroup* group) {
    for (auto it = m_groups.begin(); it != m_groups.end(); ++it) {
        if (it->get() != group) continue;
        // Later groups move down one index, so a PartDie that names its target by number may then
        // mean another group.
        m_groups.erase(it);
        return;
    }
}

Part2DGroup* Part2D::GetGroup(int32_t index) const {
    if (index < 0 || index >= GetGroupCount()) return nullptr;
    return m_groups[static_cast<size_t>(index)].get();
}

int32_t Part2D::IndexOfGroup(const Part2DGroup* group) const {
    for (size_t i = 0; i < m_groups.size(); ++i)
        if (m_groups[i].get() == group) return static_cast<int32_t>(i);
    return -1;
}

Part2D* Part2D::CopyFrom(const Part2D& prototype, Part2D* target) {
    if (!target) target = new Part2D();
    // Copying a system onto itself must stop here, since the clear below would destroy the groups
    // about to be read.
    if (target == &prototype) return target;
    target->m_groups.clear();
    target->m_name = prototype.m_name;
    for (const auto& source : prototype.m_groups) {
        auto group = std::make_unique<Part2DGroup>(target, source->GetName());
        group->CopyFrom(*source);
        target->m_groups.push_back(std::move(group));
    }
    return target;
}

bool Part2D::Emit(float dt, const math::Vec2& start, const math::Vec2& extent, bool all) {
    bool spawned = false;
    // Each primary group emits whatever the earlier ones returned; testing the flag first would
    // silence the groups after the first success.
    for (const auto& group : m_groups)
        if (!group->m_isSecondary && group->Emit(dt, start, extent, all)) spawned = true;
    return spawned;
}

void Part2D::SpawnAt(const math::Vec2& point) {
    for (const auto& group : m_groups)
        if (!group->m_isSecondary) group->Spawn(point);
}

bool Part2D::Update(float dt) {
    if (m_groups.empty()) return false;
    for (const auto& group : m_groups) group->Update(dt);
    return true;
}

void Part2D::Render(const math::Vec2& offset, float zoom) {
    for (const auto& group : m_groups) group->Render(offset, zoom, m_scale);
}

void Part2D::Reset() {
    for (const auto& group : m_groups) group->Reset();
}

void Part2D::Translate(const math::Vec2& delta) {
    for (const auto& group : m_groups) {
        Particle* particles = group->GetParticles();
        if (!particles) continue;
        // Live particles can sit in any slot, so the whole capacity is scanned and not just the
        // live count.
        for (int32_t i = 0; i < group->GetCapacity(); ++i)
            if (particles[i].alive) particles[i].position = particles[i].position + delta;
    }
}

bool Part2D::HasLiveParticles() const {
    for (const auto& group : m_groups)
        if (group->HasLiveParticles()) return true;
    return false;
}

int32_t Part2D::GetLiveCount() const {
    int32_t count = 0;
    for (const auto& group : m_groups) count += group->GetLiveCount();
    return count;
}

void Part2D::SetTint(const math::Vec4& tint) {
    m_tint = tint;
    for (const auto& group : m_groups) group->BuildColorRamp();
}

}  // namespace part2d
