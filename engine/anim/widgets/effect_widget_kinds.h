#pragma once
// The widget kinds that draw the animation library's effects inside panels: the particle
// widget ("part2d") and the banner ("banner"). The UI's panel-file factory cannot name them
// itself (the UI sits below this library); anim::ConnectSeams registers them.

namespace ui {

// Registers "part2d" and "banner" with the panel-file factory.
void RegisterEffectWidgetKinds();

}  // namespace ui
