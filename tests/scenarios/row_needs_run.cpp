// A scenario command the parser reads but that has nothing to run does not build: compiled
// with ROW_RUNS this row is whole; without, the row lacks its run function and must not compile.
#include "platform/headless/scenario_commands.h"

namespace headless {

CommandRow jump_row() {
  return row<NoArgs>({
      .words = "jump",
      .syntax = "jump",
      .meaning = "a command read but never run",
      .parse = no_args,
#ifdef ROW_RUNS
      .run = [](Session&, const NoArgs&) {},
#endif
  });
}

}  // namespace headless
