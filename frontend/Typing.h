#pragma once
// A typewriter for a UI text: after a start delay it types its message in, one letter at a time,
// holds it for four seconds, then hides the panel around the text (the object's parent) and
// empties the text. A second routine erases the message letter by letter from the end. Letters
// are counted as characters, not bytes, so accented and other non-ASCII letters type one by one.

#include <cstddef>
#include <string>
#include <string_view>

#include "platform/engine/engine.h"

namespace loadspot {

class Typing : public engine::Component {
  ENGINE_COMPONENT(Typing)
 public:
  // Seconds the whole message stays on screen before the panel closes.
  static constexpr double HoldSeconds = 4.0;

  std::string message = "Hello World";
  // The text on this object, found when the component is created.
  engine::Handle<engine::Text> textComp;
  float startdelay = 2.0f;
  float typingDelay = 0.01f;

  void on_create() override;

  // Types `msg` in after `startTime` seconds (the typing delay stays as it is).
  void Typer(std::string msg, float startTime);

  engine::Routine TypeIn();
  engine::Routine TypeOff();
  // Started by name at the end of TypeIn: holds the message, then hides the panel.
  engine::Routine clearText();

  // The first `count` characters of UTF-8 `text` (all of it when it has fewer). A broken
  // sequence counts as one character per byte, so nothing is ever cut in two.
  static std::string_view first_characters(std::string_view text, std::size_t count);
  static std::size_t character_count(std::string_view text);

 private:
  void show(std::size_t characters);
};

}  // namespace loadspot
