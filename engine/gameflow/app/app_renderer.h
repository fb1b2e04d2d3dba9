#pragma once
// The application's renderer: the device renderer, whose fonts are FreeType fonts with
// their glyph cache on the graphics device. The renderer layer cannot name the text layer's
// fonts, so the application, which sits above both, joins them here.

namespace gameflow {

// Makes Graphics::Create build the application's renderer.
void InstallAppRenderer();

// Starts translating the renderer's shader sources on a worker thread, so that they are ready
// when its device is made; the window opens in the meantime. Call before the window is made;
// nothing while a translation is pending.
void StartAppRendererShaders();

}  // namespace gameflow
