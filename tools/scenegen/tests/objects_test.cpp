// The generator's numbers: what it writes must read back as the very float the game used to
// read, in the shortest text, whole numbers as integers (integer fields take nothing else).

#include <gtest/gtest.h>

#include <cmath>
#include <limits>

#include "tools/scenegen/objects.h"

namespace {

using scenegen::J;
using scenegen::num;

TEST(SceneGeneratorNumbers, ReadBackAsTheSameFloatInTheShortestText) {
  struct Case {
    double in;
    const char* text;
  };
  const Case cases[] = {
      {0.55f, "0.55"},                  // a float widened to double: 0.550000011920929
      {0.5760000000000001, "0.576"},    // double arithmetic noise
      {0.5425, "0.5425"},               // four decimals stay four
      {1.9425000000000001, "1.9425"},
      {-11.199999809265137, "-11.2"},
      {3.0439999999999996, "3.044"},
      {1e-7, "1e-07"},
  };
  for (const Case& c : cases) {
    const J j = num(c.in);
    EXPECT_TRUE(j.is_number_float()) << c.in;
    EXPECT_EQ(j.dump(), c.text) << c.in;
    EXPECT_EQ(static_cast<float>(J::parse(j.dump()).get<double>()), static_cast<float>(c.in))
        << c.in;
  }
}

TEST(SceneGeneratorNumbers, WholeNumbersAreIntegers) {
  for (double whole : {0.0, -0.0, 2.0, 30.0, -465.0, 1200.0, 0.99999999}) {
    const J j = num(whole);
    EXPECT_TRUE(j.is_number_integer()) << whole;
    EXPECT_EQ(j.get<double>(), std::round(static_cast<float>(whole))) << whole;
  }
  EXPECT_EQ(num(-0.0).dump(), "0");
  // Beyond what an integer field holds, a whole number stays a float.
  EXPECT_TRUE(num(4e9).is_number_float());
}

TEST(SceneGeneratorNumbers, VectorsAndColoursUseThem) {
  EXPECT_EQ(scenegen::vec3(0.0, 0.3f, -2.0).dump(), "[0,0.3,-2]");
  EXPECT_EQ(scenegen::rgba(1, 0.82f, 0.2).dump(), "[1,0.82,0.2,1]");
}

}  // namespace
