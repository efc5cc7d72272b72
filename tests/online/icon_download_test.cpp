/*
 * Checks how app icons are fetched over HTTP, stored as files named after the app and handed to
 * callbacks as bytes. A test sets answers on the loopback server, asks the handler for icons and
 * pumps frames until the callbacks have run or nothing is in flight. Pumping is needed because
 * answers are delivered while frames run, not inside the request call. Afterwards the stored
 * files, the log or the server's request count are compared with what was served.
 */
#include <SDL2/SDL.h>
#include <SDL2/SDL_image.h>
#include <gtest/gtest.h>

#include "online/download_handler.h"
#include "online/online_fixture.h"

namespace online_test {
namespace {

using OnlineConfigMng::DownloadHandler;
using OnlineConfigMng::LocalFileStorePath;
using Bytes = std::vector<std::uint8_t>;

// A real PNG of the given size, made in memory.
std::string Png(int width, int height) {
  SDL_Surface* surface =
      SDL_CreateRGBSurfaceWithFormat(0, width, height, 32, SDL_PIXELFORMAT_RGBA32);
  SDL_FillRect(surface, nullptr, SDL_MapRGBA(surface->format, 200, 80, 40, 255));
  // A memory stream can't grow, so the buffer takes the uncompressed pixels plus room for the
  // PNG's own data: 1500 by 8 gives 48000 + 4096 = 52096 bytes. The cast comes first so that the
  // product is computed in size_t.
  std::vector<char> buffer(static_cast<std::size_t>(width) * height * 4 + 4096);
  SDL_RWops* out = SDL_RWFromMem(buffer.data(), static_cast<int>(buffer.size()));
  // The 0 keeps the stream open after saving, as its position is still needed.
  IMG_SavePNG_RW(surface, out, 0);
  // The position after the write is the length of the PNG. The rest of the buffer is zero fill and
  // must not be returned.
  const auto size = static_cast<std::size_t>(SDL_RWtell(out));
  SDL_RWclose(out);
  SDL_FreeSurface(surface);
  return std::string(buffer.data(), size);
}

class IconDownloadTest : public OnlineFixture {
 protected:
  // The base class goes first: it creates the driver whose scene the handler's node is added to.
  void SetUp() override {
    OnlineFixture::SetUp();
    handler = driver->scene().root()->CreateChild("Icons")->AddComponent<DownloadHandler>();
    handler->Init();
  }
  // Points into the driver's scene, so it must not be used once TearDown has reset the driver.
  DownloadHandler* handler = nullptr;
};

TEST_F(IconDownloadTest, DownloadsCompletingInReverseOrderReachTheirOwnCallbacks) {
  const std::string slow = ReadAsset("art/select/speed.png");
  const std::string fast = ReadAsset("art/select/finish.png");
  // ReadAsset gives an empty string for a file it can't read, and two equal pictures would hide
  // swapped callbacks.
  ASSERT_FALSE(slow.empty());
  ASSERT_NE(slow, fast);
  // The icon asked for first is answered 300 ms late and the second at once. The order 快, 慢 then
  // shows that an answer finds its request by itself and not by its place in a queue.
  server.Set("/slow.png", DocServer::Answer{200, slow, 300});
  server.Set("/fast.png", DocServer::Answer{200, fast, 0});
  std::vector<std::string> order;
  Bytes first, second;
  handler->MultiAppRecommend_DownloadIconFromServer(server.Url("/slow.png"), "慢",
                                                    [&](const Bytes& b) {
                                                      first = b;
                                                      order.push_back("慢");
                                                    });
  handler->MultiAppRecommend_DownloadIconFromServer(server.Url("/fast.png"), "快",
                                                    [&](const Bytes& b) {
                                                      second = b;
                                                      order.push_back("快");
                                                    });
  ASSERT_TRUE(Pump([&] { return order.size() == 2; }));
  EXPECT_EQ(order, (std::vector<std::string>{"快", "慢"}));
  EXPECT_EQ(std::string(first.begin(), first.end()), slow);
  EXPECT_EQ(std::string(second.begin(), second.end()), fast);
  EXPECT_EQ(zv::platform::FileSystem::ReadText(LocalFileStorePath::IconFilePath("慢")), slow);
  EXPECT_EQ(zv::platform::FileSystem::ReadText(LocalFileStorePath::IconFilePath("快")), fast);
  // Nothing but the two icons: no temporary file is left behind.
  EXPECT_EQ(zv::platform::FileSystem::ListFiles(LocalFileStorePath::IconDirectory()).size(), 2u);
}

TEST_F(IconDownloadTest, ASecondRequestForTheSameIconJoinsTheFirst) {
  // The delay of 100 ms keeps the first request in flight while the second is made. Both callbacks
  // must run although the server is asked once.
  server.Set("/icon.png", DocServer::Answer{200, ReadAsset("art/select/speed.png"), 100});
  int calls = 0;
  for (int i = 0; i < 2; ++i)
    handler->MultiAppRecommend_DownloadIconFromServer(server.Url("/icon.png"), "应用",
                                                      [&](const Bytes&) { ++calls; });
  ASSERT_TRUE(Pump([&] { return calls == 2; }));
  EXPECT_EQ(server.CountOf("/icon.png"), 1);
}

// The name becomes the ending of the test's name, so it must be letters, digits or underscores.
// The logged text is a part that some error line has to contain.
struct RefusedIcon {
  const char* name;
  DocServer::Answer answer;
  const char* logged;
};

// WithParamInterface adds the parameter alone; TestWithParam would bring in a second
// ::testing::Test base beside the fixture's.
class RefusedIcons : public IconDownloadTest, public ::testing::WithParamInterface<RefusedIcon> {};

TEST_P(RefusedIcons, WriteNoFileAndCallNoCallback) {
  server.Set("/icon.png", GetParam().answer);
  bool called = false;
  handler->MultiAppRecommend_DownloadIconFromServer(server.Url("/icon.png"), "坏图标",
                                                    [&](const Bytes&) { called = true; });
  // Waits for the request to end and not for a callback, since the point is that none comes.
  ASSERT_TRUE(Pump([&] { return handler->inFlight() == 0; }));
  EXPECT_FALSE(called);
  EXPECT_FALSE(zv::platform::FileSystem::Exists(LocalFileStorePath::IconFilePath("坏图标")));
  EXPECT_TRUE(logs.ErrorContaining(GetParam().logged));
  EXPECT_TRUE(logs.ErrorEndingWith("\n出错的URL为：" + server.Url("/icon.png")));
}

// GoogleTest builds these values when it registers the cases, before a fixture exists, so Png has
// to work without the engine. NotAPicture comes with status 200, so a good status isn't enough.
// OverTheSideLimit is a valid PNG of just 12000 pixels, refused for its width of 1500.
INSTANTIATE_TEST_SUITE_P(
    Cases, RefusedIcons,
    ::testing::Values(RefusedIcon{"NotFound", {404, "gone", 0}, "404"},
                      RefusedIcon{"NotAPicture", {200, "<html>hello</html>", 0}, "图标不是可用的"},
                      RefusedIcon{"OverTheSideLimit", {200, Png(1500, 8), 0}, "图标不是可用的"},
                      RefusedIcon{"OverTheSizeCap",
                                  {200, std::string(DownloadHandler::kMaxIconBytes + 10, 'x'), 0},
                                  "出错的URL为"}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(IconDownloadTest, NamesFromTheDocumentNameOneFileInTheIconFolder) {
  const std::string png = ReadAsset("art/select/speed.png");
  server.Set("/icon.png", png);
  // One URL serves all six names, yet each must get its own file and callback. The length 5 is
  // needed because a plain literal would end at the NUL and give "nul".
  const std::string names[] = {"../../settings.json",    "a/b",        "c\\d", "..",
                               std::string("nul\0l", 5), "/etc/passwd"};
  int done = 0;
  for (const std::string& name : names)
    handler->MultiAppRecommend_DownloadIconFromServer(server.Url("/icon.png"), name,
                                                      [&](const Bytes&) { ++done; });
  ASSERT_TRUE(Pump([&] { return done == static_cast<int>(std::size(names)); }));
  const std::filesystem::path folder = LocalFileStorePath::IconDirectory();
  for (const std::string& name : names) {
    const std::filesystem::path file = LocalFileStorePath::IconFilePath(name);
    // Both sides are resolved to real paths, so ".." steps can't fool the comparison. A subfolder
    // fails too: "a/b" must not become a file b in a folder a.
    EXPECT_EQ(std::filesystem::canonical(file.parent_path()), std::filesystem::canonical(folder))
        << name;
    // Reading uses the same mapping and finds the same file.
    EXPECT_EQ(zv::platform::FileSystem::ReadText(file.string()), png) << name;
  }
  // An equal count shows that no two names fell on the same file and that nothing else was left
  // there.
  EXPECT_EQ(zv::platform::FileSystem::ListFiles(folder.string()).size(), std::size(names));
}

// Two apps whose names agree on their first 200 bytes and more keep an icon each; the file
// names stay readable from the start and within what a file system takes.
TEST_F(IconDownloadTest, LongNamesThatShareTheirStartKeepAnIconEach) {
  std::string shared;
  // The character takes 3 bytes in UTF-8, so the shared start is 270 bytes and a full name 273.
  // The names differ beyond the 200 bytes allowed below, so simply cutting them would give both
  // the same file.
  for (int i = 0; i < 90; ++i) shared += "应";
  const std::string first = shared + "甲";
  const std::string second = shared + "乙";
  server.Set("/first.png", ReadAsset("art/select/speed.png"));
  server.Set("/second.png", ReadAsset("art/select/finish.png"));
  int done = 0;
  handler->MultiAppRecommend_DownloadIconFromServer(server.Url("/first.png"), first,
                                                    [&](const Bytes&) { ++done; });
  handler->MultiAppRecommend_DownloadIconFromServer(server.Url("/second.png"), second,
                                                    [&](const Bytes&) { ++done; });
  ASSERT_TRUE(Pump([&] { return done == 2; }));
  const std::filesystem::path a = LocalFileStorePath::IconFilePath(first);
  const std::filesystem::path b = LocalFileStorePath::IconFilePath(second);
  EXPECT_NE(a, b);
  EXPECT_EQ(zv::platform::FileSystem::ReadText(a.string()), ReadAsset("art/select/speed.png"));
  EXPECT_EQ(zv::platform::FileSystem::ReadText(b.string()), ReadAsset("art/select/finish.png"));
  for (const auto& file : {a, b}) {
    EXPECT_LE(file.filename().string().size(), 200u);
    // With a start position of 0, rfind can match at the very beginning alone, which makes this a
    // test of the prefix.
    EXPECT_EQ(file.filename().string().rfind("应应应", 0), 0u) << file;
  }
  // A name that fits keeps its plain file name.
  EXPECT_EQ(std::filesystem::path(LocalFileStorePath::IconFilePath("甲应用")).filename().string(),
            "甲应用");
}

TEST_F(IconDownloadTest, ThePathsKeepTheirDocumentedShape) {
  EXPECT_EQ(LocalFileStorePath::OnlineConfigRootPath(), DataFolder() + "/OnlineConfig/");
  // The root already ends in a slash and another follows, which file systems read as one. The {0}
  // is literal text that marks the place of the icon's name.
  EXPECT_EQ(LocalFileStorePath::MultiAPPRecommend_IconPath(),
            DataFolder() + "/OnlineConfig//MultiAppRecommend/{0}");
  EXPECT_TRUE(zv::platform::FileSystem::IsDirectory(LocalFileStorePath::IconDirectory()));
}

}  // namespace
}  // namespace online_test
