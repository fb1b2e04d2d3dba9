// The demo shop's customers as the game's own tables read them from its data folder: the
// stage's customer groups, their behaviour sets, orders and actors refer to records that
// exist; every action the behaviour sets use is one the actions factory makes; the
// customers' bubble animations carry the objects the bubble dresses; and the pictures,
// sounds and effects the customers show and play are there.

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <filesystem>
#include <map>
#include <set>
#include <string>
#include <vector>

#include "engine/anim/bones/vanim_cache.h"
#include "engine/anim/bones/vanim_instance.h"
#include "engine/audio/bank/audio_set.h"
#include "engine/audio/device/bass_audio.h"
#include "engine/core/names/name_hash.h"
#include "platform/image/image_codec.h"
#include "tests/support/core/script_test_support.h"
#include "tests/support/core/table_fields.h"
#include "tests/support/temp_dir.h"
#include "wvh/data/framework_tables.h"
#include "wvh/data/object_tables.h"
#include "wvh/data/progress_tables.h"
#include "wvh/data/service_tables.h"
#include "wvh/objects/actions/action_list.h"
#include "wvh/objects/actions/wvh_action_factory.h"

namespace demo_customer_data_test {

using namespace wvh;

using scripttest::FieldOf;

// The picture's first surface; fails the test when it does not decode.
img::Picture Decode(const std::string& path) {
    const std::string bytes = testsupport::TempDir::Read(path);
    img::DecodedImage image;
    EXPECT_EQ(img::DecodeImage(reinterpret_cast<const uint8_t*>(bytes.data()), bytes.size(), image), img::Status::Ok)
        << path;
    return image.surfaces.empty() ? img::Picture() : image.surfaces.front();
}

// The stage the demo plays, its tables read afresh from the game's data folder.
class DemoCustomerData : public ::testing::Test {
protected:
    void SetUp() override {
        ASSERT_TRUE(m_folder.Ok());
        ReloadFrameworkTables();
        m_Stage = WVHStagesData::Instance().FindByName("demo_01");
        ASSERT_NE(m_Stage, nullptr);
    }

    scripttest::WorkingFolder m_folder{WV_DEMO_DATA_DIR};
    const WVHStagesInfo* m_Stage = nullptr;
};

TEST_F(DemoCustomerData, EveryCustomerGroupOfTheStageReferencesRecordsThatExist) {
    ASSERT_FALSE(m_Stage->customers.empty());
    ASSERT_FALSE(m_Stage->serviceProps.empty());
    int32_t weight = 0;
    for (const names::IndexedName& entry : m_Stage->customers) {
        SCOPED_TRACE(entry.name.name);
        weight += entry.index;
        const WVHCustomerGroupInfo* group = WVHCustomerGroupData::Instance().FindByHash(entry.name.hash);
        ASSERT_NE(group, nullptr);
        EXPECT_GE(group->minSize, 1);
        EXPECT_GE(group->maxSize, group->minSize);
        EXPECT_GT(group->waitCycle, 0.0f);
        EXPECT_GT(group->workCycle, 0.0f);
        // A weighted pick over an empty list has nothing to give.
        ASSERT_FALSE(group->logic.empty());
        for (const names::IndexedName& logic : group->logic) {
            EXPECT_NE(WVHCustomerLogicData::Instance().FindByHash(logic.name.hash), nullptr) << logic.name.name;
        }
        ASSERT_FALSE(group->actors.empty());
        for (const names::HashedName& actor : group->actors) {
            EXPECT_NE(WVHActorData::Instance().FindByHash(actor.hash), nullptr) << actor.name;
        }
        for (const names::HashedName& item : group->likes) {
            EXPECT_NE(WVHItemData::Instance().FindByHash(item.hash), nullptr) << item.name;
        }
        // At least one of its service props is one the stage offers, and each such prop
        // has orders of items that exist, some of them available at the stage's Index.
        int32_t offered = 0;
        for (const names::IndexedName& prop : group->serviceProps) {
            if (!m_Stage->serviceProps.Contains(prop.name)) continue;
            ++offered;
            SCOPED_TRACE(prop.name.name);
            EXPECT_NE(WVHPropData::Instance().FindByHash(prop.name.hash), nullptr);
            const WVHServicePropOrderInfo* orders = WVHServicePropOrderData::Instance().FindByName(prop.name.name);
            ASSERT_NE(orders, nullptr);
            int32_t available = 0;
            for (const names::IndexedName& item : orders->items) {
                EXPECT_NE(WVHItemData::Instance().FindByHash(item.name.hash), nullptr) << item.name.name;
                available += item.index <= m_Stage->index ? 1 : 0;
            }
            EXPECT_GT(available, 0);
        }
        EXPECT_GT(offered, 0);
    }
    // Weights are given, so every entry can be drawn.
    EXPECT_GT(weight, 0);
    for (const names::IndexedName& entry : m_Stage->customers) EXPECT_GT(entry.index, 0) << entry.name.name;
}

// On every stage each customer group can order something it likes: one of the items it is
// fond of is on the order list of a service prop the stage serves it at, from the stage's
// Index on (a liking that is no item, the shop cat, is no order).
TEST_F(DemoCustomerData, EveryStagesCustomersCanOrderAnItemTheyLike) {
    const WVHStagesData& stages = WVHStagesData::Instance();
    ASSERT_GT(stages.GetCount(), 0);
    for (int32_t s = 0; s < stages.GetCount(); ++s) {
        const WVHStagesInfo* stage = stages.GetByIndex(s);
        ASSERT_NE(stage, nullptr);
        for (const names::IndexedName& entry : stage->customers) {
            SCOPED_TRACE(stage->name.name + ": " + entry.name.name);
            const WVHCustomerGroupInfo* group = WVHCustomerGroupData::Instance().FindByHash(entry.name.hash);
            ASSERT_NE(group, nullptr);
            bool likesAnItem = false;
            bool canOrderOne = false;
            for (const names::HashedName& liked : group->likes) {
                if (!WVHItemData::Instance().FindByHash(liked.hash)) continue;
                likesAnItem = true;
                for (const names::IndexedName& prop : group->serviceProps) {
                    if (!stage->serviceProps.Contains(prop.name)) continue;
                    const WVHServicePropOrderInfo* orders = WVHServicePropOrderData::Instance().FindByName(prop.name.name);
                    ASSERT_NE(orders, nullptr) << prop.name.name;
                    for (const names::IndexedName& item : orders->items)
                        canOrderOne = canOrderOne || (item.name.hash == liked.hash && item.index <= stage->index);
                }
            }
            if (likesAnItem) {
                EXPECT_TRUE(canOrderOne) << "the group likes " << group->likes.Join();
            }
        }
    }
}

TEST_F(DemoCustomerData, EveryOrderableItemHasASpriteTheOrderBubbleCanShow) {
    const std::map<std::string, std::string> sprites = FieldOf("ui_img/props/sprites.lua", "Sprites", "ImageFile");
    EXPECT_NE(testsupport::TempDir::Read("infos/spritelist.lua").find("\"ui_img/props/sprites.lua\""),
              std::string::npos);
    int32_t items = 0;
    for (const names::HashedName& prop : m_Stage->serviceProps) {
        const WVHServicePropOrderInfo* orders = WVHServicePropOrderData::Instance().FindByName(prop.name);
        ASSERT_NE(orders, nullptr) << prop.name;
        for (const names::IndexedName& entry : orders->items) {
            const WVHItemInfo* item = WVHItemData::Instance().FindByHash(entry.name.hash);
            ASSERT_NE(item, nullptr) << entry.name.name;
            ++items;
            const auto sprite = sprites.find(item->sprite);
            ASSERT_NE(sprite, sprites.end()) << entry.name.name << ": " << item->sprite;
            const img::Picture picture = Decode(sprite->second);
            EXPECT_TRUE(img::IsPowerOfTwo(picture.width)) << sprite->second;
            EXPECT_TRUE(img::IsPowerOfTwo(picture.height)) << sprite->second;
        }
    }
    EXPECT_GT(items, 0);
}

TEST_F(DemoCustomerData, TheServicePropIsATableKindWhoseLogicRegistersTableGroups) {
    for (const names::HashedName& kind : m_Stage->serviceProps) {
        const WVHPropInfo* prop = WVHPropData::Instance().FindByHash(kind.hash);
        ASSERT_NE(prop, nullptr) << kind.name;
        EXPECT_EQ(prop->activeLogic.name.name, "table") << kind.name;
    }
    // Every chair kind of the shop is a "seat" turning its customer one way.
    for (const char* seat : {"Seat", "SeatMirrored"}) {
        const WVHPropInfo* prop = WVHPropData::Instance().FindByName(seat);
        ASSERT_NE(prop, nullptr) << seat;
        EXPECT_EQ(prop->activeLogic.name.name, "seat") << seat;
        EXPECT_FALSE(prop->activeLogic.key.empty()) << seat;
    }
}

TEST_F(DemoCustomerData, EveryActionOfTheBehaviourSetsIsOneTheFactoryMakes) {
    const WVHActionFactory& factory = WVHActionFactory::Instance();
    int32_t sets = 0;
    WVHCustomerLogicData::Instance().ForEach([&](const WVHCustomerLogicInfo& logic) {
        for (const std::string* set :
             {&logic.onStart, &logic.onStartTakeout, &logic.onArrive, &logic.onPresent, &logic.onFullOrderDelivered,
              &logic.onWorking, &logic.onWorkDone, &logic.onPay, &logic.onFailure, &logic.onComplete, &logic.onServe,
              &logic.onClean, &logic.onCollect}) {
            std::vector<std::string> items;
            SplitActionList(*set, items);
            sets += items.empty() ? 0 : 1;
            for (const std::string& item : items) {
                const ActionItem action = ParseActionItem(item);
                EXPECT_TRUE(factory.IsRegistered(action.keyword)) << logic.name.name << ": " << item;
            }
        }
    });
    EXPECT_GT(sets, 0);
}

// The group state follows its members only when they all agree, and the FAILURE state is
// set on every member each frame: a failing set that set some other state on the way would
// start the failure over, so it sets none but DONE, and all members at once.
TEST_F(DemoCustomerData, TheBehaviourSetsLeadFromWaitingToDoneAndFailureEndsInDoneAlone) {
    const WVHCustomerGroupInfo* visitor = nullptr;
    for (const names::IndexedName& entry : m_Stage->customers) {
        visitor = WVHCustomerGroupData::Instance().FindByHash(entry.name.hash);
        if (visitor) break;
    }
    ASSERT_NE(visitor, nullptr);
    for (const names::IndexedName& name : visitor->logic) {
        const WVHCustomerLogicInfo* logic = WVHCustomerLogicData::Instance().FindByHash(name.name.hash);
        ASSERT_NE(logic, nullptr);
        SCOPED_TRACE(logic->name.name);
        // The action that sets each state on the way.
        const struct {
            const std::string* set;
            const char* keyword;
        } steps[] = {
            {&logic->onArrive, "service"},   // WAITING
            {&logic->onWorking, "working"},  // WORKING
            {&logic->onPay, "paying"},       // WAITING_TO_PAY (PAID comes from the payment)
        };
        for (const auto& step : steps) {
            EXPECT_NE(step.set->find(step.keyword), std::string::npos) << step.keyword;
        }
        EXPECT_NE(logic->onComplete.find("DONE"), std::string::npos);

        std::vector<std::string> items;
        SplitActionList(logic->onFailure, items);
        ASSERT_FALSE(items.empty());
        int32_t stateSetters = 0;
        for (const std::string& item : items) {
            const ActionItem action = ParseActionItem(item);
            if (action.keyword == "set_customer" || action.keyword == "set_all_customers") ++stateSetters;
        }
        EXPECT_EQ(stateSetters, 1);
        const ActionItem last = ParseActionItem(items.back());
        EXPECT_EQ(last.keyword, "set_all_customers");
        EXPECT_EQ(last.params, "DONE");
        EXPECT_NE(logic->onFailure.find("go_exit"), std::string::npos);
        EXPECT_NE(logic->onFailure.find("emote"), std::string::npos);
    }
}

// The pack the build makes from the generated sources holds every bubble animation with the
// objects the bubble shows its sprites, coins and hearts in: the order bubbles, the payment
// bubble and the teaching bubble (the "head" suffix the tutorial's actions ask for).
TEST_F(DemoCustomerData, TheBubbleAnimationsCarryTheObjectsTheBubbleDresses) {
    bones::VAnimCache& cache = bones::VAnimCache::Instance();
    cache.Clear();
    ASSERT_TRUE(cache.LoadMegaPak("vanim/mega.p2k", false));
    std::vector<std::string> objects = {"cloud", "bubble", "bubble_emote"};
    for (int32_t i = 1; i <= 3; ++i) objects.push_back("ITEM" + std::to_string(i));
    for (int32_t i = 1; i <= 4; ++i) {
        objects.push_back("coin" + std::to_string(i));
        objects.push_back("item" + std::to_string(i));
    }
    for (int32_t i = 1; i <= 5; ++i) objects.push_back("heart" + std::to_string(i));

    for (const char* suffix : {"x1", "x2", "x3", "reward", "head"}) {
        for (const char* phase : {"bubble_opening_", "bubble_active_", "bubble_closing_"}) {
            const std::string name = std::string(phase) + suffix;
            SCOPED_TRACE(name);
            bones::VAnimInstance animation;
            ASSERT_TRUE(animation.SetAnimation(name));
            EXPECT_GT(animation.GetDuration(), 0.0f);
            for (const std::string& object : objects) {
                EXPECT_NE(animation.FindObject(names::HashedName(object).hash), nullptr) << object;
            }
            // The objects have geometry (a pack keeps none for an incomplete source).
            math::Vec2 min(1e9f, 1e9f), max(-1e9f, -1e9f);
            animation.GetBounds(min, max);
            EXPECT_LT(min.x, max.x);
            EXPECT_LT(min.y, max.y);
        }
    }
    cache.Clear();
}

// As its patience runs low a group puts its members in the actor states "agitated" and then
// "angry": their figures play the state's variant of each animation, and without one they
// would show nothing.
TEST_F(DemoCustomerData, TheCustomersFiguresHaveTheirAgitatedAndAngryAnimations) {
    bones::VAnimCache& cache = bones::VAnimCache::Instance();
    cache.Clear();
    ASSERT_TRUE(cache.LoadMegaPak("vanim/mega.p2k", false));
    std::vector<std::string> packed;
    cache.GetAnimationNames(packed);
    cache.Clear();
    for (const names::IndexedName& entry : m_Stage->customers) {
        const WVHCustomerGroupInfo* group = WVHCustomerGroupData::Instance().FindByHash(entry.name.hash);
        ASSERT_NE(group, nullptr) << entry.name.name;
        for (const names::HashedName& kind : group->actors) {
            const WVHActorInfo* actor = WVHActorData::Instance().FindByHash(kind.hash);
            ASSERT_NE(actor, nullptr) << kind.name;
            const WVHBoneRigInfo* rig = WVHBoneRigData::Instance().FindByHash(actor->boneRig.hash);
            ASSERT_NE(rig, nullptr) << kind.name;
            for (const char* facing : {"frontface", "rightface", "backface"}) {
                for (const char* motion : {"idle1", "walk", "work"}) {
                    for (const char* mood : {"agitated", "angry"}) {
                        const std::string name = rig->baseAnim + "_" + facing + "_" + motion + "_" + mood;
                        EXPECT_NE(std::find(packed.begin(), packed.end(), name), packed.end()) << name;
                    }
                }
            }
        }
    }
}

TEST_F(DemoCustomerData, ThePaymentHeartAndEmotePicturesAreSpritesOfPowerOfTwoPictures) {
    const std::map<std::string, std::string> sprites =
        FieldOf("ui_img/customers/sprites.lua", "Sprites", "ImageFile");
    // emote_prompt: the bubble of a call for help when no teacher is in the shop.
    std::vector<std::string> wanted = {"heart", "emote_angry", "emote_prompt"};
    for (int32_t i = 1; i <= 4; ++i) wanted.push_back("payment" + std::to_string(i));
    // The failing customers' emote is one of them.
    for (const names::IndexedName& name : WVHCustomerGroupData::Instance().GetByIndex(0)->logic) {
        const WVHCustomerLogicInfo* logic = WVHCustomerLogicData::Instance().FindByHash(name.name.hash);
        ASSERT_NE(logic, nullptr);
        EXPECT_NE(logic->onFailure.find("emote_angry"), std::string::npos);
    }
    // The sprite set is loaded with the others.
    EXPECT_NE(testsupport::TempDir::Read("infos/spritelist.lua").find("\"ui_img/customers/sprites.lua\""),
              std::string::npos);

    std::vector<std::string> pictures;
    for (const std::string& name : wanted) {
        const auto found = sprites.find(name);
        ASSERT_NE(found, sprites.end()) << name;
        pictures.push_back(found->second);
    }
    // And the pictures the bubble's own animations draw (the figures' sheet, the clear
    // picture of the spots it dresses).
    std::set<std::string> drawn;
    for (const auto& file : std::filesystem::directory_iterator("vanim")) {
        const std::string name = file.path().filename().string();
        if (name.rfind("bubble_", 0) != 0 || file.path().extension() != ".va1") continue;
        const std::string source = testsupport::TempDir::Read(file.path().string());
        for (size_t at = source.find("Tex = \""); at != std::string::npos; at = source.find("Tex = \"", at)) {
            at += 7;
            drawn.insert(source.substr(at, source.find('"', at) - at));
        }
    }
    EXPECT_GE(drawn.size(), 2u);
    pictures.insert(pictures.end(), drawn.begin(), drawn.end());
    for (const std::string& path : pictures) {
        SCOPED_TRACE(path);
        const img::Picture picture = Decode(path);
        // The renderer shows other sizes as its error picture.
        EXPECT_TRUE(img::IsPowerOfTwo(picture.width));
        EXPECT_TRUE(img::IsPowerOfTwo(picture.height));
    }
    // More coins for more hearts left: each payment picture covers more than the one before.
    auto covered = [](const img::Picture& picture) {
        int32_t count = 0;
        for (uint32_t y = 0; y < picture.height; ++y)
            for (uint32_t x = 0; x < picture.width; ++x) count += (picture.GetArgb(x, y) >> 24) > 0x80 ? 1 : 0;
        return count;
    };
    int32_t previous = 0;
    for (int32_t i = 1; i <= 4; ++i) {
        const int32_t now = covered(Decode("ui_img/customers/payment" + std::to_string(i) + ".png"));
        EXPECT_GT(now, previous) << "payment" << i;
        previous = now;
    }
}

TEST_F(DemoCustomerData, TheHeartEffectsExistAndThePatienceSoundsPlay) {
    const std::map<std::string, std::string> effects = FieldOf("infos/specialfx.lua", "SpecialFX", "File");
    for (const char* name : {"heartbreak", "addheart", "fx_unlocked"}) {
        const auto found = effects.find(name);
        ASSERT_NE(found, effects.end()) << name;
        EXPECT_TRUE(std::filesystem::exists(found->second)) << name << ": " << found->second;
    }

    audio::BassAudio device{mixer::Output::Manual};
    device.Init("sounds/soundbank.lua", false);
    ASSERT_TRUE(device.IsInitialised());
    audio::AudioSet* bank = device.GetSoundBanks();
    ASSERT_NE(bank, nullptr);
    for (const char* name : {"customer_becomes_annoyed", "customer_becomes_angry"}) {
        SCOPED_TRACE(name);
        ASSERT_NE(bank->Find(name), nullptr);
        EXPECT_NE(device.PlaySound(name, 1.0f, 0.0f), 0u);
    }
}

}  // namespace demo_customer_data_test
