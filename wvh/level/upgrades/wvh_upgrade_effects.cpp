// The effect expressions and the fields they reach: ParseEffectExpression, every
// ProcessEffect overload, and the field tables behind ApplyActorEffect, ApplyCustomerEffect
// and ApplyPropStateEffect.

#include <cerrno>
#include <cmath>
#include <cstdlib>
#include <limits>
#include <variant>

#include "engine/core/log/logger.h"
#include "wvh/data/object_tables.h"
#include "wvh/data/service_tables.h"
#include "wvh/level/customers/wvh_customer_group.h"
#include "wvh/level/upgrades/wvh_upgrade_system.h"
#include "wvh/objects/actor/wvh_actor.h"

namespace wvh {

namespace {

// ---- Numbers ---------------------------------------------------------------------------------

// The value text as atof reads it (0 when it is no number).
float ReadNumber(const std::string& text) { return static_cast<float>(std::atof(text.c_str())); }

// A scale factor must be a finite number and nothing else (blanks around it aside); a factor
// that divides must not be 0 either (1 / 0 is no float). Anything else would turn the field into garbage.
bool ReadFactor(const std::string& text, bool divides, float& factor) {
    const char* begin = text.c_str();
    char* end = nullptr;
    errno = 0;
    const double value = std::strtod(begin, &end);
    if (end == begin || errno == ERANGE) return false;
    while (*end == ' ' || *end == '\t') ++end;
    if (*end != '\0' || !std::isfinite(value)) return false;
    if (value > std::numeric_limits<float>::max() || value < -std::numeric_limits<float>::max()) return false;
    factor = static_cast<float>(value);
    // A factor so small that its inverse is no float divides like a 0.
    return !divides || (factor != 0.0f && std::isfinite(1.0f / factor));
}

// Toward zero, held inside the int range (a float beyond it has no int value).
int32_t TruncateToInt(double value) {
    if (std::isnan(value)) return 0;
    if (value >= static_cast<double>(std::numeric_limits<int32_t>::max())) return std::numeric_limits<int32_t>::max();
    if (value <= static_cast<double>(std::numeric_limits<int32_t>::min())) return std::numeric_limits<int32_t>::min();
    return static_cast<int32_t>(value);
}

bool IsScale(WVHUpgradeSystem::Operation operation) {
    return operation == WVHUpgradeSystem::Operation::kMultiply || operation == WVHUpgradeSystem::Operation::kDivide;
}

void LogBadFactor(const std::string& expression) {
    LOG_BADDATA << "Expression " << expression << " has no usable scale factor; the value is left unchanged.";
}

void LogUnsupported(const std::string& expression, const char* kind) {
    LOG_BADDATA << "Expression " << expression << " is unsupported for " << kind << " data.";
}

// Single texts and names only take a set (the whole expression); anything else is logged.
bool IsSet(const std::string& expression, bool invert, const char* kind) {
    if (WVHUpgradeSystem::ParseEffectExpression(expression, invert).operation == WVHUpgradeSystem::Operation::kSet)
        return true;
    LogUnsupported(expression, kind);
    return false;
}

// ---- Name lists ------------------------------------------------------------------------------

// Add appends unless an entry has the same name hash; subtract removes the first entry with
// it; set re-parses the whole expression. Shared by the keyed and the indexed lists.
template <typename List>
bool EditNamedList(List& field, const std::string& expression, bool invert) {
    const WVHUpgradeSystem::Expression parsed = WVHUpgradeSystem::ParseEffectExpression(expression, invert);
    typename List::value_type entry;
    switch (parsed.operation) {
        case WVHUpgradeSystem::Operation::kSet:
            field.Parse(parsed.value);
            return true;
        case WVHUpgradeSystem::Operation::kAdd:
            entry.Parse(parsed.value);
            for (const auto& held : field)
                if (held.name.hash == entry.name.hash) return true;
            field.push_back(entry);
            return true;
        case WVHUpgradeSystem::Operation::kSubtract:
            entry.Parse(parsed.value);
            for (auto it = field.begin(); it != field.end(); ++it) {
                if (it->name.hash == entry.name.hash) {
                    field.erase(it);
                    break;
                }
            }
            return true;
        default:
            return false;
    }
}

// ---- Field tables ------------------------------------------------------------------------------

// One editable field of a record copy: its key (AffectsWhat) and the member it names.
template <typename Info>
struct Field {
    const char* key;
    std::variant<float Info::*, int32_t Info::*, std::string Info::*, names::HashedName Info::*, names::HashedNameList Info::*,
                 names::KeyedNameList Info::*>
        member;
};

const Field<WVHActorInfo> kActorFields[] = {
    {"Groups", &WVHActorInfo::groups},
    {"WalkSpeed", &WVHActorInfo::walkSpeed},
    {"Logic", &WVHActorInfo::logic},
};

const Field<WVHCustomerGroupInfo> kCustomerFields[] = {
    {"Likes", &WVHCustomerGroupInfo::likes},
    {"Dislikes", &WVHCustomerGroupInfo::dislikes},
    {"LowPatienceThreshold", &WVHCustomerGroupInfo::lowPatienceThreshold},
    {"WaitCycle", &WVHCustomerGroupInfo::waitCycle},
    {"WorkCycle", &WVHCustomerGroupInfo::workCycle},
};

const Field<WVHPropStateInfo> kPropStateFields[] = {
    {"OnClick", &WVHPropStateInfo::onClick},
    {"OnEnterState", &WVHPropStateInfo::onEnterState},
    {"OnAnimationComplete", &WVHPropStateInfo::onAnimationComplete},
    {"OnActivate", &WVHPropStateInfo::onActivate},
    {"OnUse", &WVHPropStateInfo::onUse},
    {"Target", &WVHPropStateInfo::target},
    {"PropAnim", &WVHPropStateInfo::propAnim},
    {"ActivationTime", &WVHPropStateInfo::activationTime},
    {"WaitAnim", &WVHPropStateInfo::waitAnim},
    {"ActivationAnim", &WVHPropStateInfo::activationAnim},
    {"ServiceAnim", &WVHPropStateInfo::serviceAnim},
};

// Runs the effect's expression on the field its AffectsWhat names (case ignored); false when
// the table has no such field.
template <typename Info, size_t N>
bool EditField(WVHUpgradeSystem& system, const Field<Info> (&table)[N], const WVHUpgradeEffectInfo& effect,
               Info& record, bool invert) {
    for (const Field<Info>& field : table) {
        if (names::HashedNameKey(field.key) != effect.affectsWhat.hash) continue;
        std::visit([&](auto member) { system.ProcessEffect(record.*member, effect.affectsHow, invert); }, field.member);
        return true;
    }
    return false;
}

}  // namespace

// ---- Expressions ---------------------------------------------------------------------------------

WVHUpgradeSystem::Expression WVHUpgradeSystem::ParseEffectExpression(const std::string& text, bool invert) {
    // The prefixes are exact: "Add 5" is no addition but a value to set.
    if (text.rfind("add ", 0) == 0) return Expression{invert ? Operation::kSubtract : Operation::kAdd, text.substr(4)};
    if (text.rfind("sub ", 0) == 0) return Expression{invert ? Operation::kAdd : Operation::kSubtract, text.substr(4)};
    if (text.rfind("scale ", 0) == 0)
        return Expression{invert ? Operation::kDivide : Operation::kMultiply, text.substr(6)};
    return Expression{Operation::kSet, text};
}

void WVHUpgradeSystem::ProcessEffect(float& field, const std::string& expression, bool invert) {
    const Expression parsed = ParseEffectExpression(expression, invert);
    float factor = 0.0f;
    if (IsScale(parsed.operation) && !ReadFactor(parsed.value, parsed.operation == Operation::kDivide, factor)) {
        LogBadFactor(expression);
        return;
    }
    switch (parsed.operation) {
        case Operation::kAdd:
            field += ReadNumber(parsed.value);
            break;
        case Operation::kSubtract:
            field -= ReadNumber(parsed.value);
            break;
        case Operation::kMultiply:
            field *= factor;
            break;
        case Operation::kDivide:
            field *= 1.0f / factor;
            break;
        case Operation::kSet:
            field = ReadNumber(parsed.value);
            break;
    }
}

void WVHUpgradeSystem::ProcessEffect(int32_t& field, const std::string& expression, bool invert) {
    const Expression parsed = ParseEffectExpression(expression, invert);
    float factor = 0.0f;
    if (IsScale(parsed.operation) && !ReadFactor(parsed.value, parsed.operation == Operation::kDivide, factor)) {
        LogBadFactor(expression);
        return;
    }
    // Sums are taken in double so that no int overflows on the way.
    const double value = field;
    switch (parsed.operation) {
        case Operation::kAdd:
            field = TruncateToInt(value + TruncateToInt(ReadNumber(parsed.value)));
            break;
        case Operation::kSubtract:
            field = TruncateToInt(value - TruncateToInt(ReadNumber(parsed.value)));
            break;
        case Operation::kMultiply:
            field = TruncateToInt(factor * static_cast<float>(field));
            break;
        case Operation::kDivide:
            field = TruncateToInt((1.0f / factor) * static_cast<float>(field));
            break;
        case Operation::kSet:
            field = std::atoi(parsed.value.c_str());
            break;
    }
}

void WVHUpgradeSystem::ProcessEffect(std::string& field, const std::string& expression, bool invert) {
    if (IsSet(expression, invert, "string")) field = expression;
}

void WVHUpgradeSystem::ProcessEffect(names::HashedName& field, const std::string& expression, bool invert) {
    if (IsSet(expression, invert, "string")) field = expression;
}

void WVHUpgradeSystem::ProcessEffect(names::KeyedName& field, const std::string& expression, bool invert) {
    if (IsSet(expression, invert, "string[x]")) field.Parse(expression);
}

void WVHUpgradeSystem::ProcessEffect(names::HashedNameList& field, const std::string& expression, bool invert) {
    const Expression parsed = ParseEffectExpression(expression, invert);
    const names::HashedName name(parsed.value);
    switch (parsed.operation) {
        case Operation::kSet:
            field.Parse(parsed.value);
            break;
        case Operation::kAdd:
            if (!name.IsEmpty() && !field.Contains(name)) field.push_back(name);  // no empty entries
            break;
        case Operation::kSubtract:
            for (auto it = field.begin(); it != field.end(); ++it) {
                if (it->hash == name.hash) {
                    field.erase(it);
                    break;
                }
            }
            break;
        default:
            LogUnsupported(expression, "string list");
            break;
    }
}

void WVHUpgradeSystem::ProcessEffect(names::KeyedNameList& field, const std::string& expression, bool invert) {
    if (!EditNamedList(field, expression, invert)) LogUnsupported(expression, "string[x] list");
}

void WVHUpgradeSystem::ProcessEffect(names::IndexedNameList& field, const std::string& expression, bool invert) {
    if (!EditNamedList(field, expression, invert)) LogUnsupported(expression, "string[i] list");
}

// ---- Effects on one target -----------------------------------------------------------------------

void WVHUpgradeSystem::ApplyActorEffect(const WVHUpgradeEffectInfo* effect, WVHActor* actor, bool invert) {
    if (!effect || !actor) return;
    if (EditField(*this, kActorFields, *effect, actor->GetMutableInfo(), invert)) return;
    // Undoing an effect that never applied has nothing to report.
    if (!invert) LOG_BADDATA << "Actor 'what' effect: " << effect->affectsWhat.name << " is not supported or invalid.";
}

void WVHUpgradeSystem::ApplyActorEffect(const std::string& effect, WVHActor* actor) {
    ApplyActorEffect(WVHUpgradeEffectData::Instance().FindByName(effect), actor, false);
}

void WVHUpgradeSystem::RevertActorEffect(const std::string& effect, WVHActor* actor) {
    ApplyActorEffect(WVHUpgradeEffectData::Instance().FindByName(effect), actor, true);
}

void WVHUpgradeSystem::ApplyCustomerEffect(const WVHUpgradeEffectInfo* effect, WVHCustomerGroup* group) {
    if (!effect || !group) return;
    if (EditField(*this, kCustomerFields, *effect, group->GetInfo(), false)) return;
    LOG_BADDATA << "Customer 'what' effect: " << effect->affectsWhat.name << " is not supported or invalid.";
}

void WVHUpgradeSystem::ApplyPropStateEffect(const WVHUpgradeEffectInfo* effect, WVHPropStateInfo& state) {
    if (!effect) return;
    if (EditField(*this, kPropStateFields, *effect, state, false)) return;
    LOG_BADDATA << "PropState 'what' effect: " << effect->affectsWhat.name << " is not supported or invalid.";
}

}  // namespace wvh
