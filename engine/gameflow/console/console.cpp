/*
 * Runs single lines of Lua in one owned state and draws a text overlay fed by the keyboard and the
 * log. Scripts enter through ExecuteLine or Execute, the typed line through OnKeyDown, and both
 * paths meet in Run, which lets script log output reach LogCallback while the line runs.
 * Everything shown ends in AddOutputLine, whose list is guarded by a mutex because log entries can
 * come from other threads. Init has to run on the shared console before ExecuteLine can reach it,
 * and Shutdown closes that path again.
 */
#include "engine/gameflow/console/console.h"

#include <algorithm>

#include "engine/core/log/logger.h"
#include "engine/core/math/screen_metrics.h"
#include "engine/core/strings/string_util.h"
#include "engine/graphics/builders/quad_builders.h"
#include "engine/graphics/builders/vertex2d.h"
#include "engine/graphics/graphics.h"
#include "engine/text/fonts/font.h"
#include "engine/text/fonts/font_manager.h"
#include "engine/ui/input/clipboard.h"
#include "engine/ui/input/modifier_keys.h"
#include "platform/window/virtual_key_codes.h"

namespace console {

namespace {

namespace vk = platform::vk;

// Typed characters the input line takes: printable ASCII.
constexpr uint32_t kFirstTyped = 32;
constexpr uint32_t kLastTyped = 127;

constexpr float kLineLeft = 0.02f;
constexpr float kInputLeft = 0.01f;

Console* g_instance = nullptr;  // the one console, once built

}  // namespace

Console& Console::Instance() {
    static Console& console = *new Console();
    // Set only after the constructor has returned, so GetReady still gives null while the console
    // is being built. A console made without Instance is never stored here, and ExecuteLine does
    // not reach it.
    g_instance = &console;
    return console;
}

Console* Console::GetReady() { return g_instance && g_instance->m_initialised ? g_instance : nullptr; }

bool Console::ExecuteLine(const std::string& line) {
    Console* console = GetReady();
    return console && console->Execute(line);
}

Console::Console() {
    // The callback captures this, which is why the destructor has to take it out of the logger.
    util::Logger::Instance().SetCallbackA([this](const char* text) { return LogCallback(text); });
}

Console::~Console() {
    util::Logger::Instance().SetCallbackA({});
    if (g_instance == this) g_instance = nullptr;
}

void Console::Init(const std::string& scriptFile, const std::string& fontName) {
    // The console runs the game's own scripts (start-up, widget events, state scripts), so
    // its state is a trusted game-data state with the standard libraries.
    m_state.reset(script::ScriptHelper::CreateState(true));
    // A script that fails to run only logs a warning: the console still becomes initialised and
    // accepts lines.
    if (!script::ScriptHelper::DoFile(m_state.get(), scriptFile))
        LOG_WARNING << "Unable to open Console file " << scriptFile;

    const script::LuaRef settings = script::ScriptHelper::GetGlobalTable(m_state.get(), "Console");
    // The current values serve as defaults, so a missing entry keeps 0.35 for the text and 0.45
    // for the background, or whatever an earlier Init had read.
    m_textBottom = script::ScriptHelper::GetTableFloat(settings, "TextHeight", m_textBottom);
    m_backgroundHeight = script::ScriptHelper::GetTableFloat(settings, "BackgroundHeight", m_backgroundHeight);
    m_fontName = fontName;
    m_initialised = true;
}

void Console::Shutdown() {
    m_state.reset();
    m_initialised = false;
}

bool Console::Execute(const std::string& line) { return Run(line, m_echo); }

// The close command is tested before the state, so it works even without one. The whole line must
// match, ignoring case: "/Q" closes, "/q" followed by a space goes to Lua. An empty close command
// turns the test off.
bool Console::Run(const std::string& line, bool echo) {
    if (line.empty()) return false;
    if (!m_closeCommand.empty() && util::ToLower(line) == util::ToLower(m_closeCommand)) {
        m_open = false;
        return true;
    }
    if (!m_state) return false;
    if (echo) AddOutputLine(line);
    // Lua's print and its error messages are script-level log entries: while the line runs
    // they also reach the output through LogCallback.
    util::Logger& log = util::Logger::Instance();
    // The mask found here is put back after the line, so a line run from inside another one
    // restores the outer line's mask and not a fixed value.
    const int32_t mask = log.GetLevelMask(util::MSG_SCRIPT);
    log.SetLevelMask(util::MSG_SCRIPT, mask | util::LOG_CALLBACK_A);
    const bool ran = script::ScriptHelper::DoString(m_state.get(), line);
    log.SetLevelMask(util::MSG_SCRIPT, mask);
    return ran;
}

void Console::AddOutputLine(const std::string& text) {
    if (text.empty()) return;
    std::string line = text;
    if (line.back() == '\n') {
        line.pop_back();
        // Measured after the line feed is removed: 1023 characters plus a feed are kept, 1024 plus
        // a feed are dropped. Text without a final feed skips this test.
        if (line.size() >= kMaxLogLineLength) return;
    }
    std::lock_guard<std::mutex> lock(m_outputMutex);
    m_outputLines.push_back(std::move(line));
    while (m_outputLines.size() > kMaxOutputLines) m_outputLines.pop_front();
}

int32_t Console::LogCallback(const char* text) {
    if (text) AddOutputLine(text);
    return 1;
}

// Returns a copy, so the drawing code can walk the lines without holding the lock against threads
// that are logging.
std::vector<std::string> Console::GetOutputLines() const {
    std::lock_guard<std::mutex> lock(m_outputMutex);
    return std::vector<std::string>(m_outputLines.begin(), m_outputLines.end());
}

// ---- keyboard ----

void Console::OnKeyDown(const input::KeyState& key) {
    if (m_disabled) return;
    // The key that closes the overlay stops at the next test. While disabled, the toggle is
    // ignored too, and m_open keeps its value for when the console is enabled again.
    if (key.key == m_toggleKey) m_open = !m_open;
    if (!m_open) return;

    switch (key.key) {
        case vk::kBackspace:
            if (!m_inputLine.empty()) m_inputLine.pop_back();
            break;
        case vk::kReturn: {
            const std::string line = m_inputLine;
            AddOutputLine(line);
            // Echo is off because the line was added just above; with it on, the line would show
            // twice.
            Run(line, false);
            m_history.push_back(line);
            // One past the newest entry, so the next Up recalls the line just entered: with three
            // lines the index is 3 and Up moves it to 2.
            m_historyIndex = static_cast<int32_t>(m_history.size());
            m_inputLine.clear();
            break;
        }
        case vk::kUp:
            if (m_historyIndex > 0) {
                --m_historyIndex;
                m_inputLine = m_history[m_historyIndex];
            }
            break;
        case vk::kDown:
            // Stops at the newest entry: with three lines the index does not go beyond 2. Recalled
            // text is a copy, so editing it leaves the history unchanged.
            if (m_historyIndex < static_cast<int32_t>(m_history.size()) - 1) {
                ++m_historyIndex;
                m_inputLine = m_history[m_historyIndex];
            }
            break;
        case vk::kInsert:
            if (input::IsShiftDown()) {
                std::string pasted;
                if (input::GetClipboardText(pasted)) m_inputLine += pasted;
            }
            break;
        default:
            break;
    }
}

void Console::OnChar(uint32_t character) {
    if (m_disabled || !m_open) return;
    // Control characters such as backspace (8) and return (13) fall below the range; OnKeyDown
    // handles those keys.
    if (character >= kFirstTyped && character <= kLastTyped) m_inputLine += static_cast<char>(character);
}

// ---- drawing ----

void Console::Render() {
    if (m_disabled || !m_open) return;
    fonts::FontManager& fonts = fonts::FontManager::Instance();
    fonts::Font* font = m_fontName.empty() ? nullptr : fonts.GetFont(m_fontName);
    if (!font) font = fonts.GetDefaultFont();
    if (!font) return;

    DrawBackground();
    DrawOutputLines(*font);
    fonts::Font* metricsFont = fonts.GetDefaultFont() ? fonts.GetDefaultFont() : font;
    // The text goes through "%s" so that a percent sign in the typed line is not read as a format.
    // The line sits one default-font height above the background's lower edge.
    fonts.PrintfFont(font, math::Vec2(kInputLeft, m_backgroundHeight - metricsFont->GetHeightNormalised()), "%s",
                     m_inputLine.c_str());
    fonts.RenderCache();
}

void Console::DrawBackground() {
    graphics::Graphics* graphics = graphics::Graphics::Instance();
    if (!graphics) return;
    graphics::Vertex2D vertices[6];
    const uint32_t count = BuildQuad(math::Vec2(0.0f, 0.0f), math::Vec2(1.0f, m_backgroundHeight),
                                     math::Vec2(0.0f, 0.0f), math::Vec2(1.0f, 1.0f), kBackgroundColour, vertices);
    // No texture, so the quad shows its plain colour, blended by alpha over the picture already
    // drawn.
    graphics->SetTexture(0, nullptr);
    graphics->SetRenderState(graphics::kRenderStateSrcBlend, graphics::kBlendSrcAlpha);
    graphics->SetRenderState(graphics::kRenderStateDestBlend, graphics::kBlendInvSrcAlpha);
    graphics->DrawVertex2D(vertices, count, graphics::kPrimitiveTriangleList);
}

void Console::DrawOutputLines(fonts::Font& font) {
    if (m_textBottom <= 0.0f) return;
    const std::vector<std::string> lines = GetOutputLines();
    const math::Vec2 box(1.0f, 1.0f);
    const float onePixel = math::GetScreenMetrics().invHeight;
    float y = m_textBottom;
    // Goes from the newest line upwards until the top of the screen is reached; older lines beyond
    // that are not drawn.
    for (auto line = lines.rbegin(); line != lines.rend() && y > 0.0f; ++line) {
        math::Vec2 position(kLineLeft, y);
        math::Vec2 size;
        font.Measure(*line, box, position, size, fonts::kFontWrap, nullptr);
        // Moves up by the measured height, which covers wrapped lines, less one pixel. With a
        // height of 0.02 on a screen 1000 pixels high, y goes from 0.35 to 0.331.
        y -= size.y - onePixel;
        font.Draw(*line, math::Vec2(kLineLeft, y), box, fonts::kFontWrap, 0xFFFFFFFF);
    }
}

}  // namespace console
