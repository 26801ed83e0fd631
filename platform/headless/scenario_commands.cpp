#include "platform/headless/scenario_commands.h"

#include <ostream>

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

void print_commands(std::ostream& out) {
  // Syntax, then meaning in a column of its own; a long syntax has its meaning on the next line.
  constexpr std::size_t column = 36;
  for (const CommandRow& r : command_table()) {
    out << r.syntax;
    if (r.syntax.size() + 2 > column) out << "\n" << std::string(column, ' ');
    else out << std::string(column - r.syntax.size(), ' ');
    out << r.meaning << "\n";
  }
}

}  // namespace headless
