/*
 * Numbers elements as they are made and holds two small lip-sync and layer-name helpers. The
 * counter only rises, so a destroyed element's depth is not reused.
 */
#include "engine/cutscene/character/cutscene_element.h"

#include "engine/audio/manager/audio_manager.h"
#include "engine/core/strings/string_util.h"

namespace cutscene {

namespace {
int32_t g_elementsCreated = 0;
}  // namespace

CutsceneElement::CutsceneElement(Cutscene* owner, int32_t kind)
    : m_owner(owner), m_kind(kind), m_sort(static_cast<float>(g_elementsCreated++)) {}

int32_t CutsceneElement::GetCreatedCount() { return g_elementsCreated; }

// -1 stays distinct from 0, which is a silent voice.
float VoiceLevelForLipSync() {
    return audio::AudioManager::Exists() ? audio::AudioManager::Instance().GetVoiceLevel() : -1.0f;
}

bool SameLayerId(const std::string& a, const std::string& b) { return util::ToLower(a) == util::ToLower(b); }

}  // namespace cutscene
