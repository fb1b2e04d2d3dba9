#pragma once
// The widget kinds and widget events, and the keywords that name them in panel files. An
// event's name is also the panel-file key of its script; the five events without a name
// all share the key "unknown".

#include <cstdint>
#include <string>

namespace ui {

enum WidgetKind : int32_t {
    kKindWidget = 0,
    kKindPanel = 1,
    kKindProgress = 2,
    kKindSlider = 3,
    kKindVerSlider = 4,
    kKindDropDown = 5,
    kKindMultiLine = 6,
    kKindCheckBox = 7,
    kKindFlash = 8,
    kKindVideo = 9,
    kKindMovie = 10,
    kKindPartSys = 11,
    kKindPart2D = 12,
    kKindBanner = 13,
    kKindCalendar = 14,
    kKindGraph = 15,
    kKindPolyLine = 16,
    kKindFlexEffect = 17,
    kKindList = 18,
    kKindBiped = 19,
    kKindDrag = 20,
    kKindRoller = 21,
    kKindScrollList = 22,
    kKindTouchScroll = 23,
    kKindDial = 24,
    kKindCoverFlow = 25,
    kKindAutoArrange = 26,
    kKindStream = 27,
    kKindVAnim = 28,
    kKindCount = 29
};

enum WidgetEvent : int32_t {
    kEventOnLoad = 0,
    kEventGainFocus = 1,
    kEventLooseFocus = 2,
    kEventDrag = 3,
    kEventDrop = 4,
    kEventMouseOver = 5,
    kEventMouseOff = 6,
    kEventHoover = 7,
    kEventLmbClick = 8,
    kEventLmbDblClick = 9,
    kEventLmbRepeat = 10,
    kEventRmbClick = 11,
    kEventRmbDblClick = 12,
    kEventRmbRepeat = 13,
    kEventLmbRelease = 14,
    kEventRmbRelease = 15,
    kEventLmbLongPress = 16,
    kEventRmbLongPress = 17,
    kEventSliderChange = 18,
    kEventUnused19 = 19,
    kEventClipStarted = 20,
    kEventClipEnded = 21,
    kEventTextEnter = 22,
    kEventTextInput = 23,
    kEventCharInput = 24,
    kEventSelected = 25,
    kEventUpKey = 26,
    kEventDownKey = 27,
    kEventLeftKey = 28,
    kEventRightKey = 29,
    kEventTabKey = 30,
    kEventGraphRisen = 31,
    kEventGraphDropped = 32,
    kEventMoversDone = 33,
    kEventLayoutMoved = 34,
    kEventCount = 35
};

// "widget" for a number outside the table.
const char* GetKindName(int32_t kind);
// The kind of a keyword, compared without regard to case; -1 when unknown.
int32_t GetKindByName(const std::string& keyword);
// "unknown" for the ids without a name and for ids outside the table.
const char* GetEventName(int32_t id);

}  // namespace ui
