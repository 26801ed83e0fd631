// The mode table as data (scenes/modes.json), for the tools that are not C++: the house-ad
// pictures (tools/assets/ads) and the mode cards (tools/assets/mode_cards) read which modes there
// are, their scenes and their picture files from it. Written from core/Modes.h like the scenes,
// so the currency check also says when it is behind the table.

#include <filesystem>

#include "core/Modes.h"
#include "scenegen.h"

namespace {

using scenegen::ordered_json;

const char* text(loadspot::ModeKind k) {
  return k == loadspot::ModeKind::parking ? "parking" : "transport";
}

const char* text(loadspot::ModeVehicle v) { return v == loadspot::ModeVehicle::bike ? "bike" : "car"; }

ordered_json colour(const loadspot::ModeColour& c) { return ordered_json::array({c.r, c.g, c.b}); }

void generate(const std::filesystem::path& out) {
  ordered_json rows = ordered_json::array();
  for (const loadspot::ModeInfo& m : loadspot::modes) {
    rows.push_back({
        {"number", m.number},
        {"scene", m.scene},
        {"levels", m.levels},
        {"kind", text(m.kind)},
        {"vehicle", text(m.vehicle)},
        {"selected_level_key", m.selected_level_key},
        {"unlocked_key", m.unlocked_key},
        {"ad", {{"id", m.ad.id},
                {"headline", m.ad.headline},
                {"picture", m.ad.picture},
                {"colour", colour(m.ad.colour)}}},
        {"card", {{"caption", m.card.caption},
                  {"picture", m.card.picture},
                  {"colour", colour(m.card.colour)}}},
    });
  }
  scenegen::write_compact_json(
      out / "scenes" / "modes.json",
      {{"about", "The mode table (core/Modes.h), written by tools/scenegen for the asset makers"},
       {"modes", rows}});
}

const scenegen::Register reg("modes", generate);

}  // namespace
