// Scenario commands and expectations of the ad SDK's test network: closing and finishing the
// full-screen ad, clicking an ad, and what each slot shows.

#include <algorithm>

#include "platform/ads/mediation.h"
#include "platform/headless/scenario_commands.h"
#include "platform/headless/scenario_session.h"

namespace headless {

namespace {

// Filled when the line is read and handed to the run function later, so it holds the slot word
// itself and nothing looked up from the SDK.
struct SlotArgs {
  std::string slot;
};

// The placement is kept as written, so it can also be the words any or none; the run function
// tells these apart from real placement names.
struct ShownArgs {
  std::string slot, placement;
};

// `ready` is the answer the script expects, not the state of the SDK, which is asked for only when
// the command runs.
struct ReadyArgs {
  bool rewarded = false;
  bool ready = false;
};

// Called first by the close and finish commands. With the "nothing is shown" case ruled out here,
// a false from the SDK call that follows can be reported with its own, more exact reason.
void need_full_screen(const std::string& what) {
  if (!ads::adrix().full_screen()) throw LineError("ad " + what + ": no full-screen ad is shown");
}

}  // namespace

// In each row, parse only fills the argument struct and run does the work later with a copy of it,
// so reading a script does not touch the ad SDK. State such as "is an ad shown" therefore has to
// be tested in run, at the moment the command executes.
std::vector<CommandRow> ad_commands() {
  return {
      row<NoArgs>({
          .words = "ad close",
          .syntax = "ad close",
          .meaning = "closes the full-screen ad as its close button does (an error before it is up)",
          .parse = no_args,
          .run =
              [](Session&, const NoArgs&) {
                need_full_screen("close");
                ads::AdrixAds& sdk = ads::adrix();
                // A refusal is an error of the script line, not a silent no-op: the script has to
                // let enough time pass before it closes the ad. The message gives the seconds
                // left, to show how much is missing.
                if (!sdk.close_full_screen())
                  throw LineError("ad close: the close button is not up yet (" +
                                  std::to_string(sdk.seconds_left()) + " s to go)");
              },
      }),
      row<NoArgs>({
          .words = "ad finish",
          .syntax = "ad finish",
          .meaning = "plays the rewarded video on screen to its end and closes it",
          .parse = no_args,
          .run =
              [](Session&, const NoArgs&) {
                need_full_screen("finish");
                if (!ads::adrix().finish_rewarded_video())
                  throw LineError("ad finish: the ad shown is not a rewarded video");
              },
      }),
      row<SlotArgs>({
          .words = "ad click",
          .syntax = "ad click banner|medium|full|native",
          .meaning = "clicks the ad in that slot: its store address opens",
          .parse =
              [](LineParser& p, SlotArgs& a) {
                // The run function relies on these four words: its last branch takes a slot other
                // than full or native as a banner, and there anything but "banner" means the
                // medium rectangle.
                a.slot = p.choice({"banner", "medium", "full", "native"}, "banner, medium, full or native",
                                  "ad click banner, medium, full or native");
              },
          .run =
              [](Session&, const SlotArgs& a) {
                ads::AdrixAds& sdk = ads::adrix();
                // The key names the ad for click(): "full", "native", or "banner:" and the view
                // number, as in "banner:7".
                std::string key;
                if (a.slot == "full") {
                  if (!sdk.full_screen()) throw LineError("ad click full: no full-screen ad is shown");
                  key = "full";
                } else if (a.slot == "native") {
                  // A native ad object may exist without being filled, so both are tested before
                  // the click.
                  if (!sdk.native() || !sdk.native()->filled)
                    throw LineError("ad click native: no native ad is shown");
                  key = "native";
                } else {
                  ads::BannerSize size =
                      a.slot == "banner" ? ads::BannerSize::standard : ads::BannerSize::medium_rectangle;
                  // The loop does not stop at a match, so the last filled banner of the size is
                  // the one clicked: with views 3 and 7 both filled, the key is "banner:7". An
                  // empty key afterwards means that none matched.
                  for (const auto& b : sdk.banners())
                    if (b.filled && b.size == size) key = "banner:" + std::to_string(b.view);
                  if (key.empty()) throw LineError("ad click " + a.slot + ": no " + a.slot + " is shown");
                }
                sdk.click(key);
              },
      }),
      row<ShownArgs>({
          .words = "expect ad",
          .syntax = "expect ad SLOT PLACEMENT",
          .meaning = "the slot (banner, medium, interstitial, rewarded, native) shows an ad for that "
                     "placement (a PlaceholderName, any, or none: empty)",
          .parse =
              [](LineParser& p, ShownArgs& a) {
                a.slot = p.choice({"banner", "medium", "interstitial", "rewarded", "native"},
                                  "banner, medium, interstitial, rewarded, native or ready",
                                  "expect ad banner, medium, interstitial, rewarded, native or ready");
                a.placement = p.name("placement, any or none");
              },
          .run =
              [](Session& s, const ShownArgs& a) {
                ads::AdrixAds& sdk = ads::adrix();
                const std::string& slot = a.slot;
                const std::string& want = a.placement;
                // Checked before anything is compared, so a misspelt placement is an error of the
                // line and not a failed expectation. The dereference of parse_placeholder(want)
                // below depends on this test.
                if (want != "any" && want != "none" && !ads::parse_placeholder(want))
                  throw LineError("expect ad: \"" + want + "\" is not a placement, any or none");
                std::vector<std::string> shown;  // placements shown in that slot now
                if (slot == "banner" || slot == "medium") {
                  ads::BannerSize size =
                      slot == "banner" ? ads::BannerSize::standard : ads::BannerSize::medium_rectangle;
                  for (const auto& b : sdk.banners())
                    if (b.filled && b.size == size) shown.push_back(ads::placeholder_text(b.placement));
                } else if (slot == "native") {
                  if (sdk.native() && sdk.native()->filled)
                    shown.push_back(ads::placeholder_text(sdk.native()->placement));
                } else if (const auto& f = sdk.full_screen();
                           f && (f->kind == ads::FullScreenKind::rewarded_video) == (slot == "rewarded")) {
                  shown.push_back(ads::placeholder_text(f->placement));
                }
                std::string found;
                for (const auto& x : shown) found += (found.empty() ? "" : ", ") + x;
                if (found.empty()) found = "none";
                // A named placement passes when at least one ad in the slot has it, even if others
                // are shown beside it. The wanted name goes through parse_placeholder and
                // placeholder_text, so both sides are compared in the same spelling.
                bool ok = want == "none" ? shown.empty()
                          : want == "any"
                              ? !shown.empty()
                              : std::find(shown.begin(), shown.end(),
                                          ads::placeholder_text(*ads::parse_placeholder(want))) != shown.end();
                s.check(ok, "ad " + slot + " " + want, found);
              },
      }),
      row<ReadyArgs>({
          .words = "expect ad ready",
          .syntax = "expect ad ready interstitial|rewarded B",
          .meaning = "one is loaded and waiting to be shown",
          .parse =
              [](LineParser& p, ReadyArgs& a) {
                const Word& kind = p.next("interstitial or rewarded");
                if (kind.text != "interstitial" && kind.text != "rewarded")
                  throw ScenarioSyntaxError("\"" + kind.text + "\": expect ad ready interstitial or rewarded");
                // One flag is enough, because the test above let through only the two words.
                a.rewarded = kind.text == "rewarded";
                a.ready = p.boolean();
              },
          .run =
              [](Session& s, const ReadyArgs& a) {
                ads::AdrixAds& sdk = ads::adrix();
                bool ready = a.rewarded ? sdk.rewarded_video_ready() : sdk.interstitial_ready();
                // The state is compared with the expected value, so "expect ad ready rewarded
                // false" passes when no rewarded video is loaded.
                s.check(ready == a.ready,
                        std::string("ad ready ") + (a.rewarded ? "rewarded" : "interstitial") + " " +
                            bool_text(a.ready),
                        bool_text(ready));
              },
      }),
  };
}

}  // namespace headless
