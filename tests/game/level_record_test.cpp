// The records a win keeps per level: the stars a parking win keeps after its hits, the best of
// them and the best time, each only ever improved, and a damaged stored value taken as none.

#include <gtest/gtest.h>

#include "core/LevelRecord.h"
#include "tests/engine/fixture.h"

namespace {

using loadspot::LevelRecord;

// Stars fall by one for each hit from three, but stop at one: 2 hits give 1, and so do 3 and 7. A
// count below zero is taken as no hits, so -1 still gives 3.
TEST(LevelRecordStars, EachHitCostsAStarAndAWinKeepsOne) {
  const int cases[][2] = {{-1, 3}, {0, 3}, {1, 2}, {2, 1}, {3, 1}, {7, 1}};
  for (const auto& c : cases) EXPECT_EQ(LevelRecord::stars_for_hits(c[0]), c[1]) << c[0] << " hits";
}

// Part seconds are cut off, not rounded: 9.99 shows 0:09 and 65.5 shows 1:05. A negative time
// shows as 0:00.
TEST(LevelRecordClock, MinutesAndTwoDigitSeconds) {
  const struct {
    float seconds;
    const char* text;
  } cases[] = {{0.0f, "0:00"}, {9.99f, "0:09"}, {65.5f, "1:05"}, {600.0f, "10:00"}, {-3.0f, "0:00"}};
  for (const auto& c : cases) EXPECT_EQ(LevelRecord::clock_text(c.seconds), c.text) << c.seconds;
}

class LevelRecordStore : public EngineTest {};

TEST_F(LevelRecordStore, TheBestIsOnlyEverImprovedAndEachLevelKeepsItsOwn) {
  const loadspot::ModeInfo& parking = loadspot::CarParking;
  // Starts at a value no record can have, so the 0 expected below proves that the call wrote it.
  int32_t before = -1;
  EXPECT_EQ(LevelRecord::record_stars(parking, 4, 2, &before), 2);
  EXPECT_EQ(before, 0) << "never won before";
  EXPECT_EQ(rt().prefs().get_int("BestStarsParking_4", 0), 2);
  EXPECT_EQ(LevelRecord::record_stars(parking, 4, 1, &before), 2) << "a worse win keeps the best";
  EXPECT_EQ(before, 2);
  EXPECT_EQ(LevelRecord::record_stars(parking, 4, 3), 3);
  EXPECT_EQ(LevelRecord::best_stars(parking, 4), 3);
  EXPECT_EQ(LevelRecord::best_stars(parking, 5), 0) << "another level keeps its own";
  EXPECT_EQ(LevelRecord::best_stars(loadspot::BikeParking, 4), 0) << "another mode keeps its own";
  // Outside the mode's levels nothing is kept.
  EXPECT_EQ(LevelRecord::record_stars(parking, 50, 3), 0);
  // Asks for the key itself, since a read with a default of 0 could not tell a missing record from
  // a stored 0.
  EXPECT_FALSE(rt().prefs().has("BestStarsParking_50"));

  const loadspot::ModeInfo& transport = loadspot::CarTransport;
  std::optional<float> was;
  EXPECT_FLOAT_EQ(LevelRecord::record_time(transport, 0, 42.0f, &was), 42.0f);
  EXPECT_FALSE(was.has_value());
  EXPECT_FLOAT_EQ(LevelRecord::record_time(transport, 0, 50.0f, &was), 42.0f) << "slower keeps it";
  // For times the smaller value wins, the reverse of stars: 50 left 42 in place, 30.5 replaces it.
  EXPECT_FLOAT_EQ(LevelRecord::record_time(transport, 0, 30.5f), 30.5f);
  EXPECT_FLOAT_EQ(*LevelRecord::best_time(transport, 0), 30.5f);
}

TEST_F(LevelRecordStore, ADamagedRecordCountsAsNoneAndIsWrittenOver) {
  // Both values go straight into the prefs, past LevelRecord: 7 is above the three stars a win can
  // earn, and a time cannot be negative.
  rt().prefs().set_int("BestStarsParking_0", 7);
  rt().prefs().set_float("BestTime_3", -2.0f);
  EXPECT_EQ(LevelRecord::best_stars(loadspot::CarParking, 0), 0);
  EXPECT_FALSE(LevelRecord::best_time(loadspot::CarTransport, 3).has_value());
  int warnings = 0;
  // Each line that begins with this text adds one. The count is taken before the new records
  // below, so it covers just the two reads above.
  for (const std::string& line : log_since_start()) warnings += line.find("LevelRecord: the stored") == 0;
  EXPECT_EQ(warnings, 2);
  // One star replaces the stored 7 only because the 7 counts as none; a plain maximum would have
  // kept it. Likewise a plain minimum would keep -2 over 80 seconds.
  EXPECT_EQ(LevelRecord::record_stars(loadspot::CarParking, 0, 1), 1);
  EXPECT_EQ(rt().prefs().get_int("BestStarsParking_0", 0), 1);
  EXPECT_FLOAT_EQ(LevelRecord::record_time(loadspot::CarTransport, 3, 80.0f), 80.0f);
}

}  // namespace
