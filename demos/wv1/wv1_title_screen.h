#pragma once
// WV1TitleScreen: the first screen of the game, shown until the game's own screens exist:
// the game's name and a greeting from the string table on a calm background.

#include <string>

class Font;

class WV1TitleScreen {
public:
    // Makes the screen's two fonts (DejaVu faces through the face aliases).
    WV1TitleScreen();

    // One frame: false when the renderer could not begin the scene.
    bool Render();

    // The frames drawn so far.
    int GetFramesDrawn() const { return m_framesDrawn; }

    // Saves the frame of that number (1 is the first) as a PNG through the renderer's
    // screenshot path: baseName + ".png". A frame number below 1 takes none.
    void RequestScreenshot(int frame, const std::string& baseName);

private:
    Font* m_titleFont = nullptr;
    Font* m_textFont = nullptr;
    std::u16string m_title;
    std::u16string m_greeting;
    int m_framesDrawn = 0;
    int m_screenshotFrame = 0;
    std::string m_screenshotName;
};
