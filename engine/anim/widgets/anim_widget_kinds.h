#pragma once
// The widget kinds that play this layer's animations: the vector-animation widget ("vanim")
// and the biped widget ("biped"). The UI toolkit cannot see this layer, so they join the
// panel-file factory from here.

namespace ui {

// Registers "vanim" and "biped" with the panel-file factory.
void RegisterAnimWidgetKinds();

}  // namespace ui
