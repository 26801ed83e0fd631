#include "frontend/Typing.h"

namespace loadspot {

namespace {

// Bytes of the UTF-8 character that starts at text[at]; 1 for a byte that starts none.
std::size_t character_length(std::string_view text, std::size_t at) {
  const auto lead = static_cast<unsigned char>(text[at]);
  // The high bits of the lead byte give the length: 0xC3 shifted right by 5 is 0x6, so 2 bytes. A
  // continuation byte such as 0xA9 matches no pattern and counts as 1.
  std::size_t length = lead < 0x80           ? 1
                       : (lead >> 5) == 0x6  ? 2
                       : (lead >> 4) == 0xe  ? 3
                       : (lead >> 3) == 0x1e ? 4
                                             : 1;
  // A sequence cut short by the end of the text counts byte by byte, which also keeps the reads
  // below in bounds.
  if (at + length > text.size()) return 1;
  // Each following byte must begin with the bits 10. If one does not, only the lead byte is
  // counted, so a good character after it is not swallowed.
  for (std::size_t k = 1; k < length; ++k)
    if ((static_cast<unsigned char>(text[at + k]) >> 6) != 0x2) return 1;
  return length;
}

}  // namespace

std::string_view Typing::first_characters(std::string_view text, std::size_t count) {
  std::size_t at = 0;
  for (std::size_t n = 0; n < count && at < text.size(); ++n) at += character_length(text, at);
  return text.substr(0, at);
}

// Steps exactly as first_characters does, so asking that for this many characters gives the whole
// text.
std::size_t Typing::character_count(std::string_view text) {
  std::size_t n = 0;
  for (std::size_t at = 0; at < text.size(); ++n) at += character_length(text, at);
  return n;
}

void Typing::on_create() {
  textComp = object().get_component<engine::Text>();
  if (!textComp) warn("no Text on this object to type into");
}

void Typing::Typer(std::string msg, float startTime) {
  message = std::move(msg);
  // Set before the routine starts, because TypeIn reads the delay in its first step.
  startdelay = startTime;
  start_routine("TypeIn");
}

void Typing::show(std::size_t characters) {
  if (engine::Text* t = textComp.get())
    t->text = std::string(first_characters(message, characters));
}

engine::Routine Typing::TypeIn() {
  co_await engine::wait_seconds(startdelay);
  // The message is read at every step: a later Typer call changes what this one types too.
  for (std::size_t i = 0; i <= character_count(message); ++i) {
    // The count itself is included, so "Hi" takes three steps: empty, "H", "Hi".
    show(i);
    co_await engine::wait_seconds(typingDelay);
  }
  start_routine("clearText");
}

engine::Routine Typing::clearText() {
  co_await engine::wait_seconds(HoldSeconds);
  // Hiding the panel ends this component's routines; the rest of this step still runs.
  if (engine::Object* panel = object().parent()) panel->set_active(false);
  if (engine::Text* t = textComp.get()) t->text.clear();
  stop_routine("clearText");
}

engine::Routine Typing::TypeOff() {
  // The test comes before the decrement, so the unsigned index never wraps inside the body: for
  // "Hi" it starts at 3 and shows 2, 1 and 0 characters.
  for (std::size_t i = character_count(message) + 1; i-- > 0;) {
    show(i);
    co_await engine::wait_seconds(typingDelay);
  }
}

ENGINE_REGISTER_COMPONENT(Typing, t) {
  t.field("message", &Typing::message)
      .field("startdelay", &Typing::startdelay)
      .field("typingDelay", &Typing::typingDelay)
      .routine("TypeIn", &Typing::TypeIn)
      .routine("TypeOff", &Typing::TypeOff)
      .routine("clearText", &Typing::clearText);
}

}  // namespace loadspot
