/*
 * Turns C++ structs into JSON text and back through field lists given to a macro. Tests write a
 * record and compare the exact text, then read texts with members missing, unknown, mistyped or
 * out of range. A bad member costs just that member, which keeps its default, while text that is
 * not JSON gives no record at all.
 */
#include "platform/json/json_record.h"

#include <limits>
#include <map>
#include <vector>

#include "platform_test_support.h"

namespace zv::platform {
namespace {

// Written as its number, so B appears as 1 and reordering the values would change the meaning of
// stored text.
enum class Kind { A, B };

// The defaults are neither empty nor zero, so a member that was left alone can be told from one
// that was cleared.
struct Inner {
  std::string name = "none";
  float weight = 1.5f;
};
ZV_JSON_RECORD(Inner, name, weight)

struct Record {
  std::string levelName;
  int totleLevelScore = 0;
  bool unlocked = false;
  Kind kind = Kind::A;
  std::vector<int> scores;
  Inner inner;
  std::vector<Inner> items;
  std::map<std::string, std::string> texts;
};
// The order listed here is the order in the written text, which the exact comparison below depends
// on.
ZV_JSON_RECORD(Record, levelName, totleLevelScore, unlocked, kind, scores, inner, items, texts)

using JsonRecordTest = test::PlatformTest;

TEST_F(JsonRecordTest, WritesEveryFieldInDeclarationOrder) {
  Record r;
  r.levelName = "反应1";
  r.totleLevelScore = 42;
  r.kind = Kind::B;
  r.scores = {3, 1};
  r.items = {{"x", 2.0f}};
  r.texts = {{"cn", "中"}};
  // Fields still at their defaults are written too, and Chinese text goes out as it is, not as
  // escapes. The weights 1.5 and 2.0 are exact in binary, so their digits are predictable.
  EXPECT_EQ(ToJsonText(r), R"({"levelName":"反应1","totleLevelScore":42,"unlocked":false,"kind":1,)"
                           R"("scores":[3,1],"inner":{"name":"none","weight":1.5},)"
                           R"("items":[{"name":"x","weight":2.0}],"texts":{"cn":"中"}})");
  std::optional<Record> back = FromJsonText<Record>(ToJsonText(r));
  ASSERT_TRUE(back);
  // Compares texts because the structs have no equality operator.
  EXPECT_EQ(ToJsonText(*back), ToJsonText(r));
}

TEST_F(JsonRecordTest, UnknownMembersAreIgnoredAndMissingOnesKeepTheirDefaults) {
  std::optional<Record> r = FromJsonText<Record>(
      R"({"future": [1, {"deep": true}], "totleLevelScore": 9, "inner": {"name": "n", "extra": 0},)"
      R"( "items": [{}, {"weight": 3}], "levelName": null})");
  ASSERT_TRUE(r);
  EXPECT_EQ(r->totleLevelScore, 9);
  // null counts as a missing member: the default stays and, as checked below, no error is logged.
  EXPECT_EQ(r->levelName, "");
  EXPECT_FALSE(r->unlocked);
  EXPECT_EQ(r->inner.name, "n");
  EXPECT_EQ(r->inner.weight, 1.5f);
  ASSERT_EQ(r->items.size(), 2u);
  // The same rule holds inside arrays: {} still makes an element, filled with defaults.
  EXPECT_EQ(r->items[0].name, "none");
  EXPECT_EQ(r->items[1].weight, 3.0f);
  EXPECT_TRUE(errors_.empty());
}

TEST_F(JsonRecordTest, WrongTypesKeepDefaultsAndBadTextGivesNothing) {
  std::optional<Record> r =
      FromJsonText<Record>(R"({"totleLevelScore": "many", "unlocked": true, "scores": 5})");
  ASSERT_TRUE(r);
  EXPECT_EQ(r->totleLevelScore, 0);
  EXPECT_TRUE(r->unlocked);
  EXPECT_TRUE(r->scores.empty());
  // One error each for the text in a number field and the number in a list field; the valid member
  // between them is still read.
  EXPECT_EQ(errors_.size(), 2u);

  errors_.clear();
  EXPECT_FALSE(FromJsonText<Record>("{\"levelName\": "));
  std::optional<Record> notObject = FromJsonText<Record>("[1, 2]");
  // Valid JSON of the wrong shape gives a record of defaults, unlike the cut-off text above, which
  // gives nothing. Together they log two errors.
  ASSERT_TRUE(notObject);
  EXPECT_EQ(notObject->totleLevelScore, 0);
  EXPECT_EQ(errors_.size(), 2u);
}

TEST_F(JsonRecordTest, PlainJsonTreesConvertToo) {
  // The macro serves nlohmann::json as well as the tree type used for text. That type sorts its
  // keys, and name comes before weight either way.
  nlohmann::json plain = Inner{"p", 0.5f};
  EXPECT_EQ(plain.dump(), R"({"name":"p","weight":0.5})");
  EXPECT_EQ(plain.get<Inner>().name, "p");
}

// No row below expects 7 or 0.5, so a field that was skipped instead of limited would be noticed.
struct Numbers {
  int count = 7;
  float seconds = 0.5f;
};
ZV_JSON_RECORD(Numbers, count, seconds)

TEST(JsonRecordNumbers, NumbersBeyondAFieldAreHeldAtItsEndsAndNonFiniteOnesRefused) {
  struct Case {
    const char* text;
    int count;
    float seconds;
  };
  // 1e39 is beyond the largest float (about 3.4e38). The long integers are the largest unsigned
  // and the smallest signed 64-bit values, so both integer forms are tried. Casting an
  // out-of-range floating value to int is undefined in C++, so the limit has to be applied before
  // the cast. In range, 3.9 is cut to 3, not rounded to 4.
  const Case cases[] = {
      {R"({"count":1e30,"seconds":1e39})", std::numeric_limits<int>::max(),
       std::numeric_limits<float>::max()},
      {R"({"count":-1e30,"seconds":-1e39})", std::numeric_limits<int>::min(),
       std::numeric_limits<float>::lowest()},
      {R"({"count":18446744073709551615,"seconds":2})", std::numeric_limits<int>::max(), 2.0f},
      {R"({"count":-9223372036854775808,"seconds":2})", std::numeric_limits<int>::min(), 2.0f},
      {R"({"count":3.9,"seconds":3})", 3, 3.0f},
  };
  Log::SetQuiet(true);
  for (const Case& c : cases) {
    SCOPED_TRACE(c.text);
    std::optional<Numbers> n = FromJsonText<Numbers>(c.text);
    ASSERT_TRUE(n);
    EXPECT_EQ(n->count, c.count);
    EXPECT_EQ(n->seconds, c.seconds);
  }
  Log::SetQuiet(false);
}

}  // namespace
}  // namespace zv::platform
