#pragma once
// The widget kinds of this family that play video clips: the stream widget ("stream") and
// the movie widget ("movie").

namespace ui {

// Registers "stream" and "movie" with the panel-file factory.
void RegisterVideoKinds();

}  // namespace ui
