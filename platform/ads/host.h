#pragma once
// AdrixAdsHost marks the SDK's own scene object. The first one created becomes the SDK's object:
// it is kept across scene loads, receives the SDK's device callbacks by method name (with every
// other component on its object), runs the SDK's timers each frame, and draws what the SDK shows
// with the engine's UI model, in objects below itself: the banner at the bottom edge, medium
// rectangles at the side, full-screen ads over everything (drawn last, as the persistent root is),
// and native ads as a child of the object they are shown over. A second host stays inert.

#include <map>
#include <string>

#include "platform/ads/mediation.h"
#include "platform/engine/engine.h"

namespace ads {

// Height of the standard banner, and of the strip the UI keeps free for it (reference pixels).
constexpr float banner_strip = 88.0f;

class AdrixAdsHost : public engine::Component {
  ENGINE_COMPONENT(AdrixAdsHost)
 public:
  void on_create() override;
  void on_late_frame() override;
  void on_destroy() override;

  // Button operations of the drawn ads.
  void Click(std::string slot);
  void Close();

  // The objects of what is drawn now (tests look at them).
  engine::Object* banner_object(uint64_t view) const;
  engine::Object* full_screen_object() const { return full_.get(); }
  engine::Object* native_object() const { return native_obj_.get(); }

  // Brings the drawn objects in line with what the SDK shows (every late frame).
  void sync();

 private:
  bool is_host() const;
  engine::Object* make(const std::string& name, engine::Object* parent);
  static void discard(engine::Object* o);
  void build_banner(const ShownBanner& b);
  void build_full_screen(const ShownFullScreen& f);
  void update_full_screen(const ShownFullScreen& f);
  void build_native(const ShownNative& n);

  std::map<uint64_t, engine::ObjectRef> banner_objects_;
  engine::ObjectRef full_;
  uint64_t built_serial_ = 0;  // which showing the full-screen objects were built for
  engine::ObjectRef close_, countdown_, progress_, title_;
  engine::ObjectRef native_obj_;
  engine::ObjectRef native_target_;
};

}  // namespace ads
