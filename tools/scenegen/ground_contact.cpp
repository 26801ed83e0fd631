/*
 * Lays dark marks under things by stretching a model to the footprint plus the spread, undoing the
 * parent's scale where it has one.
 */
#include "tools/scenegen/ground_contact.h"

namespace scenegen::ground_contact {

J mark(double x, double z, double width, double length, double spread, double y) {
  J o = named("GroundContact");
  place(o, x, y, z);
  resize(o, width + 2.0 * spread, 1, length + 2.0 * spread);
  add(o, renderer("contact_shadow.glb", "Ground_Contact", false));
  return o;
}

J under_scaled(double sx, double sy, double sz, double centre_y, double spread) {
  // With sy = 4 and centre_y = 2 this gives -0.495, which the parent's scale turns into 0.02 above
  // the ground.
  J o = mark(0, 0, sx, sz, spread, (0.02 - centre_y) / sy);
  resize(o, (sx + 2.0 * spread) / sx, 1, (sz + 2.0 * spread) / sz);
  return o;
}

J strip_under_scaled(double sy, double sz, double centre_y, double spread) {
  // Turned to run along the object's x; its own x (across) is the object's z.
  J o = strip(0, 0, sz, 1, spread, (0.02 - centre_y) / sy);
  // Length 1 is the parent's whole x scale; only the width gets the spread.
  resize(o, (sz + 2.0 * spread) / sz, 1, 1);
  turn(o, 0, 90);
  return o;
}

J strip(double x, double z, double width, double length, double spread, double y) {
  J o = named("GroundContact");
  place(o, x, y, z);
  resize(o, width + 2.0 * spread, 1, length);
  add(o, renderer("contact_strip.glb", "Ground_Contact", false));
  return o;
}

}  // namespace scenegen::ground_contact
