/*
 * Lays level buttons out in pages, opens or locks them by the stored progress and scrolls them by
 * finger or page buttons. Locks are set from the preferences once, on creation; after that each
 * frame feeds the pointers to snapping_, steps it, and copies its offset and page to the content
 * and the buttons. The lock overlays' active state is the record of what is locked, read by the
 * hint, the opening page and the button states alike.
 */
#include "frontend/SlideList.h"

#include <algorithm>
#include <climits>
#include <cstdint>
#include <string>

#include "core/PrefKeys.h"
#include "core/Modes.h"

namespace loadspot {

// The order matters: the locks must be set before the highest open level is sought, lock_buttons_
// filled before update_buttons indexes it, and the pages configured by lay_out before jump_to
// picks one.
void SlideList::on_create() {
  apply_progress();

  lock_buttons_.clear();
  for (const auto& lock : Slide_Locks) {
    engine::Object* o = lock.get();
    engine::Object* holder = o ? o->parent() : nullptr;
    // A lock without a holder still gets a null entry, which keeps lock_buttons_ in step with
    // Slide_Locks index by index.
    lock_buttons_.push_back(holder ? holder->get_component<engine::Button>() : nullptr);
  }
  lay_out();

  // Open on the page of the highest open level.
  int highest_open = 0;
  // The last hidden lock wins and missing ones are passed over. With 10 buttons to a page, level
  // index 12 gives page 12 / 10 = 1; with none open, page 0.
  for (std::size_t k = 0; k < Slide_Locks.size(); ++k)
    if (Slide_Locks[k] && !Slide_Locks[k]->active_self()) highest_open = static_cast<int>(k);
  snapping_.jump_to(highest_open / per_page());
  scroll_content();
  update_buttons();
  update_page_buttons();
}

void SlideList::apply_progress() {
  engine::Runtime& rt = engine::runtime();
  rt.device().set_sleep_timeout(engine::Device::sleep_never);
  const int32_t mode = rt.prefs().get_int(PrefKeys::Mode_Select, 0);
  const ModeInfo* progress = mode_by_number(mode);
  if (!progress) return;  // no mode chosen: the locks stay as the scene lays them out

  for (const auto& lock : Slide_Locks)
    if (lock) lock->set_active(true);
  engine::log().info("lock: " + std::to_string(rt.prefs().get_int(progress->unlocked_key, 0)));
  // Progress at or past the cap is written back as the last index below it: with a cap of 20, a
  // stored 20 becomes 19.
  if (rt.prefs().get_int(progress->unlocked_key, 0) >= progress->unlock_cap)
    rt.prefs().set_int(progress->unlocked_key, progress->unlock_cap - 1);
  const int32_t counter = rt.prefs().get_int(progress->unlocked_key, 0);
  // A negative count leaves all the locks shown; cast to an unsigned size below, it would turn
  // into a huge number.
  if (counter < 0) return;
  // Levels 0 to counter are open; a shorter list opens all of its levels.
  const std::size_t open = std::min(Slide_Locks.size(), static_cast<std::size_t>(counter) + 1);
  for (std::size_t k = 0; k < open; ++k)
    if (Slide_Locks[k]) Slide_Locks[k]->set_active(false);
  show_hint();
}

void SlideList::show_hint() {
  engine::Text* hint = LockedHint.get();
  if (!hint) return;
  // The first locked level opens when the one before it is won.
  std::size_t first_locked = Slide_Locks.size();
  for (std::size_t k = 0; k < Slide_Locks.size(); ++k)
    if (Slide_Locks[k] && Slide_Locks[k]->active_self()) {
      first_locked = k;
      break;
    }
  // An empty list has both values at 0 and gets the empty hint, not "Every level is open".
  if (first_locked == Slide_Locks.size() || first_locked == 0) {
    hint->text = first_locked == 0 ? "" : "Every level is open";
    return;
  }
  // Indices count from 0 and the text from 1, so first_locked is already the shown number of the
  // level before: index 3 gives "Win level 3 to open level 4".
  hint->text = "Win level " + std::to_string(first_locked) + " to open level " +
               std::to_string(first_locked + 1) + "; each level won opens the next";
}

void SlideList::update_page_buttons() {
  const int page = snapping_.page(), pages = snapping_.pages();
  auto light = [](engine::Object* o, bool lit) {
    if (!o) return;
    if (auto* b = o->get_component<engine::Button>()) b->interactable = lit;
    if (auto* image = o->get_component<engine::Image>()) image->color.a = lit ? 1.0f : 0.3f;
    if (auto* label = o->get_component_in_children<engine::Text>()) label->color.a = lit ? 1.0f : 0.35f;
  };
  light(PreviousButton.get(), page > 0);
  // On a single page both buttons are dimmed, as page 0 is the first and the last.
  light(NextButton.get(), page < pages - 1);
}

// Layout, page width and the hiding of buttons all take their size from here, so they agree even
// when the list has no rectangle.
glm::vec2 SlideList::list_size() const {
  if (const auto* rect = object().get_component<engine::UiRect>()) return rect->size;
  return {engine::UiRect::reference_width, engine::UiRect::reference_height};
}

int SlideList::per_page() const {
  // Two scene numbers multiplied: kept within range (a page of more buttons than there are is
  // one page all the same).
  const int64_t cells = int64_t{std::max(1, Columns)} * std::max(1, Rows);
  return static_cast<int>(std::min<int64_t>(cells, INT32_MAX));
}

void SlideList::lay_out() {
  buttons_.clear();
  if (Columns < 1 || Rows < 1) {
    warn("Columns and Rows must be 1 or more (found " + std::to_string(Columns) + " and " +
         std::to_string(Rows) + "); using 1 for each below 1");
    // The corrected values are kept in the fields because the cell arithmetic below divides by
    // Columns.
    Columns = std::max(1, Columns);
    Rows = std::max(1, Rows);
  }
  if (!object().get_component<engine::UiRect>())
    warn("has no UiRect; pages are as wide as the screen");
  engine::Object* content = Content.get();
  if (!content) {
    warn("Content is not set; nothing to scroll");
    snapping_.configure(1, list_size().x);
    return;
  }
  const std::size_t count = content->child_count();
  if (!Slide_Locks.empty() && Slide_Locks.size() != count)
    warn(std::to_string(count) + " buttons but " + std::to_string(Slide_Locks.size()) +
         " lock overlays");

  const glm::vec2 size = list_size();
  const int per_page = this->per_page();
  // Rounds up so that a part-filled page counts: 25 buttons at 10 to a page give (25 + 9) / 10 =
  // 3. An empty list still has one page.
  const int pages = std::max(1, static_cast<int>((count + per_page - 1) / per_page));
  snapping_.configure(pages, size.x);

  if (auto* rect = content->get_component<engine::UiRect>()) {
    rect->stretch = false;
    rect->anchor = {0.0f, 0.0f};
    // With anchor and pivot at zero, scroll_content can use the snapping offset as the content's
    // position directly.
    rect->pivot = {0.0f, 0.0f};
    rect->size = {size.x * static_cast<float>(pages), size.y};
  } else {
    warn("Content has no UiRect; the buttons cannot scroll");
  }
  for (std::size_t k = 0; k < count; ++k) {
    engine::Object* item = content->child(k);
    buttons_.push_back(item->get_component<engine::Button>());
    auto* rect = item->get_component<engine::UiRect>();
    if (!rect) continue;
    const int index = static_cast<int>(k);
    const int page = index / per_page, cell = index % per_page;
    // Cells are counted from the middle of the page: 5 columns run from -2 to 2, 4 columns from
    // -1.5 to 1.5.
    const float column = static_cast<float>(cell % Columns) - static_cast<float>(Columns - 1) / 2;
    const float row = static_cast<float>(cell / Columns) - static_cast<float>(Rows - 1) / 2;
    rect->stretch = false;
    rect->anchor = {0.0f, 0.0f};
    // The half page added puts the grid's middle at the page's centre: at a width of 800, page 1
    // is centred on 1200. The sign of Spacing.y decides which way the rows run.
    rect->offset = {size.x * (static_cast<float>(page) + 0.5f) + column * Spacing.x,
                    size.y * 0.5f + row * Spacing.y};
  }
}

void SlideList::on_frame() {
  // Read before follow_pointers, which may release the drag in this same frame.
  const bool was_dragging = snapping_.pressed() && snapping_.dragged();
  follow_pointers();
  const bool dragging = snapping_.pressed() && snapping_.dragged();
  // Buttons stay closed during a drag and through the frame in which its finger lifts: that
  // lift must not press the button under it.
  block_clicks_ = dragging || was_dragging;
  // Unscaled time keeps the slide independent of the game's time_scale.
  snapping_.step(engine::runtime().time().unscaled_delta);
  scroll_content();
  update_buttons();
  update_page_buttons();
}

void SlideList::follow_pointers() {
  const engine::Input& in = engine::input();
  // Screen positions are divided by this scale to bring them into the units the page width was
  // configured in.
  const float scale = engine::UiRect::scale_of(object(), in.screen_size);
  std::set<int64_t> down_now;
  const engine::Pointer* tracked = nullptr;
  const engine::Pointer* fresh = nullptr;
  for (const engine::Pointer& p : in.pointers) {
    if (!p.down) continue;
    down_now.insert(p.id);
    if (tracking_ && p.id == tracked_pointer_) tracked = &p;
    // Fresh means not down in the frame before, so a finger that slides onto the list from
    // elsewhere does not start a drag.
    if (!fresh && !pointers_down_.count(p.id)) fresh = &p;
  }
  // Replaced after the loop, which still needs the earlier frame's set.
  pointers_down_ = std::move(down_now);

  // One finger is followed at a time. Another that goes down meanwhile is merely remembered as
  // down, and has to lift and press again before it can drag.
  if (tracking_) {
    if (tracked) {
      snapping_.move(tracked->position.x / scale, engine::runtime().time().unscaled_delta);
    } else {
      snapping_.release();
      tracking_ = false;
    }
    return;
  }
  // Only a finger that goes down on the list starts a drag.
  if (fresh && scale > 0.0f &&
      engine::UiRect::screen_box(object(), in.screen_size).contains(fresh->position)) {
    tracking_ = true;
    tracked_pointer_ = fresh->id;
    snapping_.press(fresh->position.x / scale);
  }
}

void SlideList::on_disable() {
  // Hidden in the middle of a drag: the list settles where it is heading.
  if (tracking_) snapping_.release();
  tracking_ = false;
  // Forgetting the fingers means one still held when the list is shown again counts as fresh.
  pointers_down_.clear();
  // Cleared before update_buttons so that a cut-off drag does not leave the buttons closed.
  block_clicks_ = false;
  snapping_.jump_to(snapping_.page());
  scroll_content();
  update_buttons();
}

void SlideList::scroll_content() {
  engine::Object* content = Content.get();
  if (!content) return;
  auto* content_rect = content->get_component<engine::UiRect>();
  if (!content_rect) return;
  content_rect->offset = {snapping_.offset(), 0};
  // Nothing clips the list, so the buttons wholly outside its rectangle are hidden: only the
  // page shown (and, while it moves, its neighbour) can be seen and pressed.
  const float width = list_size().x;
  for (std::size_t k = 0; k < content->child_count(); ++k) {
    engine::Object* item = content->child(k);
    const auto* rect = item->get_component<engine::UiRect>();
    if (!rect) continue;
    const float centre = rect->offset.x + snapping_.offset();
    const float half = rect->size.x * 0.5f;
    // A button that just touches an edge counts as outside: with a half width of 50, a centre at
    // -50 puts its right edge on 0 and hides it.
    const bool inside = centre + half > 0.0f && centre - half < width;
    if (item->active_self() != inside) item->set_active(inside);
  }
}

// The lock pass has to come second: a locked button can be in both lists, and the first pass would
// open it again. lock_buttons_ is filled on creation, so Slide_Locks must not grow afterwards.
void SlideList::update_buttons() {
  for (const auto& b : buttons_)
    if (b) b->interactable = !block_clicks_;
  for (std::size_t k = 0; k < Slide_Locks.size(); ++k) {
    engine::Button* b = lock_buttons_[k].get();
    if (!b) continue;
    const bool locked = Slide_Locks[k] && Slide_Locks[k]->active_self();
    b->interactable = !locked && !block_clicks_;
  }
}

void SlideList::NextPage() { snapping_.go_to(snapping_.page() + 1); }

void SlideList::PreviousPage() { snapping_.go_to(snapping_.page() - 1); }

void SlideList::ShowPage(int32_t page) {
  if (page < 0 || page >= snapping_.pages())
    warn("ShowPage(" + std::to_string(page) + "): the list has pages 0 to " +
         std::to_string(snapping_.pages() - 1));
  // A page out of range is warned about but still handed on to go_to.
  snapping_.go_to(page);
}

ENGINE_REGISTER_COMPONENT(SlideList, t) {
  t.field("Slide_Locks", &SlideList::Slide_Locks)
      .field("Content", &SlideList::Content)
      .field("Columns", &SlideList::Columns)
      .field("Rows", &SlideList::Rows)
      .field("Spacing", &SlideList::Spacing)
      .field("PreviousButton", &SlideList::PreviousButton)
      .field("NextButton", &SlideList::NextButton)
      .field("LockedHint", &SlideList::LockedHint)
      .op("NextPage", &SlideList::NextPage)
      .op("PreviousPage", &SlideList::PreviousPage)
      .op("ShowPage", &SlideList::ShowPage);
  // CurrentPage has no data member behind it, so it is built by hand: reading asks the list,
  // setting answers with a refusal text, and loading it from a scene throws.
  engine::FieldInfo page;
  page.name = "CurrentPage";
  page.kind = [] { return std::string("an integer (read only)"); };
  page.get = [](const engine::Component* c) {
    return engine::Value::integer(static_cast<const SlideList*>(c)->CurrentPage());
  };
  page.set = [](engine::Component*, const engine::Value&) -> std::string {
    return "CurrentPage is read only: use ShowPage";
  };
  page.from_json = [](engine::Component*, const nlohmann::json&, engine::LoadContext&) {
    throw engine::FieldError("CurrentPage is read only");
  };
  t.raw_field(std::move(page));
}

}  // namespace loadspot
