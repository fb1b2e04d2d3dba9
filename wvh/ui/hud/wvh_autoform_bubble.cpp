// The auto-form bubble's states. Each state plays one of four animations and dresses the merge
// objects with the item pictures; objects the playing animation lacks are skipped.
#include "wvh/ui/hud/wvh_autoform_bubble.h"

#include <algorithm>
#include <array>

#include "engine/anim/bones/vanim_instance.h"
#include "engine/core/log/logger.h"
#include "engine/core/names/name_hash.h"
#include "wvh/data/service_tables.h"

namespace wvh {

namespace {

// Merge objects "mergeitem1".."mergeitem4"; the fourth holds the result of a merge.
constexpr int32_t kMergeObjects = 4;

// The look-up keys of "mergeitem1".."mergeitem4" (index 0 unused) and of "fail", made once.
int32_t MergeKey(int32_t i) {
    static const std::array<int32_t, kMergeObjects + 1> kKeys = [] {
        std::array<int32_t, kMergeObjects + 1> keys{};
        for (int32_t n = 1; n <= kMergeObjects; ++n) keys[n] = names::HashedNameKey("mergeitem" + std::to_string(n));
        return keys;
    }();
    return kKeys[static_cast<size_t>(i)];
}

int32_t FailKey() {
    static const int32_t kKey = names::HashedNameKey("fail");
    return kKey;
}

}  // namespace

WVHAutoFormBubble::WVHAutoFormBubble() : m_Anim(std::make_unique<bones::VAnimInstance>()) {}

WVHAutoFormBubble::~WVHAutoFormBubble() = default;

void WVHAutoFormBubble::Open(const std::vector<std::string>& items) { SetState(kOpening, items); }

const char* WVHAutoFormBubble::GetAnimationName(int32_t state) {
    switch (state) {
        case kOpening:
            return "bubbleform_opening";
        case kActive:
        case kFailed:
            return "bubbleform_active";
        case kMerging:
        case kMergeAndClose:
            return "bubbleform_merging";
        case kClosing:
        case kClosingWithResult:
            return "bubbleform_closing";
        default:
            return "";
    }
}

void WVHAutoFormBubble::SetState(int32_t state, const std::vector<std::string>& items) {
    if (!items.empty()) RebuildSprites(items);
    m_State = state;
    const std::string name = GetAnimationName(state);
    if (!m_Anim->SetAnimation(name)) {
        LOG_BADDATA << "Can't set bubbleform animation " << name;
        m_Finished = true;
    }
    SetObject(FailKey(), nullptr);
    ApplyStateObjects();
}

void WVHAutoFormBubble::RebuildSprites(const std::vector<std::string>& items) {
    m_Sprites.clear();
    const WVHItemData& table = WVHItemData::Instance();
    for (const std::string& item : items) {
        if (const WVHItemInfo* info = table.FindByName(item)) m_Sprites.push_back(info->sprite);
    }
}

void WVHAutoFormBubble::ApplyStateObjects() {
    switch (m_State) {
        case kOpening:
        case kClosing:
            HideMergeObjects(1, kMergeObjects);
            break;
        case kActive:
            ShowParts(kMergeObjects);
            break;
        case kMerging:
            ShowMerge();
            break;
        case kClosingWithResult:
            ShowResult();
            break;
        case kMergeAndClose:
            ShowMerge();
            HideMergeObjects(1, kMergeObjects - 1);
            break;
        case kFailed:
            ShowMerge();
            if (bones::VAnimInstance::ObjectData* fail = m_Anim->FindObject(FailKey())) fail->SetVisible(true);
            break;
        default:
            break;
    }
}

void WVHAutoFormBubble::ShowParts(int32_t objects) {
    const int32_t shown = std::min(objects, static_cast<int32_t>(m_Sprites.size()));
    for (int32_t i = 1; i <= shown; ++i) SetObject(MergeKey(i), &m_Sprites[static_cast<size_t>(i - 1)]);
    HideMergeObjects(shown + 1, objects);
}

void WVHAutoFormBubble::ShowMerge() {
    // The parts go in objects 1..N-1 (at most three), the result - the list's last - in the fourth.
    const int32_t parts = std::max(static_cast<int32_t>(m_Sprites.size()) - 1, 0);
    ShowParts(std::min(parts, kMergeObjects - 1));
    HideMergeObjects(parts + 1, kMergeObjects - 1);
    ShowResult();
}

void WVHAutoFormBubble::ShowResult() {
    // Without a picture there is no result to show: the object stays hidden rather than
    // showing whatever its frame names.
    SetObject(MergeKey(kMergeObjects), m_Sprites.empty() ? nullptr : &m_Sprites.back());
}

void WVHAutoFormBubble::HideMergeObjects(int32_t first, int32_t last) {
    for (int32_t i = std::max(first, 1); i <= std::min(last, kMergeObjects); ++i) SetObject(MergeKey(i), nullptr);
}

void WVHAutoFormBubble::SetObject(int32_t key, const std::string* sprite) {
    bones::VAnimInstance::ObjectData* object = m_Anim->FindObject(key);
    if (!object) return;
    object->SetVisible(sprite != nullptr);
    if (sprite) object->SetOverrideImage(*sprite);
}

void WVHAutoFormBubble::Tick(float dt) {
    // Without an animation (a missing one finished the bubble) there is no end to reach.
    if (m_Anim->Update(dt) || !m_Anim->GetAnimation()) return;
    switch (m_State) {
        case kOpening:
        case kMerging:
            SetState(kActive, {});
            break;
        case kMergeAndClose:
            SetState(kClosingWithResult, {});
            break;
        case kFailed:
            SetState(kClosing, {});
            break;
        case kClosing:
        case kClosingWithResult:
            m_Finished = true;
            break;
        default:
            break;
    }
}

void WVHAutoFormBubble::Render(const math::Vec2& offset, float scale) {
    m_Anim->SetPosition(m_Position);
    m_Anim->Render(offset, scale);
}

}  // namespace wvh
