#pragma once
// wvh::WVHActor: the walking characters of a level (the heroine, the staff, customers, the
// shop cat). This is the class's foundation: the object factory's "actor" keyword makes one
// through the framework factory's CreateActor, so a game can put its own actor class in
// its place. The figure, the action queue, logics, bubbles and walking build on it.

#include "wvh/objects/wvh_obj.h"

namespace wvh {

class WVHActor : public WVHObj {
public:
    explicit WVHActor(WVHLevel* level) : WVHObj(level) {}

protected:
    // Set from the Actors record: its Groups contain "customer".
    void SetCustomer(bool on) { m_customer = on; }
};

}  // namespace wvh
