#pragma once
// console::Console: the process-wide Lua command line. It owns one Lua state, loaded with
// the start-up script, and runs single lines of Lua in it: the engine's script runner for
// start-up lines, widget event scripts, state scripts and delayed commands. For developers
// it is also an overlay at the top of the screen, opened with a toggle key, with an input
// line, a history of entered lines and the last output lines (which can include the log's
// text, through LogCallback).
//
// Main thread only, except LogCallback, which runs on whatever thread writes a log entry.

#include <cstdint>
#include <deque>
#include <mutex>
#include <string>
#include <vector>

#include "engine/core/script/scripthelper.h"
#include "engine/ui/input/keyboard_listener.h"

namespace fonts { class Font; }

namespace console {

class Console : public input::KeyboardListener {
public:
    static constexpr size_t kMaxOutputLines = 50;
    // A text ending in a line feed this long or longer is not shown.
    static constexpr size_t kMaxLogLineLength = 1024;
    static constexpr uint32_t kDefaultToggleKey = 122;  // F11
    static constexpr uint32_t kBackgroundColour = 0x32000096;

    // The one console, built on first use.
    static Console& Instance();
    // The one console once it is set up (Init ran on it and Shutdown has not since), else
    // null. Asking never builds it: a console built in the middle of a key event would
    // join the keyboard's listeners half-way.
    static Console* GetReady();
    // The console path of the engine's script runners (widget events, state scripts,
    // delayed commands, start-up lines): Execute on the ready console; false without one.
    static bool ExecuteLine(const std::string& line);

    // The process uses Instance(); tests may build consoles of their own. A console
    // registers with the keyboard and becomes the log's first text callback; destroying it
    // removes the callback.
    Console();
    ~Console() override;

    // Makes a fresh Lua state and runs the script file in it; reads the optional table
    // "Console" ("TextHeight", "BackgroundHeight"); stores the overlay's font name.
    void Init(const std::string& scriptFile, const std::string& fontName);
    // Runs one line of Lua. The close command closes the overlay instead. With echo on, the
    // line is added to the output first; then what the line prints and, when it fails, Lua's
    // error message follow (the script level of the log reaches the output while it runs).
    // True when the line ran without a Lua error (an empty line or no state: false).
    bool Execute(const std::string& line);
    // Keeps at most the last kMaxOutputLines lines.
    void AddOutputLine(const std::string& text);
    // The log's text callback: AddOutputLine; always 1.
    int32_t LogCallback(const char* text);
    // Draws the overlay while open and not disabled.
    void Render();
    // Closes the Lua state (the application's shutdown).
    void Shutdown();
    bool IsInitialised() const { return m_initialised; }

    void SetDisabled(bool disabled) { m_disabled = disabled; }
    bool IsDisabled() const { return m_disabled; }
    void SetEcho(bool echo) { m_echo = echo; }
    bool IsEcho() const { return m_echo; }
    bool IsOpen() const { return m_open; }
    void SetOpen(bool open) { m_open = open; }
    // The key that opens and closes the overlay (a Windows virtual-key code).
    void SetToggleKey(uint32_t key) { m_toggleKey = key; }
    uint32_t GetToggleKey() const { return m_toggleKey; }
    void SetCloseCommand(const std::string& command) { m_closeCommand = command; }

    const std::string& GetFontName() const { return m_fontName; }
    // Oldest first.
    std::vector<std::string> GetOutputLines() const;
    const std::string& GetInputLine() const { return m_inputLine; }
    const std::vector<std::string>& GetHistory() const { return m_history; }
    float GetBackgroundHeight() const { return m_backgroundHeight; }
    float GetTextBottom() const { return m_textBottom; }
    lua_State* GetState() const { return m_state.get(); }

    // Keyboard.
    void OnKeyDown(const input::KeyState& key) override;
    void OnChar(uint32_t character) override;

private:
    // Execute with the echo given; the input line shows the entered line itself.
    bool Run(const std::string& line, bool echo);
    void DrawBackground();
    void DrawOutputLines(fonts::Font& font);

    bool m_initialised = false;
    std::string m_fontName;
    std::string m_closeCommand = "/q";
    uint32_t m_toggleKey = kDefaultToggleKey;
    bool m_open = false;
    bool m_disabled = false;
    bool m_echo = true;
    // The log callback may add lines from another thread.
    mutable std::mutex m_outputMutex;
    std::deque<std::string> m_outputLines;
    std::string m_inputLine;
    script::StatePtr m_state;
    float m_backgroundHeight = 0.45f;
    float m_textBottom = 0.35f;
    int32_t m_historyIndex = 0;
    std::vector<std::string> m_history;
};

}  // namespace console
