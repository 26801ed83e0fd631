// Fetching files across frames, decoding pictures into textures and sprites, and loading a
// fetched picture into an object's image.

#include <sys/stat.h>

#include <chrono>
#include <filesystem>
#include <fstream>
#include <thread>

#include "services/ShippedFiles.h"
#include "tests/engine/fixture.h"

namespace {

class WebRequestTest : public EngineTest {
 protected:
  void SetUp() override {
    EngineTest::SetUp();
    dir_ = std::filesystem::temp_directory_path() /
           ("loadspot-web-" + std::to_string(::testing::UnitTest::GetInstance()->random_seed()) +
            "-" + ::testing::UnitTest::GetInstance()->current_test_info()->name());
    std::filesystem::remove_all(dir_);
    std::filesystem::create_directories(dir_);
  }
  void TearDown() override {
    rt().web().set_wait_for_workers(false);
    rt().web().set_threads(true);
    EngineTest::TearDown();
    std::filesystem::remove_all(dir_);
  }
  std::string write(const std::string& name, const std::string& bytes) {
    std::ofstream(dir_ / name, std::ios::binary) << bytes;
    return (dir_ / name).string();
  }
  static std::string picture_bytes() {
    std::ifstream in(std::string(LOADSPOT_TEST_DATA) + "/consent/assets/shipped/game/ConsentS1.jpg",
                     std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
  }
  std::filesystem::path dir_;
};

TEST_F(WebRequestTest, CompletesInTheNextFrameWithTheFilesBytes) {
  rt().web().set_wait_for_workers(true);
  std::string path = write("a.txt", std::string("hello\0world", 11));
  auto r = engine::WebRequest::get("file:///" + path);
  // Never in the frame that asked, however fast the worker is.
  std::this_thread::sleep_for(std::chrono::milliseconds(20));
  EXPECT_FALSE(r->done());
  frames(1);
  ASSERT_TRUE(r->done());
  EXPECT_EQ(r->error(), "");
  EXPECT_EQ(r->text(), std::string("hello\0world", 11));
}

TEST_F(WebRequestTest, WithoutWaitingTheMainLoopCompletesItWhenTheWorkerIsDone) {
  std::string path = write("b.txt", "bytes");
  auto r = engine::WebRequest::get("file://" + path);  // file:// and one slash of the path
  for (int k = 0; k < 500 && !r->done(); ++k) {
    std::this_thread::sleep_for(std::chrono::milliseconds(2));
    frames(1);
  }
  ASSERT_TRUE(r->done());
  EXPECT_EQ(r->text(), "bytes");
  EXPECT_EQ(rt().web().pending(), 0u);
}

TEST_F(WebRequestTest, WithoutThreadsARequestStillCompletesInTheNextFrame) {
  // A browser page has no worker threads: the file is read when asked for, and the request
  // completes as it does elsewhere, never in the frame that asked; a missing file is an error.
  rt().web().set_threads(false);
  auto good = engine::WebRequest::get("file:///" + write("c.txt", "page"));
  auto bad = engine::WebRequest::get("file:///" + (dir_ / "missing.txt").string());
  EXPECT_FALSE(good->done());
  EXPECT_FALSE(bad->done());
  frames(1);
  ASSERT_TRUE(good->done());
  EXPECT_EQ(good->text(), "page");
  ASSERT_TRUE(bad->done());
  EXPECT_NE(bad->error().find("missing.txt"), std::string::npos) << bad->error();
  EXPECT_EQ(rt().web().pending(), 0u);
}

TEST_F(WebRequestTest, ErrorsNameTheFileOrTheRefusedAddress) {
  rt().web().set_wait_for_workers(true);
  // A pipe with no writer would block the reading worker for good; a device would be read
  // without end.
  const std::string fifo = (dir_ / "fifo.jpg").string();
  ASSERT_EQ(::mkfifo(fifo.c_str(), 0600), 0);
  struct Case {
    std::string address, error;
  } cases[] = {
      {"file:///" + (dir_ / "missing.jpg").string(),
       "cannot read " + (dir_ / "missing.jpg").string() + ": No such file or directory"},
      {"file:///" + dir_.string(), "cannot read " + dir_.string() + ": it is a folder"},
      {"file:///" + fifo, "cannot read " + fifo + ": it is not a regular file"},
      {"file:///dev/zero", "cannot read /dev/zero: it is not a regular file"},
      {"https://example.com/UserSplash.jpg",
       "refused to fetch \"https://example.com/UserSplash.jpg\": only file:/// addresses are read; "
       "nothing is fetched from the network"},
      {"file://host/x.jpg", "refused to fetch \"file://host/x.jpg\": a file address names no host (file:///path)"},
      {"/plain/path.jpg",
       "refused to fetch \"/plain/path.jpg\": only file:/// addresses are read; nothing is fetched "
       "from the network"},
  };
  std::vector<std::shared_ptr<engine::WebRequest>> requests;
  for (const Case& c : cases) requests.push_back(engine::WebRequest::get(c.address));
  frames(1);
  for (std::size_t k = 0; k < requests.size(); ++k) {
    ASSERT_TRUE(requests[k]->done()) << cases[k].address;
    EXPECT_EQ(requests[k]->error(), cases[k].error);
    EXPECT_TRUE(requests[k]->data().empty());
  }
}

// The privacy text is read whole on the main thread: only a regular file of a bounded size.
TEST_F(WebRequestTest, TheShippedTextIsReadOnlyFromABoundedRegularFile) {
  const std::string fifo = (dir_ / "UserContent.txt").string();
  ASSERT_EQ(::mkfifo(fifo.c_str(), 0600), 0);
  const std::string big = write("big.txt", std::string(loadspot::ShippedFiles::max_text_size + 1, 'A'));
  const std::string fine = write("fine.txt", std::string(loadspot::ShippedFiles::max_text_size, 'A'));
  struct Case {
    std::string path, error;
  } cases[] = {
      {fifo, "cannot read " + fifo + ": it is not a regular file"},
      {"/dev/zero", "cannot read /dev/zero: it is not a regular file"},
      {dir_.string(), "cannot read " + dir_.string() + ": it is a folder"},
      {big, "cannot read " + big + ": it is larger than 1 MiB"},
      {(dir_ / "none.txt").string(), "cannot read " + (dir_ / "none.txt").string() + ": No such file or directory"},
  };
  for (const Case& c : cases) {
    std::string error;
    EXPECT_FALSE(loadspot::ShippedFiles::read(c.path, error)) << c.path;
    EXPECT_EQ(error, c.error);
  }
  std::string error;
  auto text = loadspot::ShippedFiles::read(fine, error);
  ASSERT_TRUE(text) << error;
  EXPECT_EQ(text->size(), loadspot::ShippedFiles::max_text_size);
}

TEST_F(WebRequestTest, AFreshStartForgetsRequestsUnderWay) {
  auto r = engine::WebRequest::get("file:///" + write("c.txt", "x"));
  rt().reset();
  EXPECT_EQ(rt().web().pending(), 0u);
  frames(2);
  EXPECT_FALSE(r->done());
}

TEST(Texture, DecodesJpegAndPngAndRefusesTheRest) {
  engine::Texture t(512, 512, engine::TextureFormat::dxt1, false);
  EXPECT_EQ(t.width(), 512);
  EXPECT_EQ(t.pixels().size(), 512u * 512u * 4u);
  const uint64_t fresh = t.revision();
  std::string error;
  EXPECT_FALSE(t.load_image(std::vector<unsigned char>{'n', 'o', 'p', 'e'}, error));
  EXPECT_EQ(error, "not a PNG or JPEG picture");
  std::vector<unsigned char> cut = {0xff, 0xd8, 0xff, 0xe0, 0x00};  // a JPEG that stops short
  EXPECT_FALSE(t.load_image(cut, error));
  EXPECT_NE(error.find("picture cannot be decoded"), std::string::npos) << error;
  EXPECT_EQ(t.width(), 512);
  EXPECT_EQ(t.revision(), fresh);

  std::ifstream in(std::string(LOADSPOT_TEST_DATA) + "/consent/assets/shipped/game/UserSplash.jpg",
                   std::ios::binary);
  std::vector<unsigned char> jpeg((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
  ASSERT_TRUE(t.load_image(jpeg, error)) << error;
  EXPECT_EQ(t.width(), 128);
  EXPECT_EQ(t.height(), 72);
  EXPECT_NE(t.revision(), fresh);

  std::ifstream png_in(std::string(LOADSPOT_SOURCE_DIR) + "/assets/textures/circle.png", std::ios::binary);
  std::vector<unsigned char> png((std::istreambuf_iterator<char>(png_in)), std::istreambuf_iterator<char>());
  EXPECT_TRUE(t.load_image(png, error)) << error;
}

// A header announcing a giant picture, or a file whose parts claim more than it holds, is refused
// before anything is allocated. The first two, of a few dozen bytes, used to be decoded: the JPEG
// into a 20000 x 20000 picture of 1.6 GB (1.5 GB resident while decoding), the PNG after asking
// for 1 GB.
TEST(Texture, RefusesGiantOrDamagedPicturesBeforeDecoding) {
  const std::string dir = std::string(LOADSPOT_SOURCE_DIR) + "/tests/fuzz/regressions/picture/";
  struct Case {
    const char* file;
    const char* error;
  } cases[] = {
      {"png-16000-square.png", "picture of 16000 x 16000 pixels, more than the 8192 a side"},
      {"jpeg-20000-square.jpg", "picture of 20000 x 20000 pixels, more than the 8192 a side"},
      // A 16 x 16 picture whose second data chunk claims 1.3 GB: stb_image asked for 2 GB.
      {"png-chunk-length-huge.png", "picture cannot be decoded (a PNG chunk runs past the end of the file)"},
      // A Huffman table of 418 bytes in a file of 326, its codes counted from the zeros past the
      // end: stb_image wrote past its table.
      {"jpeg-huffman-table-overflow.jpg", "picture cannot be decoded (a JPEG segment runs past the end of the file)"},
      // The splash picture with its first table claiming 16 x 255 codes.
      {"jpeg-huffman-4080-codes.jpg", "picture cannot be decoded (a JPEG Huffman table holds more than 256 codes)"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.file);
    std::ifstream in(dir + c.file, std::ios::binary);
    std::vector<unsigned char> bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    ASSERT_FALSE(bytes.empty());
    engine::Texture t(4, 4, engine::TextureFormat::rgba32, false);
    std::string error;
    EXPECT_FALSE(t.load_image(bytes, error));
    EXPECT_NE(error.find(c.error), std::string::npos) << error;
    EXPECT_EQ(t.width(), 4);
  }
}

TEST(Sprite, KeepsItsRectangleInsideTheTexture) {
  auto tex = std::make_shared<engine::Texture>(64, 32, engine::TextureFormat::rgba32, false);
  auto s = engine::Sprite::create(tex, {10, 5, 100, 100}, {0.5f, 0.5f}, 128.0f);
  EXPECT_EQ(s->rect, glm::vec4(10, 5, 54, 27));
  EXPECT_EQ(s->pixels_per_unit, 128.0f);
}

TEST_F(WebRequestTest, APictureLoadShowsThePictureOrKeepsTheOldOne) {
  rt().web().set_wait_for_workers(true);
  engine::Object* target = rt().scenes().create_object("Target");
  auto* image = target->add_component<engine::Image>();
  image->set_enabled(false);

  loadspot::PictureLoad good("file:///" + write("p.jpg", picture_bytes()));
  frames(1);
  std::shared_ptr<const engine::Sprite> kept;
  ASSERT_TRUE(good.apply(target, &kept));
  EXPECT_TRUE(image->enabled());
  EXPECT_EQ(image->picture_size(), "128x72");
  ASSERT_TRUE(kept);
  EXPECT_EQ(kept->pivot, glm::vec2(0.5f, 0.5f));
  EXPECT_EQ(kept->pixels_per_unit, 128.0f);
  EXPECT_EQ(kept->rect, glm::vec4(0, 0, 128, 72));
  EXPECT_FALSE(kept->texture->mipmaps());
  EXPECT_EQ(kept->texture->format(), engine::TextureFormat::dxt1);

  // A missing file and a file that is no picture leave the picture as it was.
  const std::string missing = (dir_ / "gone.jpg").string();
  loadspot::PictureLoad absent("file:///" + missing);
  loadspot::PictureLoad broken("file:///" + write("broken.jpg", "not a picture"));
  frames(1);
  std::size_t from = engine::log().size();
  EXPECT_FALSE(absent.apply(target));
  EXPECT_FALSE(broken.apply(target));
  EXPECT_EQ(image->picture(), kept);
  auto lines = engine::log().lines_since(from);
  ASSERT_EQ(lines.size(), 2u);
  EXPECT_EQ(lines[0].text, "filenotfoundcannot read " + missing + ": No such file or directory");
  EXPECT_NE(lines[1].text.find("broken.jpg: not a PNG or JPEG picture"), std::string::npos);

  // A target without an image: the picture loads, nothing shows it.
  engine::Object* bare = rt().scenes().create_object("Bare");
  loadspot::PictureLoad again("file:///" + write("q.jpg", picture_bytes()));
  frames(1);
  EXPECT_FALSE(again.apply(bare));
  EXPECT_FALSE(again.failed());
}

}  // namespace
