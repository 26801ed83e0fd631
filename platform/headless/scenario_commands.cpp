#include "platform/headless/scenario_commands.h"

namespace headless {

const std::vector<CommandRow>& command_table() {
  static const std::vector<CommandRow> table = [] {
    std::vector<CommandRow> all;
    for (auto theme : {play_commands, act_commands, ad_commands, state_expectations, object_expectations})
      for (CommandRow& r : theme()) all.push_back(std::move(r));
    return all;
  }();
  return table;
}

}  // namespace headless
