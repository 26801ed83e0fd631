#pragma once
// Makes another object follow this one: while this component is enabled on an active object the
// driven object's active state is on_Enable_State, otherwise the opposite (a "hide the other
// one while I am shown" switch when on_Enable_State is false).

#include "platform/engine/engine.h"

namespace loadspot {

class GOEnabler : public engine::Component {
  ENGINE_COMPONENT(GOEnabler)
 public:
  engine::ObjectRef gameObject;  // the driven object, not this one
  bool on_Enable_State = false;

  void on_enable() override;
  void on_disable() override;

 private:
  void drive(bool active);
};

}  // namespace loadspot
