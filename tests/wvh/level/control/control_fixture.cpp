/*
 * Implements the scripted groups, the factory and the fixture behind the controller tests. The
 * factory hands each new group the fixture's GroupScript; the group takes its behaviour from it
 * and writes the calls it gets back into it, so a test sets the script before a spawn and reads
 * the journal after. SetUp moves into a temporary folder and installs the factory before it makes
 * the level, and TearDown undoes this with the level going first.
 */
#include "tests/wvh/level/control/control_fixture.h"

#include <unistd.h>

#include "wvh/data/service_tables.h"

namespace controltest {

namespace {

// std::to_string writes six decimals, so 0.5 becomes "0.500000"; the journal texts the tests
// expect depend on that.
std::string Point(const char* what, const math::Vec2& camera, float zoom) {
    return std::string(what) + " " + std::to_string(camera.x) + "," + std::to_string(camera.y) + " " +
           std::to_string(zoom);
}

}  // namespace

// The counter rises before it is used, so the first group is g1. Groups whose Init fails use up a
// number too.
TestGroup::TestGroup(wvh::WVHLevel* level, GroupScript* script)
    : WVHCustomerGroup(level), m_Script(script), m_id("g" + std::to_string(++script->made)) {}

// The members are not the group's to touch: they go before the framework's part ends.
TestGroup::~TestGroup() {
    Note("deleted");
    m_Members.clear();
}

bool TestGroup::Init(const std::string& typeName, const names::HashedName& serviceProp) {
    m_Script->inits.push_back(typeName + "/" + serviceProp.name);
    // The attempt is already recorded in inits by now, so refused tries can be counted. A refusal
    // leaves the type name, service prop and members unset.
    if (!m_Script->initSucceeds) {
        m_LackedRoom = m_Script->lacksRoom;
        return false;
    }
    m_TypeName = typeName;
    m_ServicePropName = serviceProp;
    for (int32_t i = 0; i < m_Script->members; ++i) {
        wvh::WVHActor* actor = nullptr;
        // Actors are used up from the front, so a later group never gets the same one. With two
        // members and one actor left, the second member holds null.
        if (!m_Script->nextActors.empty()) {
            actor = m_Script->nextActors.front();
            m_Script->nextActors.erase(m_Script->nextActors.begin());
        }
        m_Members.push_back(Member{actor, names::HashedName(), nullptr});
    }
    return true;
}

void TestGroup::Tick(float dt) {
    Note("Tick " + std::to_string(dt));
    if (emptyOnTick) m_Members.clear();
}

const names::HashedName& TestGroup::UpdateGroupState() {
    Note("UpdateGroupState");
    return m_Script->state;
}

void TestGroup::RenderBubble(const math::Vec2& camera, float zoom) { Note(Point("RenderBubble", camera, zoom)); }

void TestGroup::RenderDebug(const math::Vec2& camera, float zoom) { Note(Point("RenderDebug", camera, zoom)); }

wvh::Made<wvh::WVHControllerBase> ControlConfig::CreateController(wvh::WVHLevelBase* level) {
    // A level of another kind makes the cast null, and no controller is made for it.
    auto* running = dynamic_cast<wvh::WVHLevel*>(level);
    return running ? std::make_unique<ExposedController>(running) : nullptr;
}

wvh::Made<wvh::WVHCustomerGroupBase> ControlConfig::CreateCustomerGroup(wvh::WVHLevelBase* level) {
    return std::make_unique<TestGroup>(dynamic_cast<wvh::WVHLevel*>(level), m_Script);
}

void ControlTest::SetUp() {
    char previous[4096] = {};
    ASSERT_NE(getcwd(previous, sizeof(previous)), nullptr);
    m_previousDir = previous;
    ASSERT_EQ(chdir(m_dir.Path().c_str()), 0);
    // Installed before the level exists, so the controller made for it comes from this factory.
    wvh::WVHConfig::SetInstance(&m_config);
    LoadCustomers("");
    m_Stage.name = names::HashedName("s1");
    m_Level = std::make_unique<ControlLevel>();
    m_Level->UseStage(&m_Stage);
    m_Level->UseStageName("s1");
}

void ControlTest::TearDown() {
    // The level goes while the factory is still installed and the script still exists, because
    // groups deleted with it write to the journal.
    m_Level.reset();
    wvh::WVHConfig::SetInstance(nullptr);
    // The working folder belongs to the whole process, so it is restored before m_dir is destroyed
    // along with the fixture.
    ASSERT_EQ(chdir(m_previousDir.c_str()), 0);
}

void ControlTest::LoadCustomers(const std::string& entries) {
    m_dir.Write(wvh::WVHCustomerGroupData::kFileName, "Customers = {\n" + entries + "\n}\n");
    wvh::WVHCustomerGroupData::Instance().Load();
}

ExposedController& ControlTest::Controller() {
    auto* controller = dynamic_cast<ExposedController*>(m_Level->GetController());
    EXPECT_NE(controller, nullptr);
    return *controller;
}

std::vector<TestGroup*> ControlTest::Groups() {
    std::vector<TestGroup*> groups;
    // A group of another class becomes a null entry, which GroupIds shows as "?".
    for (wvh::WVHCustomerGroup* group : Controller().GetGroups()) groups.push_back(dynamic_cast<TestGroup*>(group));
    return groups;
}

std::string ControlTest::GroupIds() {
    std::string ids;
    for (TestGroup* group : Groups()) ids += (ids.empty() ? "" : ", ") + (group ? group->Id() : std::string("?"));
    return ids;
}

}  // namespace controltest
