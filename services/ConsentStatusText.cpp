/*
 * Reads the stored consent flag afresh on each call, so a change made by another component appears
 * at the next frame; any nonzero value counts as given.
 */
#include "services/ConsentStatusText.h"

#include "core/PrefKeys.h"

namespace loadspot {

void ConsentStatusText::show() {
  engine::Text* target = Target.get();
  if (!target) return;
  target->text = engine::runtime().prefs().get_int(PrefKeys::ConsentAd, 0) != 0 ? Given : NotGiven;
}

ENGINE_REGISTER_COMPONENT(ConsentStatusText, t) {
  t.field("Target", &ConsentStatusText::Target)
      .field("Given", &ConsentStatusText::Given)
      .field("NotGiven", &ConsentStatusText::NotGiven);
}

}  // namespace loadspot
