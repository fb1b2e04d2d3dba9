#pragma once
// What the framework's level modes share: the HUD they open their popups through, the
// effects they keep running while the level stands still, and their full-screen fades.

namespace wvh {

class WVHGameUI;
class WVHLevel;

// The level's HUD as the UI layer's HUD; null without a level or such a HUD.
WVHGameUI* GetModeHud(const WVHLevel* level);

// The level advances the special effects with the step its mode leaves it, except while it
// is paused (a popup pauses it): then the mode advances them, so that they never stop and
// never run twice in one frame.
void AdvanceModeEffects(const WVHLevel* level, float step);

// A full-screen untextured black quad at that alpha (0 to 1); nothing without a renderer.
void RenderBlackScreen(float alpha);

}  // namespace wvh
