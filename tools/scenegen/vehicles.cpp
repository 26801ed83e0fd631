// The vehicle prefabs (scenes/prefabs/vehicles/): the five cars of the vehicle package, the two
// transport bikes of the motorbike kit and the parking bike. docs/vehicles.md describes their
// children. The game reaches the parts it switches by name, through the VehicleParts component
// on each root (bound here to the prefab's children); scenarios may still name children by
// index, so the order of the children written here stays as that page gives it.
//
// A car is drawn from its size (width, height, length) and its wheels: the body sits on the
// wheels, the lamps, the marker above the roof, the shadow and the headlight beam follow from
// the body. Its own details (pickup bed, light bar...) go into "Extras".

#include <string>
#include <utility>
#include <vector>

#include "tools/scenegen/objects.h"
#include "tools/scenegen/scenegen.h"

namespace {

using namespace scenegen;  // the shared builders (objects.h)

J look(const char* mesh, std::vector<std::string> materials) { return renderer(mesh, materials); }
// A lamp, marker or shadow: it casts no shadow.
J glow(const char* mesh, const char* material) { return renderer(mesh, material, false); }
// The modelled wheel (assets/models, made by tools/assets/models): tyre, then rim.
J tyre() { return look("wheel.glb", {"Vehicle_Tyre", "Vehicle_Silver"}); }

// A child: name, then position, rotation and scale where given, then its components.
struct Part {
  // part() calls fill these fields by position, so a new field belongs at the end; one put in the
  // middle would shift the values of every existing call.
  std::string name;
  // Null means "not given": part() then leaves the key out of the JSON.
  J position = nullptr, rotation = nullptr, scale = nullptr;
  std::vector<J> components = {};
  J children = nullptr;  // an array, or null for none
  bool active = true;
};

J part(const Part& p) {
  J o{{"name", p.name}};
  if (!p.active) o["active"] = false;
  if (!p.position.is_null()) o["position"] = p.position;
  if (!p.rotation.is_null()) o["rotation"] = p.rotation;
  if (!p.scale.is_null()) o["scale"] = p.scale;
  for (const J& c : p.components) o["components"].push_back(c);
  // One child written as `{part(...)}` is an array of one with GCC but the part itself with clang
  // (braces around a single json): a lone object is made the list of one it was meant to be.
  if (!p.children.is_null()) o["children"] = p.children.is_object() ? J::array({p.children}) : p.children;
  return o;
}

// The bobbing arrow over the current vehicle; it starts hidden.
J marker(double height) {
  // The clip starts at the same height as the part's own position, so the arrow doesn't jump when
  // the animation begins; it rises by 0.35 and comes back. On the sedan that is from 2.752 to
  // 3.102.
  J clip{{"property", "position"},
         {"from", vec3(0, height, 0)},
         {"to", vec3(0, height + 0.35, 0)},
         {"duration", num(0.8)},
         {"mode", "pingpong"}};
  // The half turn about x puts the wedge upside down, so that it points at the vehicle. The last
  // value makes the part inactive.
  return part(
      {"Marker",
       vec3(0, height, 0),
       vec3(180, 0, 0),
       vec3(0.7, 0.6, 0.7),
       {glow("wedge", "Vehicle_Marker"), J{{"type", "Animator"}, {"clips", J::array({clip})}}},
       nullptr,
       false});
}

J shadow(double width, double length) {
  // Raised 0.02 above the root's ground level, so that the flat plane doesn't flicker against the
  // road.
  return part({"Shadow",
               vec3(0, 0.02, 0),
               nullptr,
               vec3(width, 1, length),
               {glow("plane", "Vehicle_Shadow")}});
}

// The headlight beam on the road.
J beam(double z, double width, double length) {
  // It shares the shadow's height, which works because the two don't overlap: the sedan's shadow
  // ends at z 2.244 and its beam starts at 2.7.
  return part(
      {"Beam", vec3(0, 0.02, z), nullptr, vec3(width, 1, length), {glow("plane", "Vehicle_Beam")}});
}

// The running engine: a looping hum while the vehicle is shown, following the speed and the
// throttle from `volume` and `pitch` at idle (EngineSound), with the tyres' squeal and the
// crash on its children "Squeal" and "Crash". `path`: the object's own path in the prefab.
J engine_sound(const char* name = "EngineSound", double volume = 0.45, double pitch = 1,
               const std::string& path = "./EngineSound") {
  // The hum is the only one of the three sounds that plays on awake; the squeal and the crash have
  // no such key.
  J hum{{"type", "AudioSource"},
        {"clip", "engine_hum"},
        {"loop", true},
        {"play_on_awake", true},
        {"volume", num(volume)}};
  // A pitch of 1 is left out of the file.
  if (pitch != 1) hum["pitch"] = num(pitch);
  // The ranges scale with the arguments. The defaults give a pitch from 0.8 to 2.0 and a volume
  // from 0.27 to 0.72; the transport bikes' 0.4 and 1.3 give 0.24 to 0.64 and 1.04 to 2.6. Full
  // volume is capped at 1, which is reached from a `volume` of 0.625 up.
  J follow{{"type", "EngineSound"},
           {"idle_pitch", num(pitch * 0.8)},
           {"top_pitch", num(pitch * 2.0)},
           {"idle_volume", num(volume * 0.6)},
           {"full_volume", num(std::min(1.0, volume * 1.6))},
           {"squeal", path + "/Squeal:AudioSource"},
           {"crash", path + "/Crash:AudioSource"}};
  J squeal{{"type", "AudioSource"}, {"clip", "tyre_squeal"}, {"loop", true}, {"volume", num(0.5)}};
  J crash{{"type", "AudioSource"}, {"clip", "crash"}, {"volume", num(0.9)}};
  // `name` and the last step of `path` must agree, since the component looks for its two children
  // under `path`. A caller that changes one has to pass the other.
  return part({name, nullptr, nullptr, nullptr, {hum, follow},
               J::array({part({"Squeal", nullptr, nullptr, nullptr, {squeal}}),
                         part({"Crash", nullptr, nullptr, nullptr, {crash}})})});
}

// Where a level puts the loading point detector.
J detector() { return part({"Detector", vec3(0, 0.3, 0)}); }

// Police lights at `path` (the object's path in the prefab): a red lamp at (-x, y) and a blue
// one at (x, y) of size `lamp`, flashing every `period` seconds (and sounding `siren`).
J police_lights(const std::string& path, J position, double period, double x, double y, J lamp,
                const char* siren = nullptr) {
  J lights{{"type", "PoliceLights"}, {"red_light", path + "/Red"}, {"blue_light", path + "/Blue"}};
  // Without a siren the key is left out, as on the police car.
  if (siren) lights["siren"] = siren;
  lights["period"] = num(period);
  // The object's name is the last step of the path, so the two can't drift apart:
  // "./Extras/LightBar" gives "LightBar". A path without a slash is used whole, because npos + 1
  // wraps to 0.
  const std::string name = path.substr(path.rfind('/') + 1);
  return part(
      {name,
       std::move(position),
       nullptr,
       nullptr,
       {lights},
       {part({"Red", vec3(-x, y, 0), nullptr, lamp, {glow("box", "Vehicle_PoliceRed")}}),
        part({"Blue", vec3(x, y, 0), nullptr, lamp, {glow("box", "Vehicle_PoliceBlue")}})}});
}

// ---------------------------------------------------------------------------------------------
// Cars

struct Car {
  // Both the prefab's file name and the key that extras() compares, so renaming a car here without
  // changing the comparison there loses its details. The rows of kCars fill these fields by
  // position.
  const char* file;
  const char* name;
  // Material of the body mesh only; the details in extras() name their own.
  const char* paint;
  // Extents along x, y and z. They scale the body mesh and the collider alike, and nearly
  // everything else on the car is placed from them.
  double width, height, length;
  double wheel_radius, wheel_x, wheel_z;  // wheels at (+-x, radius, +-z)
  // Handling, as the package's car controller reads it.
  int mass;
  // Relative to the root, whose origin is at ground level between the wheels; a positive z moves
  // it towards the front.
  double centre_y, centre_z;  // centre of mass
  int engine_force, brake_force, max_steer_degrees, max_speed, reverse_speed;
  const char* drive;
  double grip, suspension_stiffness;
};

// clang-format off
const Car kCars[] = {
    {"sedan", "Sedan", "Vehicle_Red", 1.8, 1.3, 4.4, 0.36, 0.78, 1.35,
     1200, 0.5, 0.1, 4000, 120, 32, 28, 8, "rear", 1, 30},
    {"pickup", "Pickup", "Vehicle_Blue", 2.0, 1.55, 5.2, 0.42, 0.88, 1.7,
     1800, 0.6, 0.2, 5600, 170, 30, 25, 7, "rear", 0.95, 26},
    {"suv", "Suv", "Vehicle_Green", 1.95, 1.7, 4.7, 0.42, 0.86, 1.45,
     1700, 0.62, 0.1, 5400, 160, 31, 26, 8, "all", 1, 27},
    {"police_car", "PoliceCar", "Vehicle_Black", 1.85, 1.35, 4.6, 0.37, 0.8, 1.42,
     1350, 0.5, 0.1, 5000, 135, 32, 32, 9, "rear", 1, 30},
    {"sports_car", "SportsCar", "Vehicle_Yellow", 1.9, 1.1, 4.3, 0.34, 0.82, 1.35,
     1100, 0.42, 0, 5600, 130, 30, 36, 8, "rear", 1.1, 34},
};
// clang-format on

// Where each model's lamp glasses are, as heights in its unit box (tools/assets/models).
struct Lamps {
  double head_y, tail_y;
};
Lamps lamps_of(const Car& c) {
  const std::string f = c.file;
  if (f == "suv" || f == "pickup") return {-0.05, -0.115};
  if (f == "sports_car") return {-0.15, -0.12};
  return {-0.08, -0.13};
}

// The brake and reversing lamps (children "Brake" and "Reverse" of the lamp group), lit by the
// vehicle's driving.
J brake_lamps() {
  return J{{"type", "BrakeLamps"}, {"brake", "./Lights/Brake"}, {"reverse", "./Lights/Reverse"}};
}

// The model details of each car, in "Extras".
J extras(const Car& c, double body_y, double top) {
  const double w = c.width, h = c.height, l = c.length;
  J list = J::array();
  const std::string f = c.file;
  if (f == "pickup") {
    list.push_back(part({"Bed",
                         vec3(0, body_y + h * 0.05, -l * 0.28),
                         nullptr,
                         vec3(w * 0.96, h * 0.35, l * 0.4),
                         {look("box", {"Vehicle_Cargo"})}}));
    list.push_back(part({"Rack",
                         vec3(0, body_y + h * 0.55, -0.1),
                         nullptr,
                         vec3(1.6, 0.06, 0.1),
                         {look("box", {"Vehicle_Trim"})}}));
  } else if (f == "suv") {
    list.push_back(part({"RoofRack",
                         vec3(0, top + 0.05, -0.2),
                         nullptr,
                         vec3(w * 0.7, 0.08, l * 0.45),
                         {look("box", {"Vehicle_Trim"})}}));
    list.push_back(part({"Spare",
                         vec3(0, body_y, -(l / 2 + 0.12)),
                         vec3(0, 90, 0),
                         vec3(0.24, 0.7, 0.7),
                         {tyre()}}));
  } else if (f == "police_car") {
    J bar = police_lights("./Extras/LightBar", vec3(0, top + 0.04, -0.3), 0.35, 0.3, 0.1,
                          vec3(0.45, 0.14, 0.26));
    J& lamps = bar["children"];
    lamps.insert(
        lamps.begin(),
        part({"Base", nullptr, nullptr, vec3(1.1, 0.1, 0.3), {look("box", {"Vehicle_Trim"})}}));
    list.push_back(bar);  // the white doors are the model's own
  } else if (f == "sports_car") {
    list.push_back(part({"Spoiler",
                         vec3(0, body_y + h * 0.17, -(l / 2 - 0.22)),
                         nullptr,
                         vec3(w * 0.9, 0.05, 0.3),
                         {look("box", {"Vehicle_Black"})}}));
  }
  return list;
}

J car(const Car& c) {
  const double w = c.width, h = c.height, l = c.length, r = c.wheel_radius;
  const double body_y = r * 0.7 + h / 2;
  const double top = body_y + h / 2;
  const char* wheel_names[] = {"FrontLeft", "FrontRight", "RearLeft", "RearRight"};
  J wheels = J::array(), wheel_paths = J::array();
  for (int k = 0; k < 4; ++k) {
    const double x = k % 2 == 0 ? -c.wheel_x : c.wheel_x, z = k < 2 ? c.wheel_z : -c.wheel_z;
    wheels.push_back(
        part({wheel_names[k], vec3(x, r, z), nullptr, vec3(0.26, r * 2, r * 2), {tyre()}}));
    wheel_paths.push_back(std::string("./Wheels/") + wheel_names[k]);
  }
  auto lamp = [&](const char* name, double x, double y, double z, J scale, const char* material,
                  bool on = true) {
    J p = part({name, vec3(x, y, z), nullptr, std::move(scale), {glow("box", material)}});
    if (!on) p["active"] = false;
    return p;
  };
  // The lamps sit on the model's own lamp glasses (assets/models: its nose and tail faces).
  const Lamps at = lamps_of(c);
  const double head_y = body_y + h * at.head_y, tail_y = body_y + h * at.tail_y;
  const double lamp_z = l / 2 + 0.012, head_z = l * 0.485, lamp_x = w * 0.345;
  J brake = part({"Brake", nullptr, nullptr, nullptr, {},
                  {lamp("BrakeLeft", -lamp_x, tail_y, -(lamp_z + 0.01), vec3(w * 0.19, h * 0.17, 0.02),
                        "Vehicle_BrakeLight"),
                   lamp("BrakeRight", lamp_x, tail_y, -(lamp_z + 0.01), vec3(w * 0.19, h * 0.17, 0.02),
                        "Vehicle_BrakeLight")},
                  false});
  J reverse = part({"Reverse", nullptr, nullptr, nullptr, {},
                    {lamp("ReverseLeft", -w * 0.2, tail_y, -(lamp_z + 0.02), vec3(w * 0.07, h * 0.1, 0.02),
                          "Vehicle_ReverseLight"),
                     lamp("ReverseRight", w * 0.2, tail_y, -(lamp_z + 0.02), vec3(w * 0.07, h * 0.1, 0.02),
                          "Vehicle_ReverseLight")},
                    false});
  J lights = {
      lamp("HeadLeft", -lamp_x, head_y, head_z, vec3(w * 0.19, h * 0.07, 0.02), "Vehicle_Headlight"),
      lamp("HeadRight", lamp_x, head_y, head_z, vec3(w * 0.19, h * 0.07, 0.02), "Vehicle_Headlight"),
      lamp("TailLeft", -lamp_x, tail_y, -lamp_z, vec3(w * 0.19, h * 0.2, 0.02), "Vehicle_Taillight"),
      lamp("TailRight", lamp_x, tail_y, -lamp_z, vec3(w * 0.19, h * 0.2, 0.02), "Vehicle_Taillight"),
      beam(l / 2 + 3.4, 3.4, 6.0), brake, reverse};
  J root{{"name", c.name}, {"tag", "Player"}};
  root["components"] = {{{"type", "RigidBody"},
                         {"mass", c.mass},
                         {"center_of_mass", vec3(0, c.centre_y, c.centre_z)},
                         {"angular_drag", num(0.1)},
                         {"drag", num(0.02)}},
                        {{"type", "Collider"},
                         {"shape", "mesh"},
                         {"mesh", "car_body"},
                         {"size", vec3(w, h, l)},
                         {"center", vec3(0, body_y, 0)}},
                        {{"type", "CarDriver"},
                         {"mass", c.mass},
                         {"engine_force", c.engine_force},
                         {"brake_force", c.brake_force},
                         {"max_steer_degrees", c.max_steer_degrees},
                         {"max_speed", c.max_speed},
                         {"reverse_speed", c.reverse_speed},
                         {"wheel_radius", num(r)},
                         {"drive", c.drive},
                         {"grip", num(c.grip)},
                         {"suspension_stiffness", num(c.suspension_stiffness)},
                         {"suspension_length", num(0.3)},
                         {"wheels", wheel_paths}},
                        J{{"type", "VehicleParts"},
                          {"marker", "./Marker"},
                          {"detector", "./Detector"},
                          {"lights", "./Lights"},
                          {"engine_sound", "./EngineSound"}}};
  root["children"] = {
      marker(top + 1.2),
      part({"Body", vec3(0, body_y, 0), nullptr, vec3(w, h, l),
            {look((std::string(c.file) + ".glb").c_str(), {c.paint})}}),
      part({"Wheels", nullptr, nullptr, nullptr, {}, wheels}),
      part({"Extras", nullptr, nullptr, nullptr, {}, extras(c, body_y, top)}),
      detector(),
      part({"Lights", nullptr, nullptr, nullptr, {brake_lamps()}, lights}),
      shadow(w * 1.05, l * 1.02),
      engine_sound()};
  return root;
}

// ---------------------------------------------------------------------------------------------
// Bikes

// The rider on a bike, animated by RiderAnimation (thrown off by a hard hit or a fall): the
// seated body, hands on the bar, and the helmet ("Legs" stays as the empty place it had).
J rider() {
  return part({"Rider",
               vec3(0, 0.95, -0.2),
               nullptr,
               nullptr,
               {J{{"type", "RiderAnimation"}, {"fall_delay", num(3.0)}}},
               {part({"Torso",
                      nullptr,
                      nullptr,
                      nullptr,
                      {look("rider.glb", {"Vehicle_RiderSuit"})}}),
                part({"Helmet",
                      vec3(0, 0.78, 0.3),
                      vec3(10, 0, 0),
                      vec3(0.3, 0.3, 0.32),
                      {look("helmet.glb", {"Vehicle_RiderHelmet"})}}),
                part({"Legs"})}});
}

J bike_body(const char* paint) {
  return part(
      {"Body", vec3(0, 0.72, 0), nullptr, vec3(0.62, 0.8, 1.75), {look("bike.glb", {paint})}});
}
// The front fork, turned about the steering head by the bike's steering; its model is drawn in
// the body's frame.
J bike_fork(const char* paint) {
  return part({"Fork",
               vec3(0, 0.96, 0.56),
               nullptr,
               nullptr,
               {},
               J::array({part({"Model", vec3(0, -0.24, -0.56), nullptr, vec3(0.62, 0.8, 1.75),
                               {look("bike_fork.glb", {paint})}})})});
}
J tail_lamp() {
  return part({"Tail",
               vec3(0, 0.89, -0.885),
               nullptr,
               vec3(0.2, 0.07, 0.02),
               {glow("box", "Vehicle_Taillight")}});
}
// The headlight beam, and the brake lamp over the tail lamp, lit while braking.
J bike_lights() {
  J brake = part({"Brake", nullptr, nullptr, nullptr, {},
                  J::array({part({"BrakeLamp", vec3(0, 0.89, -0.9), nullptr, vec3(0.2, 0.07, 0.02),
                                  {glow("box", "Vehicle_BrakeLight")}})}),
                  false});
  return part({"Lights", nullptr, nullptr, nullptr,
               {J{{"type", "BrakeLamps"}, {"brake", "./Lights/Brake"}}},
               J::array({beam(3.4, 1.8, 4.6), brake})});
}

// A bike's root: its body (mass in kg, centre of mass at `centre_y`) and its box collider, 0.5
// wide and 1.8 long, `height` tall with its centre at `collider_y`.
J bike_root(const char* name, int mass, double centre_y, double height, double collider_y) {
  J root{{"name", name}, {"tag", "Player"}};
  // Only the components common to all bikes. The callers append their driver and VehicleParts to
  // this array and then set the children. The box stays off the ground: the transport bikes' one
  // spans 0.475 to 1.225 and the parking bike's 0.4 to 1.2.
  root["components"] = {{{"type", "RigidBody"},
                         {"mass", mass},
                         {"center_of_mass", vec3(0, centre_y, 0)},
                         {"angular_drag", num(0.2)},
                         {"drag", num(0.02)}},
                        {{"type", "Collider"},
                         {"shape", "box"},
                         {"size", vec3(0.5, height, 1.8)},
                         {"center", vec3(0, collider_y, 0)}}};
  return root;
}

// A transport bike of the motorbike kit; the police bike has a siren and beacons.
J transport_bike(bool police) {
  J horn = police
               ? J{{"type", "AudioSource"}, {"clip", "siren"}, {"loop", true}, {"volume", num(0.15)}}
               : J{{"type", "AudioSource"},
                   {"clip", "engine_hum"},
                   {"volume", num(0.3)},
                   {"pitch", num(1.6)}};
  J active = part({"Active",
                   nullptr,
                   nullptr,
                   nullptr,
                   {},
                   {marker(2.6),
                    part({"Halo",
                          vec3(0, 0.03, 0),
                          nullptr,
                          vec3(1.6, 0.02, 2.6),
                          {glow("cylinder", "Vehicle_Marker")}}),
                    engine_sound("Engine", 0.4, 1.3, "./Active/Engine"),
                    part({police ? "Siren" : "Horn", nullptr, nullptr, nullptr, {horn}})},
                   false});
  J lean =
      part({"Lean",
            nullptr,
            nullptr,
            nullptr,
            {},
            {bike_body(police ? "Vehicle_White" : "Vehicle_Red"),
             part({"FrontWheel", vec3(0, 0.33, 0.7), nullptr, vec3(0.16, 0.66, 0.66), {tyre()}}),
             part({"RearWheel", vec3(0, 0.33, -0.7), nullptr, vec3(0.2, 0.66, 0.66), {tyre()}}),
             rider()}});
  if (police) {
    J beacons = police_lights("./Lean/Beacons", vec3(0, 1.25, -0.75), 0.3, 0.12, 0,
                              vec3(0.14, 0.12, 0.12), "./Active/Siren:AudioSource");
    lean["children"].push_back(beacons);
  }
  lean["children"].push_back(bike_fork(police ? "Vehicle_White" : "Vehicle_Red"));
  J root = bike_root(police ? "PoliceBike" : "StreetBike", 230, 0.6, 0.75, 0.85);
  root["components"].push_back(J{{"type", "BikeDriver"},
                                 {"player_control", true},
                                 {"engine_force", police ? 2900 : 2600},
                                 {"max_speed", police ? 27 : 24},
                                 {"max_lean_degrees", 35},
                                 {"crash_speed", 9},
                                 {"fall_tilt_degrees", 60},
                                 {"brake_force", 4500},
                                 {"wheelbase", num(1.4)},
                                 {"ride_height", num(0.55)},
                                 {"wheel_radius", num(0.33)},
                                 {"lean", "./Lean"},
                                 {"wheels", {"./Lean/FrontWheel", "./Lean/RearWheel"}},
                                 {"fork", "./Lean/Fork"},
                                 {"rider", "./Lean/Rider:RiderAnimation"}});
  root["components"].push_back(J{{"type", "VehicleParts"},
                                 {"marker", "./Active"},
                                 {"engine_sound", "./Active/Engine"},
                                 {"siren", police ? "./Active/Siren" : "./Active/Horn"},
                                 {"detector", "./Detector"},
                                 {"lights", "./Lights"},
                                 {"rider", "./Lean/Rider"}});

  root["children"] = {active,
                      lean,
                      detector(),
                      shadow(0.7, 2.0),
                      tail_lamp(),
                      bike_lights(),
                      part({"CameraView", vec3(0, 1.0, 0)}),
                      part({"Exhaust",
                            vec3(0.2, 0.45, -0.85),
                            nullptr,
                            vec3(0.12, 0.12, 0.3),
                            {look("cylinder", {"Vehicle_Silver"})}})};
  return root;
}

// The parking bike: driven like a car on four wheel rays, two of them outriggers beside the
// real wheels, held upright by the controller; its fork turns with the front wheel (BikeFork).
J parking_bike() {
  auto axle = [](const char* anchor, const char* wheel, const char* outrigger, double z) {
    return std::vector<J>{
        part({anchor,
              vec3(0.14, 0.33, z),
              nullptr,
              nullptr,
              {},
              J::array({part({wheel, vec3(-0.14, 0, 0), nullptr, vec3(0.18, 0.66, 0.66), {tyre()}})})}),
        part({outrigger, vec3(-0.14, 0.33, z), nullptr, nullptr, {}, J::array()})};
  };
  J wheels = J::array();
  for (J& w : axle("FrontAnchor", "FrontWheel", "FrontOutrigger", 0.7)) wheels.push_back(w);
  for (J& w : axle("RearAnchor", "RearWheel", "RearOutrigger", -0.7)) wheels.push_back(w);
  J root = bike_root("ParkingBike", 220, 0.45, 0.8, 0.8);
  root["components"].push_back(J{{"type", "CarDriver"},
                                 {"mass", 220},
                                 {"engine_force", 1500},
                                 {"brake_force", 22},
                                 {"max_steer_degrees", 28},
                                 {"max_speed", 18},
                                 {"reverse_speed", 3},
                                 {"wheel_radius", num(0.33)},
                                 {"drive", "rear"},
                                 {"grip", num(1.2)},
                                 {"suspension_stiffness", num(36)},
                                 {"suspension_length", num(0.25)},
                                 {"keep_upright", true},
                                 {"crash_speed", 9},
                                 {"fall_tilt_degrees", 60},
                                 {"wheels",
                                  {"./Wheels/FrontAnchor", "./Wheels/FrontOutrigger",
                                   "./Wheels/RearAnchor", "./Wheels/RearOutrigger"}}});
  root["components"].push_back(J{{"type", "VehicleParts"},
                                 {"marker", "./Model"},
                                 {"rider", "./Model/Rider"},
                                 {"lights", "./Lights"},
                                 {"engine_sound", "./EngineSound"}});
  // The fork turns with the steered front wheel and keeps the drawn wheel on its axle.
  root["components"].push_back(J{{"type", "BikeFork"},
                                 {"fork", "./Model/Fork"},
                                 {"wheel", "./Wheels/FrontAnchor/FrontWheel"}});

  root["children"] = {part({"Model",
                            nullptr,
                            nullptr,
                            nullptr,
                            {},
                            {bike_body("Vehicle_Orange"), tail_lamp(), rider(),
                             part({"Head",
                                   vec3(0, 0.9, 0.745),
                                   nullptr,
                                   vec3(0.18, 0.1, 0.02),
                                   {glow("box", "Vehicle_Headlight")}}),
                             bike_fork("Vehicle_Orange")}}),
                      part({"Wheels", nullptr, nullptr, nullptr, {}, wheels}), shadow(0.7, 2.0),
                      bike_lights(), engine_sound()};
  return root;
}

void generate(const std::filesystem::path& out) {
  const auto dir = out / "scenes" / "prefabs" / "vehicles";
  // Wraps each root as {"object": ...} and names the file after the first argument, so two
  // vehicles with the same name would write to the same path.
  auto write = [&](const std::string& name, J object) {
    scenegen::write_json(dir / (name + ".json"), J{{"object", std::move(object)}});
  };
  // One file per row of kCars, so a new car needs only a row there, plus a branch in extras() if
  // it has details of its own.
  for (const Car& c : kCars) write(c.file, car(c));
  write("street_bike", transport_bike(false));
  write("police_bike", transport_bike(true));
  write("parking_bike", parking_bike());
}

// Constructed at namespace scope, so it hands generate() over under the name "vehicles" during
// static initialisation; nothing in this namespace calls generate() directly.
const scenegen::Register reg("vehicles", generate);

}  // namespace
