#pragma once
// The application's renderer: the device renderer, whose fonts are FreeType fonts with
// their glyph cache on the graphics device. The renderer layer cannot name the text layer's
// fonts, so the application, which sits above both, joins them here.

namespace gameflow {

// Makes Graphics::Create build the application's renderer.
void InstallAppRenderer();

}  // namespace gameflow
