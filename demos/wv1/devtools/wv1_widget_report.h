#pragma once
// wv1::WidgetReport: in developer mode, Ctrl+W describes the widgets shown on screen in one
// COMMENT line of the log, for tools that check a screen's layout from outside (a process
// test looks at every screen at several screen sizes). The line:
//
//   Widget report: screen=1366x768 window=0,0,1366,768
//     widgets=main_menu/button_play:583,250,200,52:t=640,262,86,28;...
//
// (one line in the log), fields separated by single blanks:
// - screen: the logical screen's width and height in pixels; every widget rectangle below
//   is in those pixels, x,y the top-left corner, then width,height (rounded).
// - window: where the logical screen lies in the window, x,y,width,height in window pixels
//   (letterbox bars outside it).
// - widgets: one entry per shown widget, ";" between entries, panels from the bottom up and
//   each panel's tree depth first: panel/widget (the panel's name and the widget's, the
//   panel's own entry "panel/panel"), its rectangle, and when it draws a text ":t=" and the
//   rectangle of the text's ink as last drawn. "-" when nothing is shown. An open tip of the
//   running level comes last, above every panel, as the panel "tip": "tip/window" (its frame,
//   and as its text the box its text is laid out in) and "tip/ok" (its OK label).
// A widget is shown when it and all its parents are visible, it is not fully transparent,
// and it draws a picture or a text. Names lose blanks and the separators (" =;:,/") to "_".
// Main thread only.

#include <string>

namespace wv1 {

class WidgetReport {
public:
    static constexpr const char* kPrefix = "Widget report: ";
    // The panel name an open tip is reported under.
    static constexpr const char* kTipPanel = "tip";

    // The line for the panels as they stand, prefix included.
    static std::string Describe();
    // Once per frame: logs the line when Ctrl+W went down since the last frame.
    static void Tick();
};

}  // namespace wv1
