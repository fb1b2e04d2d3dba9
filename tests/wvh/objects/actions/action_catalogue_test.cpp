// The framework's keyword catalogue: every keyword the registry holds before the game adds
// its own, and the action class it makes, whatever the keyword's capitals.
#include <cxxabi.h>
#include <gtest/gtest.h>

#include <cctype>
#include <cstdlib>
#include <memory>
#include <string>
#include <typeinfo>

#include "tests/wvh/objects/actions/test_actions.h"
#include "wvh/objects/actions/wvh_action.h"
#include "wvh/objects/actions/wvh_action_factory.h"

namespace {

// The class name of the object, without its namespace.
std::string ClassName(const wvh::WVHAction& action) {
    // Typeid on a reference to a polymorphic class gives the type of the object itself, not
    // WVHAction, which is what lets the test tell the created classes apart.
    int status = 0;
    // With no buffer passed in, the function allocates the result with malloc, and the caller has
    // to free it. Status is 0 on success.
    char* demangled = abi::__cxa_demangle(typeid(action).name(), nullptr, nullptr, &status);
    // If demangling fails, the raw type name is used, so a mismatch still prints something to go
    // by.
    std::string name = status == 0 && demangled ? demangled : typeid(action).name();
    // The string above already holds its own copy, and free accepts null after a failed
    // demangling.
    std::free(demangled);
    // For "wvh::WVHGlow" the last "::" is at 3, so the text from 5 on, "WVHGlow", is returned. A
    // name without "::" comes back whole.
    const size_t colons = name.rfind("::");
    return colons == std::string::npos ? name : name.substr(colons + 2);
}

std::string Upper(std::string text) {
    // The cast to unsigned char is needed because toupper is undefined for negative values other
    // than EOF, which a signed char can hold. Underscores and tildes pass unchanged: "go_wp"
    // becomes "GO_WP".
    for (char& c : text) c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
    return text;
}

// One expected pair. The class name is written without its namespace, as ClassName returns it.
// Several keywords may share a class, as go_wp and go_exit do, so a class name does not identify
// an entry.
struct CatalogueEntry {
    const char* keyword;
    const char* className;
};

// In registration order.
constexpr CatalogueEntry kCatalogue[] = {
    {"~~endcsline", "WVHActionEndCSLine"},
    {"if_then", "WVHIfThen"},
    {"if_then_else", "WVHIfThenElse"},
    {"go_wp", "WVHGotoWP"},
    {"go_pos", "WVHGoPos"},
    {"go_rel_pos", "WVHGoRelPos"},
    {"go_exit", "WVHGotoWP"},
    {"go_here", "WVHGotoHere"},
    {"go_cashier", "WVHGotoCashier"},
    {"go_prop", "WVHGotoProp"},
    {"go_spawn", "WVHGoSpawn"},
    {"go_actor", "WVHGotoActor"},
    {"spawn_wp", "WVHSetPositionWP"},
    {"spawn_exit", "WVHSetPositionExit"},
    {"remove_actor", "WVHRemoveActor"},
    {"hide_actor", "WVHSetVisibleActor"},
    {"show_actor", "WVHSetVisibleActor"},
    {"force_show_gamescreen_ui", "WVHShowGamescreenUI"},
    {"glow", "WVHGlow"},
    {"set_attention", "WVHSetAttention"},
    {"activate_obj", "WVHActivateObj"},
    {"give_item", "WVHGiveItem"},
    {"drop_item", "WVHDropItem"},
    {"verify_item", "WVHVerifyItem"},
    {"set_state", "WVHSetActorState"},
    {"copy_state", "WVHCopyActorState"},
    {"set_prop_state", "WVHSetPropState"},
    {"add_patience", "WVHAddPatience"},
    {"remove_patience", "WVHAddPatience"},
    {"check_patience", "WVHCheckPatience"},
    {"add_score", "WVHAddScore"},
    {"set", "WVHSetRef"},
    {"set_random", "WVHSetRefRandom"},
    {"set_walk_speed", "WVHSetWalkSpeed"},
    {"check_flag", "WVHCheckFlag"},
    {"check_notflag", "WVHCheckFlag"},
    {"set_flag", "WVHSetFlag"},
    {"unset_flag", "WVHSetFlag"},
    {"trigger_event_progress", "WVHTriggerEventProgress"},
    {"wait_timer", "WVHWaitTimer"},
    {"wait_counter", "WVHWait"},
    {"sync_group", "WVHSyncGroup"},
    {"sync", "WVHSync"},
    {"emote", "WVHEmote"},
    {"emote_noheart", "WVHEmote"},
    {"emote_end", "WVHEmoteStop"},
    {"dialog", "WVHDialog"},
    {"dialog_img", "WVHDialogImg"},
    {"dialogl", "WVHDialog"},
    {"dialoglt", "WVHDialog"},
    {"dialogrt", "WVHDialog"},
    {"dialogr", "WVHDialog"},
    {"branch_dialog", "WVHDialogBranch"},
    {"trigger_tip", "WVHTriggerTip"},
    {"end_tip", "WVHEndTip"},
    {"end_dialog", "WVHStopDialog"},
    {"set_customer", "WVHSetCustomerState"},
    {"set_all_customers", "WVHSetCustomerState"},
    {"working", "WVHWorking"},
    {"service", "WVHWaitingForService"},
    {"paying", "WVHWaitingToPay"},
    {"wait", "WVHWait"},
    {"wait_click", "WVHWaitClick"},
    {"wait_prop_state", "WVHWaitPropState"},
    {"check_prop_state", "WVHCheckPropState"},
    {"wait_random", "WVHWaitRandom"},
    {"play_anim", "WVHPlayAnimation"},
    {"loop_anim", "WVHPlayAnimationLoop"},
    {"loop_anim_random", "WVHPlayAnimationLoopRand"},
    {"play_sound", "WVHActionSFX"},
    {"loop_sound", "WVHLoopSound"},
    {"stop_sound", "WVHStopSound"},
    {"play_fx", "WVHActionVFX"},
    {"play_prop_fx", "WVHActionVFX"},
    {"stop_fx", "WVHActionStopVFX"},
    {"stop_prop_fx", "WVHActionStopVFX"},
    {"interrupt_prop", "WVHInterruptProp"},
    {"do_random", "WVHActionDoRandom"},
    {"do", "WVHActionDo"},
    {"pause_logic", "WVHPauseResumeLogic"},
    {"resume_logic", "WVHPauseResumeLogic"},
    {"show_continue", "WVHHideShowContinue"},
    {"hide_continue", "WVHHideShowContinue"},
    {"continue", "WVHContinueDialog"},
    {"inc_achieve_counter", "WVHIncAchieveCounter"},
    {"check_has_seat", "WVHCheckSeating"},
    {"check_inv_full", "WVHCheckInvFull"},
    {"queue_item_pickup", "WVHQueueItemPickup"},
    {"queue_item_pickup_once", "WVHQueueItemPickup"},
    {"dequeue_item_pickup", "WVHQueueItemPickup"},
    {"spawn_pos", "WVHSetPosition"},
    {"prop_alert", "WVHAlert"},
    {"prop_stop_alert", "WVHAlert"},
    {"alert", "WVHAlert"},
    {"stop_alert", "WVHAlert"},
    {"delete", "WVHDeleteObject"},
    {"create", "WVHCreateObject"},
    {"select_output", "WVHVariableActivate"},
    {"force_flip_animation", "WVHFlipAnimation"},
    {"temp_upgrade", "WVHTempUpgrade"},
    {"floater", "WVHDoFloater"},
    {"set_deco_image", "WVHActionSetDecoImg"},
    {"set_prop_shader", "WVHActionSetPropShader"},
    {"verify_cneed", "WVHVerifyCustomerNeed"},
};

class ActionCatalogueTest : public ::testing::Test, public actiontest::ActorFixture {
protected:
    // Bound while the fixture is constructed; the base ActorFixture is complete by then, so Actor
    // can be called here. GoogleTest builds a new fixture for each test.
    wvh::WVHActor& hero = Actor("hero");
};

TEST_F(ActionCatalogueTest, EveryKeywordMakesItsClassWhateverItsCapitals) {
    // Adding or dropping an entry stops the build until the count is changed too. The loop starts
    // from the table, so a new framework keyword is checked only once it is listed there.
    static_assert(std::size(kCatalogue) == 104);
    const wvh::WVHActionFactory& factory = wvh::WVHActionFactory::Instance();
    for (const CatalogueEntry& entry : kCatalogue) {
        // Each keyword is tried as listed and in capitals, such as "glow" and "GLOW"; both must
        // lead to the same class.
        for (const std::string& written : {std::string(entry.keyword), Upper(entry.keyword)}) {
            EXPECT_TRUE(wvh::WVHAction::IsRegistered(written)) << written;
            // Create takes just the keyword and the owner, so no parameter text has to be invented
            // for each class, as CreateFromName would require.
            std::unique_ptr<wvh::WVHAction> action = factory.Create(written, &hero);
            // This one is an ASSERT because the lines below dereference the action; a failure ends
            // the whole test, whereas a failed EXPECT lets the remaining keywords be tried.
            ASSERT_NE(action, nullptr) << written;
            // Comparing names demands the exact class: an action derived from the expected one
            // would fail here, though a dynamic_cast would accept it.
            EXPECT_EQ(ClassName(*action), entry.className) << written;
            // Compares addresses, so the action must refer to this very actor and not to another
            // one like it.
            EXPECT_EQ(action->GetOwner(), &hero) << written;
        }
    }
}

}  // namespace
