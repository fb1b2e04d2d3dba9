#pragma once
// Lets the UI's particle movers (widget outlines, the popup animations' particle steps) play
// cached particle systems: installs a maker that takes a system from Part2DCache and gives it
// back when the mover lets go of it.

namespace part2d {

void ConnectMoverParticles();

}  // namespace part2d
