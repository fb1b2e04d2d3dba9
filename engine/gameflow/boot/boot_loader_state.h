#pragma once
// gameflow::BootLoaderState: one boot page being shown. It runs three phases on its
// counters, fade-in, stay and fade-out, and is done when all three have run out; a skip
// jumps to the fade-out at the brightness reached. A page with a sound plays it once when
// its sound counter runs out (by default at the end of the fade-in). Kinds derive from it
// and are made by keyword through BootStateFactory (a picture, a video clip).

#include <cstdint>
#include <memory>
#include <string>

#include "engine/core/math/counter.h"
#include "engine/gameflow/boot/boot_loader.h"

namespace gameflow {

class BootLoaderState {
public:
    // The factory's object for the kind, its kind name set to the keyword; null, with
    // "unable to create Visual object object <kind>" logged, for an unknown kind.
    static std::unique_ptr<BootLoaderState> CreateFromName(const std::string& kind, BootLoader& owner);

    explicit BootLoaderState(BootLoader& owner);
    // Stops the page's sound when one plays.
    virtual ~BootLoaderState();
    BootLoaderState(const BootLoaderState&) = delete;
    BootLoaderState& operator=(const BootLoaderState&) = delete;

    // Each counter's duration and remaining time, in seconds.
    virtual void SetTimes(float stay, float fadeIn, float fadeOut);
    virtual void SetImage(const std::string& name) { m_imageName = name; }
    // The sound plays once after soundTime seconds; a negative time: when the fade-in ends.
    virtual void SetSound(const std::string& name, float soundTime);
    virtual void Render() = 0;
    // Advances the phase that runs (or sets done), then the sound's delay.
    virtual void Tick(float dt);
    // False when the page has nothing to show; the boot loader then drops it.
    virtual bool IsValid() { return true; }
    virtual void OnStart() {}
    virtual void OnEnd() {}

    // Brightness 0 to 1: the fade-in's progress, 1 while staying, then 1 - the fade-out's
    // progress.
    float GetAlpha() const;
    // Straight to the fade-out, starting at the brightness reached.
    void SkipToFadeOut();

    bool IsDone() const { return m_done; }
    const math::Counter& GetFadeInCounter() const { return m_fadeIn; }
    const math::Counter& GetStayCounter() const { return m_stay; }
    const math::Counter& GetFadeOutCounter() const { return m_fadeOut; }
    const math::Counter& GetSoundCounter() const { return m_soundCounter; }
    const std::string& GetImageName() const { return m_imageName; }
    const std::string& GetKindName() const { return m_kindName; }
    void SetKindName(const std::string& kind) { m_kindName = kind; }
    const std::string& GetSoundName() const { return m_soundName; }
    // The audio channel of the page's sound; 0 before it plays or when it could not.
    uint32_t GetSoundChannel() const { return m_soundChannel; }

    // Copied from the page record by the boot loader.
    bool m_allowSkip = true;
    bool m_playDuringFadeIn = false;
    bool m_fullscreen = false;
    int32_t m_fullscreenMode = 1;
    BootLoader::PageInfo* m_page = nullptr;  // the record the page was made from; not owned

protected:
    BootLoader& GetOwner() const { return m_owner; }
    // A black untextured quad over the whole screen, its alpha 1 - GetAlpha: the clip pages
    // fade through it. Not drawn while the page stays after its fade-in.
    void DrawFadeQuad() const;

    math::Counter m_fadeIn;
    math::Counter m_stay;
    math::Counter m_fadeOut;
    math::Counter m_soundCounter;
    std::string m_imageName;
    std::string m_kindName;
    std::string m_soundName;
    uint32_t m_soundChannel = 0;
    bool m_done = false;

private:
    BootLoader& m_owner;
};

}  // namespace gameflow
