/*
 * Fills the records for the things placed in a stage, such as props, actors and tiles, and for
 * their states, rigs and groups. The base class runs the Lua file and calls LoadObject for each
 * entry table; the record built there goes to FileRecord, which takes ownership and may drop it.
 * Props also keep an index by slot whose pointers borrow from the record set, so the two must be
 * cleared and refilled together. Render groups add a search from a prop back to the group that
 * lists it.
 */
#include "wvh/data/object_tables.h"

#include <memory>

#include "engine/core/log/logger.h"

namespace wvh {

// ---- Props ------------------------------------------------------------------------------------

void WVHPropData::Load() {
    // The index points into records that LoadTable is about to free, so it is emptied first;
    // LoadObject refills it during the same load.
    m_SlotIndex.clear();
    LoadTable(kFileName, kGlobalName);
}

// Unlike the other loaders here, this one checks the record before filing it and then enters it in
// the slot index.
void WVHPropData::LoadObject(const script::LuaRef& entry) {
    const FieldReader read(entry, kFileName);
    auto info = std::make_unique<WVHPropInfo>();
    info->name = read.Name("Name");
    info->baseAnim = read.String("BaseAnim");
    info->activeLogic = read.Keyed("ActiveLogic");
    info->isFlipped = read.Bool("IsFlipped", false);
    info->grantItem = read.Name("GrantItem");
    info->slot = read.Int("Slot", 0);
    info->clickPriority = read.Float("ClickPriority", 2.0f);
    info->sortOffset = read.Float("SortOffset", 0.0f);
    info->scale = read.Float("Scale", 1.0f);
    info->states = read.KeyedList("States");
    info->hideDuringCutscene = read.Bool("HideDuringCutscene", false);
    info->shadowSprite = read.String("ShadowSprite");
    info->accessDir = read.Name("AccessDir");
    // A missing anchor gets this text parsed as if the file had held it, so name and key are both
    // RightBottom.
    info->widgetAnchor = read.Keyed("WidgetAnchor", "RightBottom[RightBottom]");
    info->useVAnimCollision = read.Bool("UseVAnimCollision", false);

    // Tested before the states, so an entry without a name is dropped silently even when it has no
    // states either.
    if (info->name.IsEmpty()) return;
    // A prop without states is reported and freed on return, so neither a name look-up nor a slot
    // look-up can find it.
    if (info->states.empty()) {
        LOG_BADDATA << "Props must specify at least one state! " << info->name.name;
        return;
    }
    // The set owns the record from here and info is null, so the code below must use filed. A
    // duplicate name gives null and leaves early, which keeps a dropped record out of the slot
    // index.
    WVHPropInfo* filed = FileRecord(std::move(info));
    if (!filed) return;

    // Only the first two props of a slot, in file order, are indexed.
    SlotPair& pair = m_SlotIndex[filed->slot];
    // If props A, B and C all have slot 3, the pair becomes A and B, while C can still be found by
    // name. Props that leave out "Slot" compete for the pair of slot 0.
    if (!pair.first)
        pair.first = filed;
    else if (!pair.second)
        pair.second = filed;
}

// Uses find so that asking for an unknown slot adds no entry; the answer is then two nulls. A slot
// with one prop has a null second, so callers must test both. The pointers last until the next
// Load.
WVHPropData::SlotPair WVHPropData::GetSlot(int32_t slot) const {
    const auto it = m_SlotIndex.find(slot);
    return it == m_SlotIndex.end() ? SlotPair(nullptr, nullptr) : it->second;
}

// ---- PropStates -------------------------------------------------------------------------------

void WVHPropStateData::LoadObject(const script::LuaRef& entry) {
    const FieldReader read(entry, kFileName);
    auto info = std::make_unique<WVHPropStateInfo>();
    info->name = read.Name("Name");
    info->onActivate = read.String("OnActivate");
    info->onUse = read.String("OnUse");
    info->onAnimationComplete = read.String("OnAnimationComplete");
    info->onActivateComplete = read.String("OnActivateComplete");
    // A missing time is stored as -1, which keeps it distinct from a written 0.
    info->activationTime = read.Float("ActivationTime", -1.0f);
    info->canInterrupt = read.Bool("CanInterrupt", false);
    info->activationAnim = read.String("ActivationAnim");
    info->waitAnim = read.String("WaitAnim");
    info->serviceAnim = read.String("ServiceAnim");
    info->target = read.Name("Target");
    info->propAnim = read.String("PropAnim");
    info->onEnterState = read.String("OnEnterState");
    info->onClick = read.String("OnClick");
    info->activationSFX = read.String("ActivationSFX");
    info->serviceSFX = read.String("ServiceSFX");
    FileRecord(std::move(info));
}

// ---- Actors -----------------------------------------------------------------------------------

void WVHActorData::LoadObject(const script::LuaRef& entry) {
    const FieldReader read(entry, kFileName);
    auto info = std::make_unique<WVHActorInfo>();
    info->name = read.Name("Name");
    info->groups = read.NameList("Groups");
    // Missing speeds and scales become 1 rather than 0, here and for the two scale fields below.
    info->walkSpeed = read.Float("WalkSpeed", 1.0f);
    info->boneRig = read.Name("BoneRig");
    info->skinPost = read.String("SkinPost");
    info->hairPost = read.String("HairPost");
    info->topPost = read.String("TopPost");
    info->legPost = read.String("LegPost");
    info->logic = read.KeyedList("Logic");
    info->scale = read.Float("Scale", 1.0f);
    info->canSave = read.Bool("CanSave", false);
    info->footstepsSound = read.Name("FootstepsSound");
    info->animationSpeedScale = read.Float("AnimationSpeedScale", 1.0f);
    FileRecord(std::move(info));
}

// ---- BoneRigs ---------------------------------------------------------------------------------

void WVHBoneRigData::LoadObject(const script::LuaRef& entry) {
    const FieldReader read(entry, kFileName);
    auto info = std::make_unique<WVHBoneRigInfo>();
    info->name = read.Name("Name");
    info->baseAnim = read.String("BaseAnim");
    info->headAnim = read.String("HeadAnim");
    info->skinGroup = read.NameList("SkinGroup");
    info->hairGroup = read.NameList("HairGroup");
    info->topGroup = read.NameList("TopGroup");
    info->legsGroup = read.NameList("LegsGroup");
    // The three node lists pair each name with its own numbers, as in 'name[0.5,2]', while the
    // groups above are plain names.
    info->floatingTextNodes = read.ValuedList("FloatingTextNodes");
    info->dialogNodes = read.ValuedList("DialogNodes");
    info->bubbleNodes = read.ValuedList("BubbleNodes");
    FileRecord(std::move(info));
}

// ---- Decos ------------------------------------------------------------------------------------

void WVHDecoData::LoadObject(const script::LuaRef& entry) {
    const FieldReader read(entry, kFileName);
    auto info = std::make_unique<WVHDecoInfo>();
    info->name = read.Name("Name");
    // The sprite, animation, cutscene and video fields are read independently; the loader neither
    // requires one nor chooses between them.
    info->sprite = read.String("Sprite");
    info->vAnim = read.String("VAnim");
    info->cutscene = read.String("Cutscene");
    info->ogv = read.String("OGV");
    info->sortOffset = read.Float("SortOffset", 0.0f);
    info->scale = read.Float("Scale", 1.0f);
    info->isFlipped = read.Bool("IsFlipped", false);
    info->shadowSprite = read.String("ShadowSprite");
    FileRecord(std::move(info));
}

// ---- Tiles ------------------------------------------------------------------------------------

void WVHTileData::LoadObject(const script::LuaRef& entry) {
    const FieldReader read(entry, kFileName);
    auto info = std::make_unique<WVHTileInfo>();
    info->name = read.Name("Name");
    info->sprite = read.String("Sprite");
    // A tile that gives no cost counts as 1, so the file needs the key just for tiles that differ.
    info->walkCost = read.Float("WalkCost", 1.0f);
    info->logic = read.Keyed("Logic");
    FileRecord(std::move(info));
}

// ---- RenderGroups -----------------------------------------------------------------------------

void WVHRenderGroupData::LoadObject(const script::LuaRef& entry) {
    const FieldReader read(entry, kFileName);
    auto info = std::make_unique<WVHRenderGroupInfo>();
    info->name = read.Name("Name");
    info->baseObject = read.Name("BaseObject");
    // Children are kept as names, not resolved to prop records, so loading this table does not
    // depend on the props being loaded, and a props reload leaves no stale pointers here.
    info->childObjects = read.NameList("ChildObjects");
    FileRecord(std::move(info));
}

// Searches the groups in file order and the children in list order, and the first match wins: a
// prop listed in two groups gets the earlier one. The result is null for a null prop or one that
// no group lists. This is a linear scan that builds a string per child, so it costs more than the
// hashed look-ups by name.
const WVHRenderGroupInfo* WVHRenderGroupData::FindGroupOfChild(const WVHPropInfo* prop,
                                                               const WVHObjectNameMap* names) const {
    if (!prop) return nullptr;
    for (const auto item : m_records) {
        for (const names::HashedName& child : item.value->childObjects) {
            // With a name map, the child's written name is first translated; without one it is
            // used as it stands.
            const std::string mapped = names ? names->MapObjectName(child.name) : child.name;
            // The hash is computed anew because child.hash belongs to the name before mapping.
            // Comparing hashes also makes the match ignore case.
            if (names::HashedNameKey(mapped) == prop->name.hash) return item.value;
        }
    }
    return nullptr;
}

// ---- LogicScript ------------------------------------------------------------------------------

void WVHLogicScriptData::LoadObject(const script::LuaRef& entry) {
    const FieldReader read(entry, kFileName);
    auto info = std::make_unique<WVHLogicScriptInfo>();
    info->name = read.Name("Name");
    // The action set is stored as plain text; nothing is parsed or checked at load time.
    info->actionSet = read.String("ActionSet");
    FileRecord(std::move(info));
}

}  // namespace wvh
