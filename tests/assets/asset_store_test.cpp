/*
 * Loads assets by path, both at once and asynchronously, through AssetStore and through the
 * caching AssetsManager in front of it. Node templates are registered in code, while text files
 * are written to a scratch folder that serves as the content directory. An asynchronous request
 * sits in a queue until an engine frame delivers it, so the tests issue loads, step Frame() and
 * then look at what arrived. Engine, cache and content directory are process-wide, which is why
 * the fixture resets them around a test. The decoding tests further down also release the store,
 * so that their decode counts start with nothing kept.
 */
#include "engine/assets/asset_store.h"

#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "engine/assets/asset_roots.h"
#include "engine/core/log.h"
#include "engine/runtime/engine.h"
#include "engine/scene/templates.h"
#include "engine/ui/image.h"
#include "services/assets_manager.h"
#include "support/scratch_folder.h"

namespace {

namespace fs = std::filesystem;
using zv::AssetStore;
using zv::Node;
using zv::TextAsset;

// Collects the error lines logged while it lives.
class ErrorLog {
 public:
  ErrorLog() {
    // The handler captures `this`, so the object must stay where it was built until the destructor
    // has removed the handler.
    id_ = zv::Log::MessageReceived().Add(
        [this](const std::string& m, const std::string&, zv::LogType t) {
          if (t == zv::LogType::Error) lines.push_back(m);
        });
  }
  // Runs before the members are destroyed, so no message can be pushed into a dead `lines`.
  ~ErrorLog() { zv::Log::MessageReceived().Remove(id_); }
  std::vector<std::string> lines;

 private:
  zv::Event<const std::string&, const std::string&, zv::LogType>::Id id_;
};

// Gives the tests one path, "shared/item", that exists both as a registered Node template and as a
// JSON file, so the requested type decides what a load returns.
class AssetStoreTest : public ::testing::Test {
 protected:
  // DecodedFilesTest inherits this, so gtest runs it once more for that suite and the same paths
  // are registered again.
  static void SetUpTestSuite() {
    zv::Templates::Register("Assets/Test/Thing.prefab", [] { return Node::Create("Thing"); });
    zv::Templates::Register("shared/item", [] { return Node::Create("Item"); });
  }
  void SetUp() override {
    zv::Engine::Instance().Reset();
    // Assets kept by an earlier test would otherwise answer a cached load at once and change the
    // counts checked below.
    AssetsManager::UnloadCache();
    content = scratch_.path();
    fs::create_directories(content / "shared");
    std::ofstream(content / "shared" / "item.json") << R"({"a": 1})";
    std::ofstream(content / "notes.txt") << "hello";
    zv::AssetRoots::SetContentDir(content.string());
  }
  void TearDown() override {
    // The scratch folder goes away with the fixture, after TearDown, so the content directory is
    // moved off it first.
    zv::AssetRoots::SetContentDir("");
    zv::Engine::Instance().Reset();
  }
  void Frame() { zv::Engine::Instance().Frame(1.0 / 60.0); }
  zv::test::ScratchFolder scratch_{"assets"};
  fs::path content;
};

TEST_F(AssetStoreTest, AsyncLoadCompletesOnALaterFrame) {
  std::shared_ptr<Node> got;
  int calls = 0;
  AssetStore::LoadAsync<Node>("Assets/Test/Thing.prefab", [&](std::shared_ptr<Node> n) {
    got = std::move(n);
    ++calls;
  });
  EXPECT_EQ(calls, 0);
  // The request is queued and its callback has not run, even though the template is already
  // registered.
  EXPECT_EQ(AssetStore::pendingCount(), 1u);
  Frame();
  ASSERT_EQ(calls, 1);
  ASSERT_TRUE(got);
  EXPECT_EQ(got->name(), "Thing");
  EXPECT_EQ(got->scene(), nullptr);  // a template, for the caller to copy
  // A second frame shows that the delivered request has left the queue.
  Frame();
  EXPECT_EQ(calls, 1);
}

TEST_F(AssetStoreTest, LoadsRequestedByACallbackWaitForTheNextFrame) {
  std::vector<int> order;
  AssetStore::LoadAsync<TextAsset>("notes", [&](std::shared_ptr<TextAsset>) {
    order.push_back(1);
    // Asks for the same path while the first request is being delivered. If the queue were drained
    // until empty, one frame would give {1, 2} instead of {1}.
    AssetStore::LoadAsync<TextAsset>("notes",
                                     [&](std::shared_ptr<TextAsset>) { order.push_back(2); });
  });
  Frame();
  EXPECT_EQ(order, std::vector<int>{1});
  Frame();
  EXPECT_EQ(order, (std::vector<int>{1, 2}));
}

TEST_F(AssetStoreTest, MissingPathsLogThePathAndNeverCallBack) {
  ErrorLog log;
  int calls = 0;
  // An unregistered template, a path that climbs out of the root, and an absolute path. Both types
  // are tried on each of them.
  for (const char* path : {"Assets/Test/None.prefab", "../outside", "/etc/hostname"}) {
    AssetStore::LoadAsync<Node>(path, [&](std::shared_ptr<Node>) { ++calls; });
    AssetStore::LoadAsync<TextAsset>(path, [&](std::shared_ptr<TextAsset>) { ++calls; });
  }
  // Several frames, so that a late callback would also be caught.
  for (int i = 0; i < 5; ++i) Frame();
  EXPECT_EQ(calls, 0);
  // Three paths times two types, with one error line per request.
  ASSERT_EQ(log.lines.size(), 6u);
  EXPECT_NE(log.lines[0].find("Assets/Test/None.prefab"), std::string::npos);
}

TEST_F(AssetStoreTest, ResetDropsPendingLoads) {
  int calls = 0;
  AssetStore::LoadAsync<Node>("Assets/Test/Thing.prefab", [&](std::shared_ptr<Node>) { ++calls; });
  // The request is still queued here. Without the reset the next frame would deliver it and
  // `calls` would be 1.
  zv::Engine::Instance().Reset();
  Frame();
  EXPECT_EQ(calls, 0);
}

TEST_F(AssetStoreTest, SynchronousLoadsByKind) {
  auto text = AssetStore::Load<TextAsset>("shared/item");  // ".json" may be left off
  ASSERT_TRUE(text);
  EXPECT_EQ(text->text, R"({"a": 1})");
  // The name is the last part of the path without its extension: "shared/item" gives "item".
  EXPECT_EQ(text->name, "item");
  EXPECT_EQ(AssetStore::Load<TextAsset>("notes.txt")->text, "hello");
  // The same path as the text load above, now answered by the registered template.
  EXPECT_EQ(AssetStore::Load<Node>("shared/item")->name(), "Item");
  EXPECT_EQ(AssetStore::Load<Node>("Prefab/Panel/Missing"), nullptr);
  // This path leaves the content folder and comes back to a file that exists, so null means the
  // path was refused, not that the file was missing.
  EXPECT_EQ(AssetStore::Load<TextAsset>("../" + content.filename().string() + "/notes.txt"),
            nullptr);
  // SetUp writes no sound into the content folder, yet the clip is expected to load.
  EXPECT_TRUE(AssetStore::Load<zv::AudioClip>("sounds/click"));
}

TEST(AssetRootsTest, RelativePathsStayUnderTheRoot) {
  EXPECT_EQ(zv::AssetRoots::Under("/r", "a/b.json"), "/r/a/b.json");
  // Starts inside the root but ends outside: into a, back up to /r, then one level above it. An
  // empty result stands for refusal.
  EXPECT_EQ(zv::AssetRoots::Under("/r", "a/../../b"), "");
  EXPECT_EQ(zv::AssetRoots::Under("/r", "/abs"), "");
  EXPECT_EQ(zv::AssetRoots::Under("/r", ""), "");
}

TEST_F(AssetStoreTest, CachedLoadIsAnsweredAtOnce) {
  std::shared_ptr<Node> first;
  AssetsManager::LoadAssets<Node>(
      "shared/item", [&](std::shared_ptr<Node> n) { first = n; }, true);
  // The cache is still empty, so even a load that asks for caching waits for a frame.
  EXPECT_FALSE(first);
  Frame();
  ASSERT_TRUE(first);
  std::shared_ptr<Node> second;
  AssetsManager::LoadAssets<Node>(
      "shared/item", [&](std::shared_ptr<Node> n) { second = n; }, true);
  EXPECT_EQ(second, first);  // synchronously, the same asset
  // The cached answer put nothing in the store's queue.
  EXPECT_EQ(AssetStore::pendingCount(), 0u);
}

TEST_F(AssetStoreTest, OnePathTwoTypesIsCachedTwice) {
  std::shared_ptr<Node> node;
  std::shared_ptr<TextAsset> text;
  AssetsManager::LoadAssets<Node>(
      "shared/item", [&](auto n) { node = n; }, true);
  AssetsManager::LoadAssets<TextAsset>(
      "shared/item", [&](auto t) { text = t; }, true);
  Frame();
  ASSERT_TRUE(node);
  ASSERT_TRUE(text);
  // The cache is keyed by type first and by path second, so this counts two types, not two paths.
  ASSERT_EQ(AssetsManager::assetsCache.size(), 2u);
  EXPECT_EQ(AssetsManager::assetsCache[typeid(Node)].count("shared/item"), 1u);
  EXPECT_EQ(AssetsManager::assetsCache[typeid(TextAsset)].count("shared/item"), 1u);
}

TEST_F(AssetStoreTest, WithoutCacheEveryLoadGoesToTheStore) {
  std::vector<std::shared_ptr<Node>> got;
  for (int i = 0; i < 2; ++i)
    AssetsManager::LoadAssets<Node>("shared/item", [&](auto n) { got.push_back(n); });
  EXPECT_TRUE(got.empty());
  Frame();
  ASSERT_EQ(got.size(), 2u);
  // Both loads name the same template, yet the callers receive separate nodes.
  EXPECT_NE(got[0], got[1]);
  // Leaving out the third argument keeps nothing.
  EXPECT_TRUE(AssetsManager::assetsCache.empty());

  // UnloadCache forgets what was kept.
  AssetsManager::LoadAssets<Node>("shared/item", nullptr, true);
  Frame();
  // A load without a callback still fills the cache, so it can be used to warm it.
  EXPECT_EQ(AssetsManager::assetsCache.size(), 1u);
  AssetsManager::UnloadCache();
  EXPECT_TRUE(AssetsManager::assetsCache.empty());
}

TEST_F(AssetStoreTest, FailedStartLogsThreeLinesAndNeverCallsBack) {
  ErrorLog log;
  int calls = 0;
  AssetsManager::LoadAssets<Node>(
      "Assets/Nowhere.prefab", [&](auto) { ++calls; }, true);
  Frame();
  EXPECT_EQ(calls, 0);
  // One failed request gives three error lines, the second of which is the bare path.
  ASSERT_EQ(log.lines.size(), 3u);
  EXPECT_EQ(log.lines[1], "Assets/Nowhere.prefab");
  // Caching was asked for, but a failure leaves no entry behind.
  EXPECT_TRUE(AssetsManager::assetsCache.empty());
}

}  // namespace

// Image and sound files are decoded once for every caller, sync or async, whatever the
// spelling of the path; a release keeps what nodes hold and lets the rest go.
class DecodedFilesTest : public AssetStoreTest {
 protected:
  void SetUp() override {
    AssetStoreTest::SetUp();
    // Without this, a picture kept from an earlier test would be handed out again and the decode
    // counts would come out too low.
    AssetStore::Release();
  }
  void TearDown() override {
    AssetStore::Release();
    AssetStoreTest::TearDown();
  }
};

TEST_F(DecodedFilesTest, AFileIsDecodedOnceHoweverManyCallersLoadIt) {
  // The tests compare differences, because the counter may already include decodes from earlier
  // tests.
  const std::uint64_t before = AssetStore::decodedFiles();
  auto first = AssetStore::Load<zv::Sprite>("art/screens/logo");
  ASSERT_TRUE(first);
  std::shared_ptr<zv::Sprite> async;
  AssetStore::LoadAsync<zv::Sprite>("art/screens/logo.png",
                                    [&](std::shared_ptr<zv::Sprite> s) { async = std::move(s); });
  Frame();
  EXPECT_EQ(async, first);
  for (int i = 0; i < 5; ++i) EXPECT_EQ(AssetStore::Load<zv::Sprite>("art/screens/logo"), first);
  auto clip = AssetStore::Load<zv::AudioClip>("sounds/click");
  ASSERT_TRUE(clip);
  EXPECT_EQ(AssetStore::Load<zv::AudioClip>("sounds/click.wav"), clip);
  // Nine loads, two decodes: the logo is asked for seven times and the click twice, with and
  // without extension.
  EXPECT_EQ(AssetStore::decodedFiles(), before + 2);
}

TEST_F(DecodedFilesTest, ALoadAfterReleaseDecodesAgainUnlessSomethingStillHoldsIt) {
  const std::uint64_t before = AssetStore::decodedFiles();
  Node* holder = zv::Engine::Instance().scene().root()->CreateRectChild("Holder");
  auto* image = holder->AddComponent<zv::Image>();
  image->SetSprite(AssetStore::Load<zv::Sprite>("art/screens/logo"));
  // A raw pointer, so it does not keep the sprite alive; that is left to the image component.
  const zv::Sprite* held = image->sprite().get();
  ASSERT_TRUE(held);
  // The result is dropped at once, which leaves the guide with no holder outside the store.
  AssetStore::Load<zv::Sprite>("art/screens/guide");
  AssetStore::Release();
  // The node's sprite outlives the store's own reference and is handed out again.
  EXPECT_EQ(image->sprite().get(), held);
  EXPECT_GT(image->sprite()->width(), 0);
  EXPECT_EQ(AssetStore::Load<zv::Sprite>("art/screens/logo").get(), held);
  // The logo and the guide were decoded once each; loading the logo again after the release added
  // nothing.
  EXPECT_EQ(AssetStore::decodedFiles(), before + 2);
  // Nobody held the guide: it is decoded again.
  EXPECT_TRUE(AssetStore::Load<zv::Sprite>("art/screens/guide"));
  EXPECT_EQ(AssetStore::decodedFiles(), before + 3);
}
