#pragma once
// The store addresses the shop's buttons open: the store settings (core/StoreAddresses.h).
// Every button first asks whether any network is reachable and does nothing when none is.
//
// StoreLinks is also the base of the two shop components, Shop and shop: the handlers the shop
// buttons call are the same on both, only the addresses of rateus and moregames are their own.

#include <string_view>

#include "core/StoreAddresses.h"
#include "platform/engine/engine.h"

namespace loadspot {

class StoreLinks : public engine::Component, public StoreAddresses {
  ENGINE_COMPONENT(StoreLinks)
 public:
  // Opens `address` in the store or browser when a network is reachable; offline it does nothing
  // and says nothing. Returns whether the address was handed to the device.
  static bool open(std::string_view address);
  static std::string_view game_address(std::string_view handler);

  // The shop buttons' handlers.
  void rateus();
  void moregames();
  void towtruck();
  void citybus();
  void cargoferry();
  void firebrigade();
  void tractorfarm();
  void craneyard();

 protected:
  // A shop component with its own rating and more-games addresses.
  StoreLinks(std::string_view rate, std::string_view more_games)
      : rate_(rate), more_games_(more_games) {}

 private:
  std::string_view rate_, more_games_;
};

}  // namespace loadspot
