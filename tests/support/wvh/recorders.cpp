#include "tests/support/wvh/recorders.h"

#include <sstream>

#include "engine/core/names/name_hash.h"
#include "engine/core/strings/unicode.h"

namespace testsupport {

namespace {

// The comma depends on the text so far, so "a" and "b" give "a,b" but a leading empty item leaves
// no trace.
std::string Joined(const std::vector<std::string>& items) {
    std::string text;
    for (const std::string& item : items) text += (text.empty() ? "" : ",") + item;
    return text;
}

class RecordingMiniTimer : public wvh::WVHMiniTimerBase {
public:
    bool RenderTimer(const math::Vec2&, float) override { return true; }
};

}  // namespace

// The flag prints as 0 or 1, and `transient` is kept but not written. Clearing m_finished lets a
// finished bubble run again.
void RecordingBubble::SetEmote(const std::string& sprite, int32_t timeout, bool hideHearts, bool transient) {
    std::ostringstream text;
    text << "SetEmote(" << sprite << ", " << timeout << ", " << hideHearts << ")";
    calls.push_back(text.str());
    m_timeout = static_cast<float>(timeout);
    m_finished = false;
    m_transient = transient;
}

void RecordingBubble::SetState(int32_t newState) {
    calls.push_back("SetState(" + std::to_string(newState) + ")");
    state = newState;
    if (newState == kClosing) m_finished = true;
}

void RecordingBubble::Tick(float dt) {
    if (m_timeout < 0.0f) return;
    m_timeout -= dt;
    if (m_timeout < 0.0f) m_finished = true;
}

void RecordingBubble::SetHearts(int32_t newHearts, float) { hearts = newHearts; }

bool RecordingDialogBubble::Init(wvh::WVHActor*, const std::u16string& newText, const std::string& style,
                                 float timeout, bool options, const std::string& image, const std::string& placement) {
    calls.push_back("Init(" + style + ", " + image + ", " + placement + ")");
    text = newText;
    m_timeout = timeout;
    m_keepOpen = true;
    initTimeout = timeout;
    initOptions = options;
    // An unknown placement falls through to kTop.
    const int32_t hash = names::HashedNameKey(placement);
    m_Placement = hash == names::HashedNameKey("L")    ? kLeft
                  : hash == names::HashedNameKey("R")  ? kRight
                  : hash == names::HashedNameKey("TR") ? kTopRight
                  : hash == names::HashedNameKey("TL") ? kTopLeft
                                                : kTop;
    return true;
}

// Two separate countdowns: the timeout finishes the bubble even while m_keepOpen is set, the
// closing one only once StartClosing has cleared it.
void RecordingDialogBubble::Tick(float dt) {
    if (m_closing >= 0.0f) {
        m_closing -= dt;
        if (m_closing < 0.0f && !m_keepOpen) m_finished = true;
    }
    if (m_timeout < 0.0f) return;
    m_timeout -= dt;
    if (m_timeout < 0.0f) m_finished = true;
}

void RecordingDialogBubble::StartClosing() {
    calls.push_back("StartClosing()");
    m_closing = kClosingTime;
    m_keepOpen = false;
}

std::unique_ptr<wvh::WVHMiniTimerBase> RecordingGameUI::CreateMiniTimer(const std::string& name, math::Counter*,
                                                                  const math::Vec2&, int32_t kind, float) {
    calls.push_back("CreateMiniTimer(" + name + ", " + std::to_string(kind) + ")");
    return std::make_unique<RecordingMiniTimer>();
}

void RecordingGameUI::UnqueuePickup(bool newest) {
    // Removing from an empty vector would be undefined behaviour.
    if (pickups.empty()) return;
    if (newest)
        pickups.pop_back();
    else
        pickups.erase(pickups.begin());
}

void RecordingGameUI::ShowAutoFormBubble(wvh::WVHProp*, const std::vector<std::string>& items) {
    calls.push_back("ShowAutoFormBubble(" + Joined(items) + ")");
}
void RecordingGameUI::MergeAutoFormBubble(wvh::WVHProp*, const std::vector<std::string>& items) {
    calls.push_back("MergeAutoFormBubble(" + Joined(items) + ")");
}
void RecordingGameUI::FailAutoFormBubble(wvh::WVHProp*, const std::vector<std::string>& items) {
    calls.push_back("FailAutoFormBubble(" + Joined(items) + ")");
}
void RecordingGameUI::FinishAutoFormBubble(wvh::WVHProp*, const std::vector<std::string>& items) {
    calls.push_back("FinishAutoFormBubble(" + Joined(items) + ")");
}

// ---- dialogs, bubbles and tips ----
void RecordingFloater::AddText(const std::u16string& text, uint32_t argb, int32_t amount, bool deferred) {
    std::ostringstream line;
    // std::hex stays in force on the stream, so without std::dec an amount of 16 would be written
    // as 10.
    line << "AddText(" << util::WideToUtf8(text) << ", " << std::hex << argb << std::dec << ", " << amount << ", "
         << deferred << ")";
    calls.push_back(line.str());
}

}  // namespace testsupport
