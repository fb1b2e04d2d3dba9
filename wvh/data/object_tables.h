#pragma once
// The tables of what stands and moves in a level: props and their states, actors and their
// rigs, decorations, floor tiles, render groups and the named action sets of scripted
// actors. Each record starts with its Name (the table key); the remaining fields are read
// with the defaults given beside them.

#include <cstdint>
#include <map>
#include <string>
#include <utility>

#include "wvh/data/data_table.h"
#include "wvh/data/field_reader.h"

namespace wvh {

// "infos/props.lua", global Props.
struct WVHPropInfo {
    names::HashedName name;
    std::string baseAnim;
    names::KeyedName activeLogic;       // keyword[parameters] of the prop logic
    names::KeyedNameList states;        // PropStates names; the first is the initial state
    bool isFlipped = false;
    names::HashedName accessDir;
    names::HashedName grantItem;
    int32_t slot = 0;            // prop-menu slot
    float clickPriority = 2.0f;  // higher is picked first under the mouse
    float sortOffset = 0.0f;
    float scale = 1.0f;
    bool hideDuringCutscene = false;
    std::string shadowSprite;
    names::KeyedName widgetAnchor;      // "RightBottom[RightBottom]" when missing
    bool useVAnimCollision = false;

    const std::string& NameText() const { return name.name; }
};

class WVHPropData : public WVHDataTable<WVHPropData, WVHPropInfo> {
public:
    static constexpr const char* kFileName = "infos/props.lua";
    static constexpr const char* kGlobalName = "Props";
    // The first and the second prop read with one Slot value; null where unset.
    using SlotPair = std::pair<WVHPropInfo*, WVHPropInfo*>;


    // Empties the Slot index, then reads the file.
    void Load() override;
    // A prop without states is refused: "Props must specify at least one state! <name>".
    void LoadObject(const script::LuaRef& entry) override;

    // The pair of a Slot value; (null, null) when no prop has it.
    SlotPair GetSlot(int32_t slot) const;

private:
    std::map<int32_t, SlotPair> m_SlotIndex;
};

// "infos/propstates.lua", global PropStates. Props keep copies of these records.
struct WVHPropStateInfo {
    names::HashedName name;
    std::string onActivate;
    std::string onUse;
    std::string onAnimationComplete;
    std::string onActivateComplete;
    float activationTime = -1.0f;  // seconds
    bool canInterrupt = false;
    std::string activationAnim;
    std::string waitAnim;
    std::string serviceAnim;
    names::HashedName target;
    std::string propAnim;
    std::string onEnterState;
    std::string onClick;
    std::string activationSFX;
    std::string serviceSFX;

    const std::string& NameText() const { return name.name; }
};

class WVHPropStateData : public WVHDataTable<WVHPropStateData, WVHPropStateInfo> {
public:
    static constexpr const char* kFileName = "infos/propstates.lua";
    static constexpr const char* kGlobalName = "PropStates";
    void LoadObject(const script::LuaRef& entry) override;
};

// "infos/actors.lua", global Actors. Actors keep copies of these records.
struct WVHActorInfo {
    names::HashedName name;
    names::HashedNameList groups;
    float walkSpeed = 1.0f;
    names::HashedName boneRig;
    std::string skinPost;
    std::string hairPost;
    std::string topPost;
    std::string legPost;
    names::KeyedNameList logic;
    float scale = 1.0f;
    bool canSave = false;
    names::HashedName footstepsSound;
    float animationSpeedScale = 1.0f;

    const std::string& NameText() const { return name.name; }
};

class WVHActorData : public WVHDataTable<WVHActorData, WVHActorInfo> {
public:
    static constexpr const char* kFileName = "infos/actors.lua";
    static constexpr const char* kGlobalName = "Actors";
    void LoadObject(const script::LuaRef& entry) override;
};

// "infos/bonerigs.lua", global BoneRigs.
struct WVHBoneRigInfo {
    names::HashedName name;
    std::string baseAnim;
    std::string headAnim;
    names::HashedNameList skinGroup;
    names::HashedNameList hairGroup;
    names::HashedNameList topGroup;
    names::HashedNameList legsGroup;
    ValuedNameList floatingTextNodes;  // name[x,y]
    ValuedNameList dialogNodes;
    ValuedNameList bubbleNodes;

    const std::string& NameText() const { return name.name; }
};

class WVHBoneRigData : public WVHDataTable<WVHBoneRigData, WVHBoneRigInfo> {
public:
    static constexpr const char* kFileName = "infos/bonerigs.lua";
    static constexpr const char* kGlobalName = "BoneRigs";
    void LoadObject(const script::LuaRef& entry) override;
};

// "infos/decos.lua", global Decos.
struct WVHDecoInfo {
    names::HashedName name;
    std::string sprite;
    std::string vAnim;
    std::string cutscene;
    std::string ogv;
    float sortOffset = 0.0f;
    float scale = 1.0f;
    bool isFlipped = false;
    std::string shadowSprite;

    const std::string& NameText() const { return name.name; }
};

class WVHDecoData : public WVHDataTable<WVHDecoData, WVHDecoInfo> {
public:
    static constexpr const char* kFileName = "infos/decos.lua";
    static constexpr const char* kGlobalName = "Decos";
    void LoadObject(const script::LuaRef& entry) override;
};

// "infos/tiles.lua", global Tiles.
struct WVHTileInfo {
    names::HashedName name;
    std::string sprite;
    float walkCost = 1.0f;  // path-finder cost of stepping onto the tile
    names::KeyedName logic;

    const std::string& NameText() const { return name.name; }
};

class WVHTileData : public WVHDataTable<WVHTileData, WVHTileInfo> {
public:
    static constexpr const char* kFileName = "infos/tiles.lua";
    static constexpr const char* kGlobalName = "Tiles";
    void LoadObject(const script::LuaRef& entry) override;
};

// "infos/rendergroups.lua", global RenderGroups.
struct WVHRenderGroupInfo {
    names::HashedName name;
    names::HashedName baseObject;       // the object whose depth the group shares
    names::HashedNameList childObjects;  // in drawing order

    const std::string& NameText() const { return name.name; }
};

// How the level names its objects: aliases and props replaced by the player's menu choices
// map a listed name to the name in use. The level's controller answers it.
class WVHObjectNameMap {
public:
    virtual ~WVHObjectNameMap() = default;
    // The text itself when neither map has an entry for it.
    virtual std::string MapObjectName(const std::string& name) const = 0;
};

class WVHRenderGroupData : public WVHDataTable<WVHRenderGroupData, WVHRenderGroupInfo> {
public:
    static constexpr const char* kFileName = "infos/rendergroups.lua";
    static constexpr const char* kGlobalName = "RenderGroups";
    void LoadObject(const script::LuaRef& entry) override;

    // The first group, in table order, that lists the prop among its children, a child
    // matching when its name after names->MapObjectName has the prop's name hash (without
    // a map the child names are taken as written). Null when none does.
    const WVHRenderGroupInfo* FindGroupOfChild(const WVHPropInfo* prop, const WVHObjectNameMap* names) const;
};

// "infos/logicscript.lua", global LogicScript.
struct WVHLogicScriptInfo {
    names::HashedName name;
    std::string actionSet;

    const std::string& NameText() const { return name.name; }
};

class WVHLogicScriptData : public WVHDataTable<WVHLogicScriptData, WVHLogicScriptInfo> {
public:
    static constexpr const char* kFileName = "infos/logicscript.lua";
    static constexpr const char* kGlobalName = "LogicScript";
    void LoadObject(const script::LuaRef& entry) override;
};

}  // namespace wvh
