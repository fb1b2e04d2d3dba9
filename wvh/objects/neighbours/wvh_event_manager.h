#pragma once
// The level's event manager as its neighbours reach it: the class itself lives with the level
// events (wvh/objects/events/).

#include "wvh/objects/events/wvh_event_manager.h"
