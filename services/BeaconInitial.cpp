#include "services/BeaconInitial.h"

#include <string>

#include "platform/analytics/analytics.h"

namespace loadspot {

void BeaconInitial::on_start() {
  // The completion touches nothing of this component: it may run after the scene is gone.
  analytics::sdk().check_and_fix_dependencies([](analytics::DependencyStatus status) {
    if (status == analytics::DependencyStatus::Available) {
      // At error level in the log, as the analytics SDK's readers expect it; the player has
      // nothing to do about it, so it stays off the terminal.
      engine::log().diagnostic(engine::LogLevel::error, "BeaconApp is Ready");
    } else {
      engine::log().error("BeaconApp is Not to use");
      engine::log().error("Could not resolve all Beacon dependencies: " +
                          std::string(analytics::status_name(status)));
    }
  });
}

ENGINE_REGISTER_COMPONENT(BeaconInitial, t) { (void)t; }

}  // namespace loadspot
