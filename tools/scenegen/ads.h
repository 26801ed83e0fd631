#pragma once
// The ad places of the scenes: the ad SDK's object with the ad service facade (first scene), the
// placement components on panels, and the rewarded-video button. Placements are the game's
// PlaceholderName values by name ("OnPause"); the components are in services/.

#include <string>

#include "tools/scenegen/objects.h"

namespace scenegen::ad {

// The SDK's own object, kept across scene loads, with the facade on it.
J sdk_object();
// A placement component of `type` ("PanelAd", ...), with its placement when it has the field.
J placement(const std::string& type, const std::string& placeholder = {});
// The rewarded-video button: a RewardVideo for `placeholder` that the button plays.
// `path`: the button's own path in the scene (or prefab).
J reward_button(const std::string& name, J rect, const std::string& path,
                const std::string& placeholder, int font = 28);

}  // namespace scenegen::ad
