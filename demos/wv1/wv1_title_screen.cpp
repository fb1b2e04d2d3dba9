/*
 * Draws a title and a greeting on a plain background, one complete scene per Render call. The
 * constructor fetches the fonts and texts once, and Render uses them until the screen is
 * destroyed. RequestScreenshot only stores a frame number and a name, which Render compares with
 * its own frame count.
 */
#include "demos/wv1/wv1_title_screen.h"

#include "engine/core/log/logger.h"
#include "engine/gameflow/app/app_services.h"
#include "engine/gameflow/console/console.h"
#include "engine/graphics/graphics.h"
#include "engine/text/fonts/font.h"
#include "engine/text/fonts/font_manager.h"
#include "engine/text/localization/strman.h"

namespace {

constexpr uint32_t kBackground = 0xFF2B3A55;  // ARGB: deep blue
constexpr uint32_t kTitleColour = 0xFFF4E3C1;
constexpr uint32_t kTextColour = 0xFFFFFFFF;

void OnScreenshotSaved(const ScreenshotRequest& request) { LOG_INIT << "Screenshot saved: " << request.fullName; }

}  // namespace

WV1TitleScreen::WV1TitleScreen() {
    FontManager& fonts = FontManager::Instance();
    m_titleFont = fonts.AddFont("title", "verdana", 0, 48, false, 700, 0, 0);
    m_textFont = fonts.AddFont("text", "verdana", 0, 24, false, 500, 0, 0);
    // A missing font is not fatal: Render tests each font, so the background and any remaining
    // text still appear.
    if (!m_titleFont || !m_textFont) LOG_ERROR << "The title screen has no fonts: its texts are not drawn";
    m_title = u"Mabel's Thimbles";
    m_greeting = lang::StrMan::Instance().Get("WELCOME_TXT", u"Welcome!");
}

bool WV1TitleScreen::Render() {
    Graphics* renderer = Graphics::Instance();
    // A frame that cannot begin is not counted, so it does not use up a screenshot's frame number.
    if (!renderer || !renderer->BeginScene()) return false;
    renderer->ResetRenderStates();
    renderer->Clear(kBackground, 1.0f, 0, true, true, true);
    const math::Vec2 box(1.0f, 1.0f);
    if (m_titleFont) m_titleFont->DrawCenteredW(m_title, math::Vec2(0.5f, 0.4f), box, 0, kTitleColour);
    if (m_textFont) m_textFont->DrawCenteredW(m_greeting, math::Vec2(0.5f, 0.58f), box, 0, kTextColour);
    FontManager::Instance().RenderCache();
    console::Console::Instance().Render();
    gameflow::AppServices::Get().DrawCursor();
    // The count goes up only after Present, so the frame in progress is m_framesDrawn + 1: a
    // request for frame 1 matches while the count is 0. A number already passed never matches.
    if (m_screenshotFrame > 0 && m_framesDrawn + 1 == m_screenshotFrame) {
        renderer->RequestScreenshot(m_screenshotName, 0, &OnScreenshotSaved, 0);
    }
    renderer->EndScene();
    renderer->Present();
    if (m_framesDrawn++ == 0) LOG_INIT << "First frame drawn";
    return true;
}

void WV1TitleScreen::RequestScreenshot(int frame, const std::string& baseName) {
    m_screenshotFrame = frame;
    m_screenshotName = baseName;
}
