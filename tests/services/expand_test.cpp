/*
 * Pins down the Expand helpers that need no running scene: random draws, text formatting, JSON
 * conversion, number and vector maths, node helpers, timestamps and colours. Most tests call a
 * helper with fixed input and compare the exact result, edge cases included. The random tests
 * depend on order, because Expand keeps two static generator states: SetRandomSeed and a true flag
 * use one, SetRandomSeed2TrueRandom and a false flag the other. Each of them therefore seeds or
 * overwrites the state it relies on before drawing. Tests that expect errors hold a LogCapture,
 * which must exist before the calls it watches.
 */
#include "services/expand.h"

#include <gtest/gtest.h>

#include <array>
#include <string>
#include <vector>

#include "engine/scene/node.h"
#include "save/log_capture.h"

namespace {

using Json = Expand::JsonData;

// Takes n integers from one stream, leaving it n draws further on; callers reseed to get the same
// sequence again.
std::vector<int> Draws(bool seeded, int n) {
  std::vector<int> out;
  for (int i = 0; i < n; ++i) out.push_back(Expand::GetRandom(0, 1000000, seeded));
  return out;
}

TEST(ExpandRandom, StreamsAreIndependentOfEachOtherAndOfDirectDraws) {
  Expand::SetRandomSeed(42);
  std::vector<int> seededAlone = Draws(true, 20);
  Expand::SetRandomSeed2TrueRandom(42);
  std::vector<int> trueAlone = Draws(false, 20);
  EXPECT_EQ(seededAlone, trueAlone);  // same seed, same sequence

  Expand::SetRandomSeed(42);
  Expand::SetRandomSeed2TrueRandom(7);
  std::vector<int> trueOther = Draws(false, 20);
  // Rewinds the second stream to the start of the sequence just recorded, so the interleaved draws
  // below can be compared with it one by one.
  Expand::SetRandomSeed2TrueRandom(7);
  std::vector<int> seeded, truer;
  for (int i = 0; i < 20; ++i) {
    seeded.push_back(Expand::GetRandom(0, 1000000, true));
    zv::Random::NextU32();  // a direct draw in between advances neither stream
    truer.push_back(Expand::GetRandom(0, 1000000, false));
  }
  EXPECT_EQ(seeded, seededAlone);
  EXPECT_EQ(truer, trueOther);
}

TEST(ExpandRandom, ReseedingOneStreamLeavesTheOther) {
  Expand::SetRandomSeed2TrueRandom(3);
  Expand::SetRandomSeed(5);
  // Moves the stream off its fresh seed, so the snapshot is a state in mid-sequence.
  Expand::GetRandom(0, 10, false);
  auto state = Expand::trueRandomState;
  Expand::SetRandomSeed(9);
  EXPECT_EQ(Expand::trueRandomState, state);
}

TEST(ExpandRandom, RangeEnds) {
  Expand::SetRandomSeed(1);
  // Integer ranges leave out their upper end, so (5, 6) can give only 5, and the empty range (0,
  // 0) gives its lower bound. The real range further down includes its top.
  EXPECT_EQ(Expand::GetRandom(0, 0, true), 0);
  for (int i = 0; i < 100; ++i) EXPECT_EQ(Expand::GetRandom(5, 6, true), 5);
  // A state whose next output has the 23 low bits set: the real draw hits its top end.
  Expand::staticRandomState = {0u, 1u, 1u, 0x7FFFF0u};
  EXPECT_EQ(Expand::GetRandom(0.0f, 1.0f, true), 1.0f);
}

TEST(ExpandRandom, Probabilities) {
  Expand::SetRandomSeed2TrueRandom(11);
  for (int i = 0; i < 500; ++i) {
    EXPECT_FALSE(Expand::GetProbability(0, false));
    EXPECT_TRUE(Expand::GetProbability(100, false));
    EXPECT_FALSE(Expand::GetProbability(0.0f, false));
  }
  Expand::trueRandomState = {0u, 1u, 1u, 0x7FFFF0u};  // next real draw is exactly 100
  // The real version wants a draw strictly below the chance, so a draw of exactly 100 misses even
  // at 100. The integer version above treats 100 as certain.
  EXPECT_FALSE(Expand::GetProbability(100.0f, false));
}

TEST(ExpandRandom, PickByWeight) {
  // No entries gives -1, which callers must check before using the result as an index; entries
  // that all weigh nothing give the first.
  EXPECT_EQ(Expand::GetRandomByWeight(std::vector<int>{}, false), -1);
  EXPECT_EQ(Expand::GetRandomByWeight(std::vector<int>{0, 0, 0}, false), 0);
  const std::vector<int> zeroOne{0, 1};
  Expand::trueRandomState = {0u, 1u, 1u, 0u};  // next draw is 0
  // A draw of exactly 0 stays with the first entry even though it weighs 0; the larger draw below
  // moves on to the second.
  EXPECT_EQ(Expand::GetRandomByWeight(zeroOne, false), 0);
  Expand::trueRandomState = {0u, 1u, 1u, 1u};  // next draw is 1
  EXPECT_EQ(Expand::GetRandomByWeight(zeroOne, false), 1);
  Expand::SetRandomSeed2TrueRandom(5);
  std::array<int, 3> hits{};
  const std::vector<int> weights{1, 2, 7};
  // The weights add up to 10, so 10000 picks should split into about 1000, 2000 and 7000. The
  // fixed seed keeps the counts the same on each run.
  for (int i = 0; i < 10000; ++i) ++hits[Expand::GetRandomByWeight(weights, false)];
  EXPECT_NEAR(hits[0], 1000, 200);
  EXPECT_NEAR(hits[1], 2000, 250);
  EXPECT_NEAR(hits[2], 7000, 300);
}

TEST(ExpandRandom, CollectionPicks) {
  const std::vector<int> one{42};
  EXPECT_EQ(Expand::GetRandom(one, false), 42);
  // An empty span gives an empty result instead of reading an element.
  EXPECT_FALSE(Expand::GetRandomArray(std::span<const int>{}, false));
  const std::array<std::string, 2> names{"a", "b"};
  EXPECT_TRUE(Expand::Contains(std::span<const std::string>(names), std::string("b")));
  EXPECT_FALSE(Expand::Contains(std::span<const std::string>(names), std::string("c")));
}

TEST(ExpandFormat, TimesAndVersions) {
  struct Case {
    std::string got, want;
  };
  // FormatSecondHMS and FormatSecondMS don't pad, GetTime pads to two digits: 3725 = 1 * 3600 + 2
  // * 60 + 5 gives "1:2:5" and "01:02:05". Without hours the minutes run past 59, so 7500 s is
  // "125:00". Versions use three decimal digits per part, so 10000 is 0.10.0. SetColor writes
  // upper-case RGB, drops alpha and falls back to black for text it can't read.
  const std::vector<Case> cases = {
      {Expand::FormatSecondHMS(59), "0:0:59"},
      {Expand::FormatSecondHMS(60), "0:1:0"},
      {Expand::FormatSecondHMS(3600), "1:0:0"},
      {Expand::FormatSecondHMS(3725), "1:2:5"},
      {Expand::FormatSecondMS(125), "2:5"},
      {Expand::GetTime(3725, true), "01:02:05"},
      {Expand::GetTime(59, false), "00:59"},
      {Expand::GetTime(7500, false), "125:00"},
      {Expand::GetTime(-5, false), "-01:55"},  // floor of -5/60 is -1 minute, +55 s
      {Expand::NumberToStringVersion(1002003), "1.2.3"},
      {Expand::NumberToStringVersion(10000), "0.10.0"},
      {Expand::RelativePath("C:\\a\\b\\c.png", "C:\\a"), "b/c.png"},
      {Expand::SetColor("abc", "#f00"), "<color=#FF0000>abc</color>"},
      {Expand::SetColor("abc", zv::Color(1, 0, 0)), "<color=#FF0000>abc</color>"},
      {Expand::SetColor("abc", "#00ff0080"), "<color=#00FF00>abc</color>"},
      {Expand::SetColor("abc", "orange"), "<color=#FFA500>abc</color>"},
      {Expand::SetColor("abc", "not a colour"), "<color=#000000>abc</color>"},
  };
  for (const auto& c : cases) EXPECT_EQ(c.got, c.want);
}

TEST(ExpandFormat, VersionTextToNumber) {
  LogCapture log;
  // Parts weigh 1000000, 1000 and 1: 2 * 1000000 + 0 * 1000 + 15 = 2000015. A fourth part is
  // ignored.
  EXPECT_EQ(Expand::StringToNumberVersion("2.0.15"), 2000015);
  EXPECT_EQ(Expand::StringToNumberVersion("1.2.3.9"), 1002003);
  // Must come before the malformed versions, since the capture keeps whatever has been logged so
  // far.
  EXPECT_FALSE(log.HasAnyError());
  EXPECT_EQ(Expand::StringToNumberVersion("1.2"), 0);
  EXPECT_EQ(Expand::StringToNumberVersion("1.x.3"), 0);
  EXPECT_TRUE(log.HasAnyError());
}

TEST(ExpandJson, Conversions) {
  LogCapture log;
  // Too large for a 32-bit int: ToInt gives 0 for it instead of cutting off bits, while TOLong
  // keeps it whole.
  Json longValue = Json(5000000000LL);
  EXPECT_EQ(Expand::ToInt(nullptr), 0);
  EXPECT_EQ(Expand::ToInt(Json(7)), 7);
  EXPECT_EQ(Expand::ToInt(Json(-2.9)), -2);
  EXPECT_EQ(Expand::ToInt(longValue), 0);
  EXPECT_EQ(Expand::ToInt(Json("5")), 0);
  EXPECT_EQ(Expand::TOLong(longValue), 5000000000LL);
  EXPECT_EQ(Expand::TOLong(Json(3)), 3);
  EXPECT_EQ(Expand::TOLong(Json(3.7)), 3);
  EXPECT_EQ(Expand::ToFloat(Json(2)), 2.0f);
  EXPECT_EQ(Expand::ToFloat(Json(true)), 0.0f);
  EXPECT_DOUBLE_EQ(Expand::ToDouble(Json(1766000000123.25)), 1766000000123.25);
  EXPECT_DOUBLE_EQ(Expand::ToDouble(nullptr), 0.0);
  EXPECT_DOUBLE_EQ(Expand::ToDouble(Json(" +2.5")), 2.5);
  EXPECT_FALSE(log.HasAnyError());
  EXPECT_DOUBLE_EQ(Expand::ToDouble(Json(true)), 0.0);
  EXPECT_TRUE(log.HasError("ToDouble ERRORtrue"));
}

// ToVector3 fills a missing z with 0, while IsVector insists on three numbers and rejects integers
// beyond the int range. ToJson drops z, so a Vector3 doesn't survive a round trip.
TEST(ExpandJson, Vectors) {
  EXPECT_EQ(Expand::ToVector3(Json::parse("[1, 2]")), Vector3(1, 2, 0));
  EXPECT_EQ(Expand::ToVector3(Json::parse("[1, 2.5, 3]")), Vector3(1, 2.5f, 3));
  EXPECT_EQ(Expand::ToJson(Vector3(1, 2, 3)).dump(), "[1.0,2.0]");
  EXPECT_EQ(Expand::ToJsonData(Vector2Int{3, -4}).dump(), "[3,-4]");
  EXPECT_FALSE(Expand::IsVector(Json::parse("[1, 2]")));
  EXPECT_TRUE(Expand::IsVector(Json::parse("[1, 2, 3]")));
  EXPECT_FALSE(Expand::IsVector(Json::parse(R"(["1", 2, 3])")));
  EXPECT_TRUE(Expand::IsVector(Json::parse("[-1.5, 2, 3]")));
  EXPECT_FALSE(Expand::IsVector(Json::parse("[5000000000, 2, 3]")));  // a long, not an int
  EXPECT_EQ(Expand::ToVector2Int(Json::parse("[4.9, -1]")), (Vector2Int{4, -1}));
}

TEST(ExpandNumbers, SignsRoundingAndMasks) {
  // Zero has no sign, so it matches nothing, not even another zero.
  EXPECT_FALSE(Expand::IsSameSymbol(0, 5));
  EXPECT_TRUE(Expand::IsSameSymbol(-1, -2));
  EXPECT_FALSE(Expand::IsSameSymbol(0.0f, 0.0f));
  // Halves round away from zero; rounding to even would give 2 and -2.
  EXPECT_EQ(Expand::Round(2.5f), 3);
  EXPECT_EQ(Expand::Round(-2.5f), -3);
  EXPECT_EQ(Expand::Round(2.4f), 2);
  EXPECT_TRUE(Expand::IsInt(3.000001f));
  EXPECT_FALSE(Expand::IsInt(3.1f));
  EXPECT_EQ(Expand::GetFloor(-1.5f), -2);
  EXPECT_EQ(Expand::GetCeil(1.2f), 2);
  const std::array<float, 3> arr{1, 2, 3};
  EXPECT_EQ(Expand::GetValueInRange(arr, -5), 1);
  EXPECT_EQ(Expand::GetValueInRange(arr, 9), 3);
  EXPECT_TRUE(Expand::Incloud(1 << 5, 5));
  // Only the low five bits of the layer count: 37 = 32 + 5 tests bit 5 again.
  EXPECT_TRUE(Expand::Incloud(1 << 5, 37));
  EXPECT_FALSE(Expand::Incloud(1 << 5, 4));
  // Cuts towards zero, so -1.7 becomes -1, where GetFloor would give -2.
  EXPECT_EQ(Expand::ToInt(zv::Vec2(-1.7f, 2.9f)), (Vector2Int{-1, 2}));
}

TEST(ExpandGeometry, RotationsAndProjections) {
  auto near = [](zv::Vec2 a, zv::Vec2 b) { return (a - b).Length() < 1e-5f; };
  EXPECT_TRUE(near(Expand::RotateAngle({0, 1}, 90), {1, 0}));  // clockwise
  EXPECT_TRUE(near(Expand::RotateByAngle(Vector3(1, 0, 5), -90), {0, 1}));
  // Turns anticlockwise about z, taking +x to +y, the opposite sense to RotateAngle for the same
  // positive angle.
  Vector3 r = Expand::VectorRotate({1, 0, 0}, 90, {0, 0, 1});
  EXPECT_NEAR(r.x, 0, 1e-5f);
  EXPECT_NEAR(r.y, 1, 1e-5f);
  EXPECT_TRUE(near(Expand::GetProjection(zv::Vec2(2, 2), zv::Vec2(1, 0)), {2, 0}));
  EXPECT_NEAR(Expand::GetProjectionValue(zv::Vec2(0, 3), zv::Vec2(1, 0)), 0, 1e-5f);
  // Projecting a zero vector must give zero, not a NaN from dividing by its length.
  EXPECT_TRUE(near(Expand::GetProjection(zv::Vec2(0, 0), zv::Vec2(1, 0)), {0, 0}));
  EXPECT_TRUE(Expand::IsDistanceLess({0, 0}, {3, 0}, 3.01f));
  EXPECT_FALSE(Expand::IsDistanceLess({0, 0}, {3, 0}, 3.0f));
  EXPECT_NEAR(Expand::PiAngle2Angle(Expand::Angle2PiAngle(30)), 30, 1e-4f);
}

TEST(ExpandScene, SetUpAndRelativePosition) {
  auto node = zv::Node::Create("n");
  Expand::SetUp(*node, {1, 0, 0});
  // Node rotation counts anticlockwise in degrees, so pointing up to the right is -90.
  EXPECT_NEAR(node->rotation(), -90, 1e-4f);
  Expand::SetUp(*node, {-1, 0, 0});
  EXPECT_NEAR(node->rotation(), 90, 1e-4f);
  node->SetLocalPosition({1, 1});
  // The world offset is (0, 2); in the axes of the turned node that is (2, 0), and z passes
  // through.
  Vector3 rel = Expand::GetRelativePosition(*node, {1, 3, 2});
  // Turned 90 degrees anticlockwise: the world's up is the node's right.
  EXPECT_NEAR(rel.x, 2, 1e-4f);
  EXPECT_NEAR(rel.y, 0, 1e-4f);
  EXPECT_NEAR(rel.z, 2, 1e-4f);
}

TEST(ExpandScene, GetAllChildIsPreOrder) {
  auto root = zv::Node::Create("root");
  zv::Node* a = root->CreateChild("a");
  a->CreateChild("a1");
  a->CreateChild("a2")->CreateChild("a2x");
  root->CreateChild("b");
  std::vector<std::string> names;
  for (zv::Node* n : Expand::GetAllChild(root.get())) names.push_back(n->name());
  EXPECT_EQ(names, (std::vector<std::string>{"root", "a", "a1", "a2", "a2x", "b"}));
  // The shared list holds the same six nodes, the starting node included.
  EXPECT_EQ(Expand::goList.size(), 6u);
}

TEST(ExpandTime, Timestamps) {
  EXPECT_DOUBLE_EQ(Expand::GetTimeStamp({DateTime::kUnixEpochTicks}), 0.0);
  // A tick is 100 ns, so 15000 ticks are 1.5 ms: GetTimeStamp counts milliseconds, whereas
  // ToTimeStamp below counts seconds.
  EXPECT_DOUBLE_EQ(Expand::GetTimeStamp({DateTime::kUnixEpochTicks + 15000}), 1.5);
  const std::int64_t t = 1766400000;
  // The result carries the local offset at t less the one at the epoch. Where both are equal it is
  // t itself; with an extra hour of summer time at t it is t + 3600.
  EXPECT_EQ(Expand::ToTimeStamp(Expand::ConvertTimestamp(t)),
            t + DateTime::LocalOffsetSeconds(t) - DateTime::LocalOffsetSeconds(0));
  std::int64_t now = Expand::ToTimeStamp(DateTime::Now());
  std::int64_t unix = (DateTime::UtcNow().ticks - DateTime::kUnixEpochTicks) / 10000000;
  // The clock is read twice, so the two values may fall in different seconds; the tolerance allows
  // for that.
  EXPECT_NEAR(static_cast<double>(now),
              static_cast<double>(unix + DateTime::LocalOffsetSeconds(unix) -
                                  DateTime::LocalOffsetSeconds(0)),
              2.0);
}

TEST(ExpandColor, AlphaAndLight) {
  // A light of 1 doubles red from 0.25 to 0.5, and alpha comes out at 1 rather than staying at
  // 0.5.
  zv::Color c = Expand::AddLight(zv::Color(0.25f, 0.5f, 0.1f, 0.5f), 1);
  EXPECT_FLOAT_EQ(c.r, 0.5f);
  EXPECT_FLOAT_EQ(c.a, 1.0f);
  EXPECT_FLOAT_EQ(Expand::SetColorAlpha(zv::Color(1, 1, 1, 1), 0.3f).a, 0.3f);
}

}  // namespace
