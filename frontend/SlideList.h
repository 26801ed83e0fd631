#pragma once
// A level list of the menu: a scrolling list of level buttons laid out in pages of a grid, paged
// by dragging (or by its arrow buttons), with one lock overlay per button in level order.
//
// When the list is created (as "Main" loads if its panel is open then, otherwise the first time
// its panel opens) it locks every button and then unlocks the levels the chosen mode has
// opened. A button under an active overlay cannot be pressed; neither can any button while the
// list is being dragged, so lifting the finger after a drag never chooses a level. Buttons
// wholly outside the list's rectangle are hidden (the list owns its buttons' active flags).

#include <cstdint>
#include <glm/vec2.hpp>
#include <set>
#include <string>
#include <vector>

#include "frontend/SlideSnapping.h"
#include "platform/engine/engine.h"

namespace loadspot {

class SlideList : public engine::Component {
  ENGINE_COMPONENT(SlideList)
 public:
  // The lock overlays, entry 0 over the first level's button; each one lies on its button
  // (a child of the button's object). An active overlay marks its level as locked.
  std::vector<engine::ObjectRef> Slide_Locks;
  // The object whose children are the list's buttons, in level order; the list lays them out
  // and moves it to scroll. The page size is the list's own rectangle.
  engine::ObjectRef Content;
  int32_t Columns = 5;
  int32_t Rows = 2;
  // Distance between the centres of neighbouring buttons (reference pixels).
  glm::vec2 Spacing{200.0f, 180.0f};
  // The page buttons ("<" and ">"), if any: lit only where they lead to a page.
  engine::ObjectRef PreviousButton;
  engine::ObjectRef NextButton;
  // A text that says how the next locked level opens, if any.
  engine::Handle<engine::Text> LockedHint;

  void on_create() override;
  void on_disable() override;
  void on_frame() override;

  void NextPage();
  void PreviousPage();
  void ShowPage(int32_t page);
  int CurrentPage() const { return snapping_.page(); }

 private:
  void apply_progress();
  void lay_out();
  // Buttons on one page: Columns times Rows, at least 1 each.
  int per_page() const;
  void follow_pointers();
  void scroll_content();
  void update_buttons();
  void update_page_buttons();
  void show_hint();
  glm::vec2 list_size() const;

  SlideSnapping snapping_;
  std::vector<engine::Handle<engine::Button>> lock_buttons_;  // per entry of Slide_Locks
  std::vector<engine::Handle<engine::Button>> buttons_;       // every button of the content
  std::set<int64_t> pointers_down_;  // pointers held down in the last frame
  bool tracking_ = false;
  int64_t tracked_pointer_ = 0;
  bool block_clicks_ = false;  // during a drag and the frame after it
};

}  // namespace loadspot
