/*
 * Decides at start whether the privacy text has to be read, and puts it into the linked fields.
 * Outside the first scene, a start that finds check unset loads the text, and later ones reuse
 * result. The first scene loads it only while neither check nor the consent flag is set. load_text
 * reads, deciphers and then calls fill_texts.
 */
#include "services/Privacy_PolicyUIText.h"

#include "core/PrefKeys.h"
#include "core/SceneCatalogue.h"
#include "services/ShippedFiles.h"
#include "services/StringCipher.h"

namespace loadspot {

std::string Privacy_PolicyUIText::result;
bool Privacy_PolicyUIText::check = false;

void Privacy_PolicyUIText::on_start() {
  engine::Runtime& rt = engine::runtime();
  const engine::Scene* scene = rt.scenes().active();
  // With no active scene this is false, so the start is handled as in a later scene.
  const bool first_scene = scene && scene->build_index() == SceneCatalogue::FirstScenePosition;
  if (!first_scene) {
    if (check) {
      fill_texts();
    } else {
      // Set before the load, so it records the attempt and not its success: after a failed read
      // the file is not tried again in this run.
      check = true;
      load_text();
    }
    return;
  }
  if (check) return;
  if (rt.prefs().get_int(PrefKeys::ConsentAd, 0) != 0) return;
  check = true;
  load_text();
}

void Privacy_PolicyUIText::load_text() {
  filePath = ShippedFiles::path(ShippedFiles::UserContent);
  std::string error;
  auto text = ShippedFiles::read(filePath, error);
  if (!text) {
    engine::log().error("Privacy_PolicyUIText: " + error);
    return;
  }
  result = *text;
  result = StringCipher::Decrypt(result, StringCipher::Cipher_Passwords());
  fill_texts();
}

void Privacy_PolicyUIText::fill_texts() {
  // A link that resolves to no text field is skipped, and the others are still filled.
  for (const auto& field : privacyUI)
    if (engine::Text* text = field.get()) text->text = result;
}

void Privacy_PolicyUIText::PrivacyEnd() { engine::log().info("PrivacyEnd"); }

void Privacy_PolicyUIText::OnPrivacyClick() {}

ENGINE_REGISTER_COMPONENT(Privacy_PolicyUIText, t) {
  t.field("privacyUI", &Privacy_PolicyUIText::privacyUI)
      .static_field("result", &Privacy_PolicyUIText::result)
      .static_field("check", &Privacy_PolicyUIText::check)
      .op("PrivacyEnd", &Privacy_PolicyUIText::PrivacyEnd)
      .op("OnPrivacyClick", &Privacy_PolicyUIText::OnPrivacyClick);
}

}  // namespace loadspot
