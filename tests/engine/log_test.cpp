// The engine's log keeps its newest lines only: a long session's memory stays bounded, while
// positions go on counting every line, so that what came since a position can still be read.

#include <gtest/gtest.h>

#include <string>

#include "platform/engine/log.h"

namespace {

TEST(Log, KeepsItsNewestLinesWithinBoundsAndCountsEveryOne) {
  engine::Log log;
  std::size_t sunk = 0;
  log.set_sink([&](const engine::LogLine&) { ++sunk; });
  const std::size_t many = engine::Log::kept_lines * 3 + 7;
  for (std::size_t k = 0; k < many; ++k) log.info("start " + std::to_string(k));
  EXPECT_EQ(sunk, many) << "the sink (the log file) hears of every line";
  EXPECT_EQ(log.size(), many);
  const auto kept = log.lines();
  ASSERT_EQ(kept.size(), engine::Log::kept_lines);
  EXPECT_EQ(kept.back().text, "start " + std::to_string(many - 1));
  const auto since = log.lines_since(many - 2);
  ASSERT_EQ(since.size(), 2u);
  EXPECT_EQ(since[0].text, "start " + std::to_string(many - 2));
  EXPECT_EQ(log.lines_since(0).size(), engine::Log::kept_lines) << "what was dropped is gone";
  EXPECT_TRUE(log.lines_since(many).empty());

  // Long lines: bounded by their text too; the newest line is kept whatever its length.
  log.warning(std::string(engine::Log::kept_bytes + 1, 'x'));
  ASSERT_EQ(log.lines().size(), 1u);
  EXPECT_EQ(log.lines().back().level, engine::LogLevel::warning);
  log.info("after");
  EXPECT_EQ(log.lines().size(), 1u);
  EXPECT_EQ(log.lines_since(log.size() - 1)[0].text, "after");

  log.clear();
  EXPECT_EQ(log.size(), 0u);
  log.info("fresh");
  EXPECT_EQ(log.lines_since(0)[0].text, "fresh");
}

}  // namespace
