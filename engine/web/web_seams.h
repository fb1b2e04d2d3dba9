#pragma once
// Connects the web services to the layers below them, which cannot include them: the UI
// manager hands every panel it loads to the more-games panel (while the application shows
// more games), and the application's start-up, its default main menu and that menu's
// "MORE_GAMES" button reach the more-games pack and panel through the application's
// services. The program calls ConnectSeams once at start-up, before the application is
// made; a second call changes nothing.

namespace web {

void ConnectSeams();

}  // namespace web
