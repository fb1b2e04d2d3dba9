#pragma once
// Connects the level layer to the framework factory: from now on WVHConfig's default
// CreateController makes a WVHController and CreateCustomerGroup a WVHCustomerGroup for a
// WVHLevel (none for any other level), and CreateFloater a WVHFloater. Idempotent; every
// WVHLevel calls it when it is made, before it makes its controller.

namespace wvh {

void ConnectLevelLayer();

}  // namespace wvh
