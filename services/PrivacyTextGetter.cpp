/*
 * Loads two shipped files on request: the text is read and deciphered within the call, while the
 * splash picture is fetched by a routine over several frames. imagePath carries the picture's
 * address from the one to the other.
 */
#include "services/PrivacyTextGetter.h"

#include "services/ShippedFiles.h"
#include "services/StringCipher.h"

namespace loadspot {

std::string PrivacyTextGetter::privacy_Content;

void PrivacyTextGetter::onloadprivacycontent() {
  filePath = ShippedFiles::path(ShippedFiles::UserContent);
  imagePath = ShippedFiles::path(ShippedFiles::UserSplash);
  std::string error;
  auto text = ShippedFiles::read(filePath, error);
  if (!text) {
    engine::log().error("PrivacyTextGetter: " + error);
    // Without the text the picture is not fetched either, and privacy_Content keeps its earlier
    // value.
    return;
  }
  privacy_Content = StringCipher::Decrypt(*text, StringCipher::Cipher_Passwords());
  // Must be complete before the routine starts, because the routine reads this member.
  imagePath = "file:///" + imagePath;
  start_routine("loadingsplash_Image");
}

engine::Routine PrivacyTextGetter::loadingsplash_Image() {
  PictureLoad load(imagePath);
  while (!load.done()) co_await engine::next_frame();
  load.apply(G_loadingsplash.get(), &tempaddsprite);
}

ENGINE_REGISTER_COMPONENT(PrivacyTextGetter, t) {
  t.field("G_loadingsplash", &PrivacyTextGetter::G_loadingsplash)
      .static_field("privacy_Content", &PrivacyTextGetter::privacy_Content)
      .op("onloadprivacycontent", &PrivacyTextGetter::onloadprivacycontent)
      .routine("loadingsplash_Image", &PrivacyTextGetter::loadingsplash_Image);
}

}  // namespace loadspot
