#include "platform/headless/scenario_runner.h"

#include <ostream>

#include "platform/engine/engine.h"
#include "platform/headless/scenario_session.h"

namespace headless {

int run_scenarios(const std::vector<std::string>& files, const ScenarioOptions& options,
                  std::ostream& out) {
  Session session(options, out);
  for (const std::string& f : files) session.run_file(f);
  out << session.passed() << " passed, " << session.failed() << " failed\n";
  engine::runtime().reset();
  if (session.unreadable()) return 2;
  return session.failed() > 0 ? 1 : 0;
}

}  // namespace headless
