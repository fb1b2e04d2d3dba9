/*
 * Implements the test actions and the level of actors that the action tests share. The fixture
 * registers one creator for each keyword and clears the journal before it adds its actors, so
 * entries written while an earlier test's actions were destroyed do not carry over. From then on
 * actions are created by keyword, and they append to that one journal.
 */
#include "tests/wvh/objects/actions/test_actions.h"

#include "wvh/objects/interfaces/wvh_level_base.h"

namespace actiontest {

std::vector<std::string>& Journal() {
    static std::vector<std::string> journal;
    return journal;
}

bool JournalAction::Init(const std::string& params, wvh::WVHProp* prop) {
    WVHAction::Init(params, prop);
    return !(m_Kind == Kind::Refuse && params == "no");
}

bool JournalAction::OnStart() {
    Journal().push_back("start:" + GetParamText());
    // Fail finishes here too, like Instant and Walk; Hold and an accepted Refuse stay current.
    if (m_Kind != Kind::Hold && m_Kind != Kind::Refuse) SetDone(true);
    return m_Kind != Kind::Fail;
}

void JournalAction::Resume() {
    WVHAction::Resume();
    Journal().push_back("resume:" + GetParamText());
}

template <JournalAction::Kind K>
std::unique_ptr<wvh::WVHAction> Make(wvh::WVHActor* owner) {
    return std::make_unique<JournalAction>(owner, K);
}

void RegisterTestActions() {
    wvh::WVHAction::Register("t_instant", &Make<JournalAction::Kind::Instant>);
    wvh::WVHAction::Register("t_fail", &Make<JournalAction::Kind::Fail>);
    wvh::WVHAction::Register("t_hold", &Make<JournalAction::Kind::Hold>);
    wvh::WVHAction::Register("t_refuse", &Make<JournalAction::Kind::Refuse>);
    wvh::WVHAction::Register("t_walk", &Make<JournalAction::Kind::Walk>);
}

ActorFixture::ActorFixture() {
    RegisterTestActions();
    Journal().clear();
    for (const char* name : {"hero", "x", "y"}) {
        auto ownedActor = std::make_unique<wvh::WVHActor>(&level);
        auto* actor = ownedActor.get();
        // Calls the base class's Init by its qualified name, because the actor's own Init looks up
        // a record and fails if there is none.
        actor->WVHObj::Init(name);
        level.AddObject(std::move(ownedActor));
    }
}

wvh::WVHActor& ActorFixture::Actor(const std::string& name) {
    return *level.FindActor(names::HashedName(name), false);
}

std::vector<std::string> ActorFixture::QueueNames(const wvh::WVHActor& actor) {
    std::vector<std::string> names;
    for (const auto& action : actor.GetActionQueue()) names.push_back(action->GetParamText());
    return names;
}

std::vector<std::string> ActorFixture::ChainNames(const wvh::WVHAction* first) {
    std::vector<std::string> names;
    for (; first; first = first->GetNextInSet()) names.push_back(first->GetParamText());
    return names;
}

}  // namespace actiontest
