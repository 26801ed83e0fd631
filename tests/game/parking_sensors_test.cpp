// The parking sensors' steps: the distance from a bumper to the nearest obstacle picks the step,
// and the step how often they beep. Each edge belongs to the nearer step.

#include <gtest/gtest.h>

#include <cmath>
#include <limits>

#include "parking/ParkingSensors.h"

namespace {

using loadspot::ParkingSensors;

struct StepCase {
  float distance;
  int step;
};

class SensorSteps : public ::testing::TestWithParam<StepCase> {};

TEST_P(SensorSteps, TheDistanceGivesItsStep) {
  EXPECT_EQ(ParkingSensors::step_for(GetParam().distance, 2.5f), GetParam().step)
      << "at " << GetParam().distance << " m";
}

INSTANTIATE_TEST_SUITE_P(Edges, SensorSteps,
                         ::testing::Values(StepCase{0.0f, 4}, StepCase{0.35f, 4},
                                           StepCase{0.36f, 3}, StepCase{0.8f, 3},
                                           StepCase{0.81f, 2}, StepCase{1.5f, 2},
                                           StepCase{1.51f, 1}, StepCase{2.5f, 1},
                                           StepCase{2.51f, 0}, StepCase{1e6f, 0},
                                           StepCase{std::numeric_limits<float>::quiet_NaN(), 0}));

TEST(SensorBeeps, CloserStepsBeepFasterAndNothingIsQuiet) {
  EXPECT_EQ(ParkingSensors::beep_interval(0), 0.0f);
  float last = 1e9f;
  for (int step = 1; step <= 4; ++step) {
    const float interval = ParkingSensors::beep_interval(step);
    EXPECT_GT(interval, 0.0f);
    EXPECT_LT(interval, last) << "step " << step << " beeps no faster than the one before";
    last = interval;
  }
  EXPECT_EQ(ParkingSensors::beep_interval(5), 0.0f);  // no such step
}

TEST(SensorSteps, AShorterRangeStartsNearer) {
  EXPECT_EQ(ParkingSensors::step_for(2.0f, 1.8f), 0);
  EXPECT_EQ(ParkingSensors::step_for(1.7f, 1.8f), 1);
}

}  // namespace
