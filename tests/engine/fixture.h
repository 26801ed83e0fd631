/*
 * Wraps the one process-wide runtime in a gtest fixture, so tests share it and depend on the reset
 * before and after each of them. Setup points the scenes at the test data, reads the build list
 * from there and empties the probe journal; a test then loads scenes, steps frames and looks
 * objects up by path.
 */
#pragma once
// A clean engine for each test, playing the scenes of tests/data.

#include <gtest/gtest.h>

#include "platform/engine/engine.h"
#include "tests/engine/probe.h"

class EngineTest : public ::testing::Test {
 protected:
  void SetUp() override {
    engine::runtime().reset();
    engine::runtime().prefs().clear();
    engine::runtime().scenes().set_data_root(LOADSPOT_TEST_DATA);
    engine::runtime().scenes().load_build_list();
    probe::journal().clear();
    // The log is not emptied between tests, so its size here marks where this test's lines begin.
    log_start_ = engine::log().size();
  }
  void TearDown() override { engine::runtime().reset(); }

  engine::Runtime& rt() { return engine::runtime(); }
  void frames(int n, float dt = 1.0f / 60.0f) {
    for (int k = 0; k < n; ++k) rt().frame(dt);
  }
  // The game's own scenes and prefabs, with a flat 400 x 400 ground at height 0 to drive on.
  engine::Object* use_game_data_with_ground() {
    rt().scenes().set_data_root(LOADSPOT_SOURCE_DIR);
    rt().scenes().load_build_list();
    engine::Object* g = rt().scenes().create_object("Ground");
    // The box is 1 high and centred at -0.5, which puts its top face at height 0.
    g->set_position({0, -0.5f, 0});
    g->add_component<engine::Collider>()->size = {400, 1, 400};
    return g;
  }
  engine::Object& find(const std::string& path) {
    engine::Object* o = rt().scenes().find(path);
    if (!o) throw std::runtime_error("no object " + path);
    return *o;
  }
  probe::Probe& probe_at(const std::string& path) {
    auto* p = find(path).get_component<probe::Probe>();
    if (!p) throw std::runtime_error("no probe on " + path);
    return *p;
  }
  std::vector<std::string> log_since_start() const {
    std::vector<std::string> out;
    for (const engine::LogLine& line : engine::log().lines_since(log_start_)) out.push_back(line.text);
    return out;
  }

  std::size_t log_start_ = 0;
};
