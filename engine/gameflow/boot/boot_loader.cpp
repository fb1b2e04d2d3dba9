// The boot loader's sequence: ticking, changing page, skipping and the input faces.
#include "engine/gameflow/boot/boot_loader.h"

#include "engine/audio/audio.h"
#include "engine/core/log/logger.h"
#include "engine/core/time/clock.h"
#include "engine/gameflow/boot/boot_loader_state.h"
#include "engine/graphics/window/window_handler.h"

namespace gameflow {

BootLoader::BootLoader(bool skipAllowed, bool externallyClocked)
    : m_externallyClocked(externallyClocked), m_skipAllowed(skipAllowed) {
    // Keys and clicks from before the boot pages must not skip them.
    SetListening(false);
}

// The page object goes before the page records it points to.
BootLoader::~BootLoader() { m_page.reset(); }

void BootLoader::SetFrameCallback(FrameCallback callback, void* user) {
    m_frameCallback = callback;
    m_frameUser = user;
}

void BootLoader::SetListening(bool on) {
    input::KeyboardListener::SetActive(on);
    input::MouseListener::SetActive(on);
}

// Runs one frame: time, sound, the current page, then the window. The page part stops once the
// sequence is done, while the sound and window go on being served.
void BootLoader::Tick() {
    util::Clock& clock = util::Clock::Instance();
    if (!m_externallyClocked) clock.Tick();
    const float now = clock.GetTime();
    // A negative last time means that no tick has run yet, so input is heard from the first frame
    // on.
    if (m_lastTickTime < 0.0f) SetListening(true);
    m_lastTickTime = now;

    const float dt = clock.GetDt();
    audio::Audio::Instance().Update(dt);

    if (m_current < 0) GoToPage(0);

    if (!m_done && m_page) {
        m_page->Tick(dt);
        if (m_page->IsDone()) {
            // Must precede GoToPage, which destroys the page object when it moves to the next one.
            m_page->OnEnd();
            GoToPage(m_current + 1);
        }
    }

    if (graphics::WindowHandler* window = graphics::WindowHandler::Instance()) {
        window->PaceFrame();
        window->Tick(dt);
        // Closing the window ends the sequence at whatever page is showing, without its OnEnd.
        if (window->IsQuitting()) m_done = true;
    }
}

// Starts the page at the index, dropping pages that cannot be made. With logo, broken, title and
// index 1, broken is erased, title moves to 1 and starts. An index past the end stops the input
// and marks the sequence done.
void BootLoader::GoToPage(int32_t index) {
    while (index >= 0 && index < static_cast<int32_t>(m_pages.size())) {
        // Released first, because the page object points to its record in m_pages.
        m_page.reset();
        m_current = index;
        PageInfo& page = *m_pages[static_cast<size_t>(index)];
        m_page = AddPage(page.kind, page.image);
        if (m_page) {
            ApplyPage(*m_page, page);
            return;
        }
        // The following pages move down one place and the same index is tried again.
        m_pages.erase(m_pages.begin() + index);
    }
    SetListening(false);
    m_done = true;
}

// Null means an unknown kind, or a page that is not valid once it has its image; GoToPage then
// erases the record.
std::unique_ptr<BootLoaderState> BootLoader::AddPage(const std::string& kind, const std::string& image) {
    std::unique_ptr<BootLoaderState> state = BootLoaderState::CreateFromName(kind, *this);
    if (!state) {
        LOG_ERROR << "Invalid bootloader state : " << kind << " found. Dropping";
        return nullptr;
    }
    state->SetImage(image);
    if (!state->IsValid()) return nullptr;
    return state;
}

void BootLoader::ApplyPage(BootLoaderState& state, PageInfo& page) {
    state.m_page = &page;
    // A negative time keeps the page's own duration: -1 with an own time of 2 gives 2, while 0
    // stays 0.
    const auto chosen = [](float value, const math::Counter& own) { return value < 0.0f ? own.m_duration : value; };
    state.SetTimes(chosen(page.stayTime, state.GetStayCounter()), chosen(page.fadeInTime, state.GetFadeInCounter()),
                   chosen(page.fadeOutTime, state.GetFadeOutCounter()));
    state.SetSound(page.sound, page.soundTime);
    state.m_allowSkip = page.allowSkip;
    state.m_playDuringFadeIn = page.playDuringFadeIn;
    state.m_fullscreen = page.fullscreen;
    state.m_fullscreenMode = page.fullscreenMode;
    // Comes after all the settings, so that the page starts with its final times, sound and flags.
    state.OnStart();
    m_skipRequested = false;
}

// Takes effect once per page, as ApplyPage clears the request. On a page that forbids skipping,
// the request is not remembered.
void BootLoader::Skip() {
    if (m_skipRequested) return;
    if (m_page && !m_page->m_allowSkip) return;
    if (m_page) m_page->SkipToFadeOut();
    m_skipRequested = true;
}

void BootLoader::OnKeyUp(const input::KeyState& key) {
    (void)key;
    // Both permissions are needed: the loader's here and the page's own in Skip.
    if (m_skipAllowed) Skip();
}

void BootLoader::OnMouseUp(const input::MouseButtonState& button, const input::MousePointer& pointer) {
    (void)button;
    (void)pointer;
    if (m_skipAllowed) Skip();
}

}  // namespace gameflow
