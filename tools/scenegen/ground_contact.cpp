#include "tools/scenegen/ground_contact.h"

namespace scenegen::ground_contact {

J mark(double x, double z, double width, double length, double spread, double y) {
  J o = named("GroundContact");
  place(o, x, y, z);
  resize(o, width + 2.0 * spread, 1, length + 2.0 * spread);
  add(o, renderer("contact_shadow.glb", "Ground_Contact", false));
  return o;
}

}  // namespace scenegen::ground_contact
