#pragma once
// The SDK's class-wide events. A subscription belongs to a component: once that component is
// destroyed its handler never runs again (and is dropped). Handlers run in the order they
// subscribed; an error a handler raises ends that handler only and is written to the log.

#include <exception>
#include <functional>
#include <string>
#include <vector>

#include "platform/engine/component.h"
#include "platform/engine/log.h"

namespace ads {

template <typename... Args>
class Event {
 public:
  using Handler = std::function<void(Args...)>;

  explicit Event(std::string name) : name_(std::move(name)) {}

  void subscribe(const engine::Component& owner, Handler handler) {
    subscriptions_.push_back({owner.id(), std::move(handler)});
  }

  // Runs every handler whose component is still alive, subscribed before this call.
  void raise(Args... args) {
    std::vector<Subscription> now = subscriptions_;
    for (const Subscription& s : now) {
      engine::Component* c = engine::component_table().get(s.owner);
      if (!c) continue;
      try {
        s.handler(args...);
      } catch (const std::exception& e) {
        engine::log().error(e.what());
      }
    }
    std::erase_if(subscriptions_,
                  [](const Subscription& s) { return !engine::component_table().get(s.owner); });
  }

  // Handlers of components still alive.
  std::size_t live_handlers() const {
    std::size_t n = 0;
    for (const Subscription& s : subscriptions_)
      if (engine::component_table().get(s.owner)) ++n;
    return n;
  }
  void clear() { subscriptions_.clear(); }
  const std::string& name() const { return name_; }

 private:
  struct Subscription {
    engine::Id owner;
    Handler handler;
  };
  std::string name_;
  std::vector<Subscription> subscriptions_;
};

}  // namespace ads
