// The transport roads' shapes and the rules their measures keep (transport_roads.h).

#include "tools/scenegen/transport_roads.h"

#include <algorithm>

namespace scenegen::transport_roads {

std::vector<std::string> shapes_of(const Route& r, bool jump_ramp) {
  std::vector<std::string> out;
  if (r.side == 0) out.push_back("straight");
  else if (r.hairpin > 0) out.push_back("hairpin");
  else if (r.island > 0) out.push_back("roundabout");
  else if (r.dogleg > 0) out.push_back("S-bend");
  else out.push_back("bend");
  if (r.cones > 0) out.push_back("cone slalom");
  if (r.parked > 0) out.push_back("parked cars");
  if (r.gate > 0) out.push_back("narrow gate");
  if (r.blocks > 0) out.push_back("blocks");
  if (jump_ramp) out.push_back("jump ramp");
  if (r.bridge > 0) out.push_back("bridge");
  return out;
}

// A hairpin's lanes lie apart with room between them and are long enough to take; a roundabout
// stands alone at a single corner with room to come in and leave; a bridge has its approach to
// itself, with room to line up before it and after it.
std::string road_fault(const Route& r, bool jump_ramp) {
  if (r.hairpin > 0 && r.island > 0) return "a road has a hairpin or a roundabout, not both";
  if (r.hairpin > 0) {
    if (r.side == 0 || r.dogleg > 0) return "a hairpin takes a side road and no other bend";
    if (r.hairpin < r.width + 3.0f) return "the hairpin's lanes are less than 3 m apart";
    if (r.run < r.hairpin + 8.0f) return "the road into the hairpin is shorter than 8 m";
    if (r.approach < hairpin_low(r) + 12.0f) return "the hairpin's lane is shorter than 12 m";
    if (r.blocks > 0) return "blocks would close the hairpin";
  }
  if (r.island > 0) {
    if (r.side == 0 || r.dogleg > 0) return "a roundabout takes a single corner";
    if (r.cones > 0 || r.blocks > 0 || r.gate > 0 || r.parked > 0 || jump_ramp)
      return "nothing but the island stands at a roundabout";
    if (r.island < 2.0f) return "the roundabout's island is under 2 m in radius";
    if (std::min(r.run, r.approach) < r.island + r.width + 8.0f)
      return "the roads in and out of the roundabout are shorter than 8 m";
  }
  if (r.bridge > 0) {
    if (r.hairpin > 0) return "a bridge's road has no hairpin";
    if (r.cones > 0 || r.parked > 0 || r.gate > 0 || jump_ramp)
      return "nothing but the bridge stands on its approach";
    if (r.bridge < 0.5f || r.bridge > 1.5f) return "a bridge's deck is under 0.5 m or over 1.5 m high";
    // After the corner (round a roundabout, past its ring) a straight of 6 m before the ramp up.
    const float corner = r.side == 0 ? 0.0f : r.island > 0 ? r.island + r.width : r.width / 2;
    if (r.approach < kBridgeFrom + bridge_length() + corner + 6.0f)
      return "the approach leaves less than 6 m straight before the bridge";
  }
  return {};
}

const std::vector<std::string>& wanted_shapes() {
  static const std::vector<std::string> wanted{"S-bend",    "hairpin",     "roundabout",
                                               "jump ramp", "narrow gate", "parked cars",
                                               "bridge"};
  return wanted;
}

std::vector<std::string> missing_shapes(const std::vector<std::vector<std::string>>& roads) {
  std::vector<std::string> missing;
  for (const std::string& want : wanted_shapes()) {
    const bool found = std::any_of(roads.begin(), roads.end(), [&](const std::vector<std::string>& shapes) {
      return std::find(shapes.begin(), shapes.end(), want) != shapes.end();
    });
    if (!found) missing.push_back(want);
  }
  return missing;
}

}  // namespace scenegen::transport_roads
