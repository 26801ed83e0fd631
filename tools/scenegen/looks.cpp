/*
 * Builds, as JSON, the sky, sun, scenery colours and lamp glow a level is shown with, and the ring
 * of clouds around it. The colours sit in constant tables, one per family; world_look picks a row
 * by the level's place in its mode and pairs it with the family's material names. The cloud ring
 * is the same object for each look: it uses Sky_Cloud, a material both families recolour, so its
 * tint comes from the look.
 */
#include "tools/scenegen/looks.h"

#include <string>
#include <vector>

#include "tools/scenegen/objects.h"

namespace scenegen {

namespace {

struct Rgb {
  double r, g, b;
};

// Rows are filled by position, so a field added or moved here shifts the values in both tables
// below.
struct Look {
  const char* theme;
  Rgb sky, sky_top;
  Rgb sun;
  double sun_intensity, ambient;
  // The family's scenery materials in its order (below), each look's colours.
  std::vector<Rgb> colours;
};

// Transport: the ground, houses, roofs, leaves, kerbs, clouds.
const std::vector<const char*> kTransportMaterials = {"Transport_Ground", "Transport_Building", "Transport_Roof",
                                                      "Transport_Leaves", "Transport_Kerb", "Sky_Cloud"};
// Row order is the order of play. world_look indexes up to 3, so four rows must stay, each with
// six colours to match the names above.
const Look kTransport[] = {
    {"town",
     {0.62, 0.8, 0.95}, {0.24, 0.48, 0.85}, {1.0, 0.97, 0.9}, 1.0, 0.42,
     {{0.36, 0.55, 0.3}, {0.86, 0.79, 0.66}, {0.6, 0.22, 0.16}, {0.2, 0.5, 0.2}, {0.8, 0.8, 0.76}, {1.0, 1.0, 1.0}}},
    {"harbour",
     {0.96, 0.8, 0.62}, {0.34, 0.46, 0.72}, {1.0, 0.84, 0.62}, 0.95, 0.38,
     {{0.44, 0.5, 0.33}, {0.68, 0.74, 0.8}, {0.24, 0.35, 0.5}, {0.26, 0.46, 0.22}, {0.72, 0.7, 0.66}, {1.0, 0.93, 0.86}}},
    {"industrial",
     {0.74, 0.76, 0.78}, {0.5, 0.56, 0.64}, {0.92, 0.94, 0.97}, 0.78, 0.52,
     {{0.46, 0.48, 0.38}, {0.62, 0.6, 0.56}, {0.3, 0.32, 0.36}, {0.26, 0.4, 0.22}, {0.66, 0.66, 0.64}, {0.86, 0.87, 0.89}}},
    {"dusk",
     {0.98, 0.62, 0.42}, {0.26, 0.22, 0.46}, {1.0, 0.66, 0.46}, 0.82, 0.36,
     {{0.3, 0.4, 0.28}, {0.8, 0.68, 0.6}, {0.46, 0.18, 0.2}, {0.16, 0.34, 0.18}, {0.74, 0.7, 0.68}, {1.0, 0.78, 0.7}}},
};

// Parking: the lot's asphalt (its colour times the asphalt texture's grey), the concrete blocks
// and posts, the kerbs, the clouds.
const std::vector<const char*> kParkingMaterials = {"Parking_Ground", "Parking_Concrete", "Parking_Kerb", "Sky_Cloud"};
// Four rows again, but with four colours each, since this family names four materials.
const Look kParking[] = {
    {"car park",
     {0.62, 0.8, 0.95}, {0.24, 0.48, 0.85}, {1.0, 0.97, 0.9}, 1.0, 0.42,
     {{0.7, 0.71, 0.74}, {0.64, 0.64, 0.62}, {0.88, 0.88, 0.84}, {1.0, 1.0, 1.0}}},
    {"downtown",
     {0.8, 0.84, 0.88}, {0.36, 0.52, 0.8}, {1.0, 0.95, 0.86}, 1.05, 0.45,
     {{0.8, 0.78, 0.76}, {0.72, 0.68, 0.62}, {0.92, 0.86, 0.5}, {1.0, 0.98, 0.95}}},
    {"overcast",
     {0.72, 0.74, 0.77}, {0.5, 0.55, 0.62}, {0.9, 0.92, 0.96}, 0.75, 0.55,
     {{0.62, 0.63, 0.66}, {0.58, 0.58, 0.58}, {0.8, 0.8, 0.78}, {0.84, 0.85, 0.88}}},
    {"dusk",
     {0.97, 0.6, 0.42}, {0.24, 0.2, 0.44}, {1.0, 0.66, 0.46}, 0.82, 0.38,
     {{0.66, 0.6, 0.66}, {0.66, 0.6, 0.58}, {0.86, 0.8, 0.74}, {1.0, 0.78, 0.7}}},
};

ordered_json rgb(const Rgb& c) { return ordered_json::array({num(c.r), num(c.g), num(c.b)}); }

// The vehicles' lamps: the headlights' glasses, the light they throw on the road ahead, the tail
// lamps. By day as the materials are (assets/materials.json); at dusk the glasses burn bright
// and the headlights lay a bright pool on the road.
struct Lamp {
  const char* material;
  Rgb day, dusk;  // emission
  double day_alpha, dusk_alpha;
};
// Emission may go above 1, as the headlight's 1.3 does at dusk. Only the beam changes its alpha,
// from 0.2 to 0.8.
const Lamp kLamps[] = {
    {"Vehicle_Headlight", {0.8, 0.78, 0.6}, {1.3, 1.25, 1.0}, 1.0, 1.0},
    {"Vehicle_Beam", {0.25, 0.24, 0.16}, {0.9, 0.84, 0.58}, 0.2, 0.8},
    {"Vehicle_Taillight", {0.28, 0.02, 0.01}, {0.62, 0.05, 0.03}, 1.0, 1.0},
};

}  // namespace

ordered_json cloud_ring() {
  ordered_json o = named("Clouds");
  o["position"] = ordered_json::array({0, 75, 0});
  o["scale"] = ordered_json::array({1100, 70, 1100});
  // The explicit array calls keep components and materials as lists although each holds a single
  // entry.
  o["components"] = ordered_json::array(
      {ordered_json{{"type", "MeshRenderer"}, {"mesh", "clouds.glb"}, {"materials", ordered_json::array({"Sky_Cloud"})}, {"cast_shadow", false}}});
  return o;
}

ordered_json world_look(LookFamily family, int level, int levels) {
  const bool transport = family == LookFamily::transport;
  const Look* looks = transport ? kTransport : kParking;
  const std::vector<const char*>& names = transport ? kTransportMaterials : kParkingMaterials;
  // Four runs of levels, one look each, in order.
  const int run = std::max(1, (levels + 3) / 4);
  // The run length is levels / 4 rounded up. With 10 levels it is 3: levels 0 to 2 take row 0, and
  // level 9 takes row 3. With 5 levels it is 2, so the last row is not reached. The min holds a
  // level past the end on the last row; level must not be negative.
  const Look& l = looks[std::min(3, level / run)];
  ordered_json materials = ordered_json::array(), colours = ordered_json::array();
  // Name k belongs to colour k. The index is not checked, so a look with fewer colours than names
  // would read past its vector.
  for (std::size_t k = 0; k < names.size(); ++k) {
    materials.push_back(names[k]);
    colours.push_back(rgb(l.colours[k]));
  }
  // The theme text also switches the lamps, so renaming a dusk row would leave its lamps at their
  // day values. The std::string makes this compare characters, not pointers.
  const bool dusk = std::string(l.theme) == "dusk";
  ordered_json lamps = ordered_json::array(), emissions = ordered_json::array(), alphas = ordered_json::array();
  // The three lists grow together, so one index gives a lamp's material, emission and alpha.
  for (const Lamp& lamp : kLamps) {
    lamps.push_back(lamp.material);
    emissions.push_back(rgb(dusk ? lamp.dusk : lamp.day));
    alphas.push_back(num(dusk ? lamp.dusk_alpha : lamp.day_alpha));
  }
  return ordered_json{{"type", "WorldLook"},
                      {"theme", l.theme},
                      {"sky", rgb(l.sky)},
                      {"sky_top", rgb(l.sky_top)},
                      {"sun_color", rgb(l.sun)},
                      {"sun_intensity", num(l.sun_intensity)},
                      {"ambient", num(l.ambient)},
                      {"materials", std::move(materials)},
                      {"colors", std::move(colours)},
                      {"lamp_materials", std::move(lamps)},
                      {"lamp_emissions", std::move(emissions)},
                      {"lamp_alphas", std::move(alphas)}};
}

}  // namespace scenegen
