#pragma once
// Where things stand on the ground, the ground darkens: a soft dark mark laid under a house, a
// tree, a lamp post, a parked car or the truck, made when the scene is made (the mark is the
// model contact_shadow.glb: dark in the middle, fading out to its edge, in the shared
// see-through material "Ground_Contact"). It casts no shadow and nothing collides with it.

#include <string>

#include "tools/scenegen/objects.h"

namespace scenegen::ground_contact {

// The mark for a footprint of `width` by `length` metres (x by z of the object it lies under)
// centred at (x, z) in its parent's space, reaching `spread` metres past the footprint on every
// side, lying `y` above the ground (its parent's origin at ground level). The mark is dark out to
// about a quarter of its size from its middle and fades out beyond: a spread of about half the
// footprint starts the fading near the footprint's edge.
J mark(double x, double z, double width, double length, double spread, double y = 0.02);

// The mark as a child of an object whose own scale is its size (`sx` by `sy` by `sz` metres, its
// middle `centre_y` above the ground): placed and stretched in that object's space, so that it
// reaches `spread` metres past its footprint on every side.
J under_scaled(double sx, double sy, double sz, double centre_y, double spread);

// The strip along such an object whose length (its x scale) varies from one to the next (a
// block, a kerb): dark under it from end to end, fading out `spread` metres to its sides.
J strip_under_scaled(double sy, double sz, double centre_y, double spread);

// The mark along a wall, a fence or a kerb `width` metres thick and `length` long (x by z of the
// object, the strip running along its z) centred at (x, z): dark under it, fading out `spread`
// metres to each side, the same all along (contact_strip.glb).
J strip(double x, double z, double width, double length, double spread, double y = 0.02);

}  // namespace scenegen::ground_contact
