#pragma once
// Shows the deciphered privacy text in the text fields of `privacyUI`. The text is read and
// deciphered at most once a run (class-wide `check` and `result`); every later start in any
// scene fills its fields from `result`. In the first scene it reads nothing once consent has
// been given.

#include <string>
#include <vector>

#include "platform/engine/engine.h"

namespace loadspot {

class Privacy_PolicyUIText : public engine::Component {
  ENGINE_COMPONENT(Privacy_PolicyUIText)
 public:
  std::vector<engine::Handle<engine::Text>> privacyUI;
  static std::string result;
  static bool check;

  void on_start() override;
  void PrivacyEnd();
  void OnPrivacyClick();

 private:
  void load_text();
  void fill_texts();
  std::string filePath;
};

}  // namespace loadspot
