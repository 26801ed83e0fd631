// A scenario drives a prefab car across the test ground into a trigger on real physics.

#include <gtest/gtest.h>

#include "tests/engine/probe.h"
#include "tests/engine/scenario_text.h"

namespace {

int run(const std::string& text, std::string& output) {
  scenario_text::Outcome o = scenario_text::run(text);
  output = o.output;
  return o.status;
}

std::vector<std::string> gate_events() {
  std::vector<std::string> out;
  for (const auto& s : probe::steps_of("gate"))
    if (s.rfind("enter", 0) == 0 || s.rfind("exit", 0) == 0) out.push_back(s);
  return out;
}

TEST(DriveScenario, ACarDrivenAcrossTheGroundIntoABayEntersItOnce) {
  // The journal outlives a single test, and gate events left by an earlier one would be counted
  // below.
  probe::journal().clear();
  std::string output;
  int status = run(R"(load PhysicsDrive
frame 30
expect position /Car 0 0 0 0.1
mark
drive /Car 1 0
run 2
expect moved /Car 5
expect kinematic /Car false
run 1.5
drive /Car 0 0 1
run 3
expect near /Car /Gate 15
expect field ChaseCamera.target /Car
place /Car -20 0 0 90
frame 30
expect position /Car -20 0 0 0.1
)",
                   output);
  // The output is printed on failure, to show what the runner reported.
  EXPECT_EQ(status, 0) << output;
  // In on the way, out when the car was put elsewhere.
  EXPECT_EQ(gate_events(), (std::vector<std::string>{"enter Car", "exit Car"}));
}

}  // namespace

namespace {

// The lamp group lights its brake lamps while the driver brakes (or pushes against the rolling
// direction) and its reversing lamps only while the car drives backwards; at rest with no pedal
// down both are off.
TEST(DriveScenario, BrakeAndReversingLampsFollowTheDriving) {
  std::string output;
  int status = run(R"(load PhysicsDrive
frame 30
expect active /Car/Lights/Brake false
expect active /Car/Lights/Reverse false
drive /Car 1 0
run 1.5
expect active /Car/Lights/Brake false
drive /Car -1 0
frame 3
expect active /Car/Lights/Brake true
expect active /Car/Lights/Reverse false
drive /Car 0 0 1
run 3
expect active /Car/Lights/Brake true
drive /Car -1 0
run 2
expect active /Car/Lights/Reverse true
expect active /Car/Lights/Brake false
drive /Car 1 0
frame 3
expect active /Car/Lights/Brake true
drive /Car 0 0 1
run 3
drive /Car 0 0
frame 3
expect active /Car/Lights/Brake false
expect active /Car/Lights/Reverse false
)",
                   output);
  EXPECT_EQ(status, 0) << output;
}

}  // namespace
