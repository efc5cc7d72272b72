/*
 * Turns seeds, JSON values, times, colours, vectors and scene nodes into the plain values that
 * callers ask for. The random draws share two saved generator states: the seeding functions fill
 * them, and the integer and real GetRandom overloads pass through OnStream, which loads one state
 * and writes it back advanced. The probability and weight functions are built on those draws.
 * Conversions mostly answer bad input with a neutral value such as 0, an empty optional or black,
 * and the vector readers rely on the scalar ones for this. Apart from the random states and
 * goList, the functions write no state of Expand.
 */
#include "services/expand.h"

#include <algorithm>
#include <array>
#include <charconv>
#include <cmath>
#include <cstdlib>
#include <limits>

#include "engine/core/log.h"
#include "engine/scene/node.h"
#include "services/composite_format.h"

namespace {

using JsonData = Expand::JsonData;

// Runs one draw on the chosen stream: its saved state goes into the global generator,
// the draw happens, and the advanced state is stored back. The global generator keeps
// that state afterwards, as direct draws expect.
template <typename Draw>
auto OnStream(bool bySeedStatic, Draw draw) {
  // Taken by reference, because the assignment after the draw must reach the stored stream; with a
  // copy, the stream would repeat the same value on each call.
  zv::Random::State& state = bySeedStatic ? Expand::staticRandomState : Expand::trueRandomState;
  zv::Random::SetState(state);
  auto value = draw();
  state = zv::Random::GetState();
  return value;
}

// The number format "00": at least two digits, the sign in front of them.
std::string TwoDigits(int v) {
  // The width counts the sign, so a negative number needs three places: -5 gives "-05", while 5
  // gives "05".
  return v < 0 ? fmt::format("{:03}", v) : fmt::format("{:02}", v);
}

// True only for a JSON integer within int range; reals give false even when whole. Unsigned values
// are tested first because is_number_integer also accepts them, and a huge one read as int64 would
// turn negative.
bool FitsInt(const JsonData& j) {
  if (j.is_number_unsigned()) return j.get<std::uint64_t>() <= std::numeric_limits<int>::max();
  if (j.is_number_integer()) {
    auto v = j.get<std::int64_t>();
    return v >= std::numeric_limits<int>::min() && v <= std::numeric_limits<int>::max();
  }
  return false;
}

// Drops the fraction and saturates at the int limits, so 2.9 gives 2, -2.9 gives -2 and 1e12 gives
// 2147483647. NaN has to leave first: it fails both limit tests and would reach a cast with no
// defined result.
int TruncateToInt(double v) {
  if (std::isnan(v)) return 0;
  v = std::trunc(v);
  if (v >= static_cast<double>(std::numeric_limits<int>::max()))
    return std::numeric_limits<int>::max();
  if (v <= static_cast<double>(std::numeric_limits<int>::min()))
    return std::numeric_limits<int>::min();
  return static_cast<int>(v);
}

// Gives a shared null for a non-array or an index past the end, where indexing a const JSON array
// is undefined. ToInt and ToFloat read that null as 0, so short arrays fill up with zeros. The
// result refers into data and lives no longer than it does.
const JsonData& Element(const JsonData& data, std::size_t i) {
  static const JsonData kNull;
  if (!data.is_array() || i >= data.size()) return kNull;
  return data[i];
}

// Unsigned angle between two 2D vectors in degrees; 0 when either is (nearly) zero.
float UnsignedAngle(zv::Vec2 a, zv::Vec2 b) {
  float denominator = std::sqrt(a.SqrLength() * b.SqrLength());
  if (denominator < 1e-15f) return 0.0f;
  // Rounding can push the quotient for parallel vectors slightly past 1, where acos returns NaN;
  // the clamp prevents that.
  float dot = std::clamp(zv::Vec2::Dot(a, b) / denominator, -1.0f, 1.0f);
  return std::acos(dot) * 180.0f / Expand::kPi;
}

// Lengths up to 1e-5 give the zero vector instead of a division by nearly nothing. VectorRotate
// depends on that zero to recognise a missing axis.
Vector3 Normalized(Vector3 v) {
  float l = v.Length();
  return l > 1e-5f ? v * (1.0f / l) : Vector3{};
}

zv::Vec2 Normalized(zv::Vec2 v) {
  float l = v.Length();
  return l > 1e-5f ? v / l : zv::Vec2{};
}

// Clamping comes before scaling so that the result fits a byte: 1.7 gives 255, -0.2 gives 0 and
// 0.5 rounds from 127.5 to 128.
std::uint8_t Channel8(float c) {
  return static_cast<std::uint8_t>(std::lround(std::clamp(c, 0.0f, 1.0f) * 255.0f));
}

// Accepts both letter cases; -1 marks a character that is no hex digit, which ParseHtmlColor tests
// for.
int HexDigit(char c) {
  if (c >= '0' && c <= '9') return c - '0';
  if (c >= 'a' && c <= 'f') return c - 'a' + 10;
  if (c >= 'A' && c <= 'F') return c - 'A' + 10;
  return -1;
}

// One colour name with its value packed as 0xRRGGBB.
struct NamedColor {
  std::string_view name;
  std::uint32_t rgb;
};
// Names must be in lower case, since the lookup lowers its input before comparing. Some colours
// have two names, such as cyan and aqua. The array size is written out and has to grow with a new
// entry.
constexpr std::array<NamedColor, 23> kNamedColors{{
    {"red", 0xFF0000},       {"cyan", 0x00FFFF},   {"blue", 0x0000FF},    {"darkblue", 0x0000A0},
    {"lightblue", 0xADD8E6}, {"purple", 0x800080}, {"yellow", 0xFFFF00},  {"lime", 0x00FF00},
    {"fuchsia", 0xFF00FF},   {"white", 0xFFFFFF},  {"silver", 0xC0C0C0},  {"grey", 0x808080},
    {"gray", 0x808080},      {"black", 0x000000},  {"orange", 0xFFA500},  {"brown", 0xA52A2A},
    {"maroon", 0x800000},    {"green", 0x008000},  {"olive", 0x808000},   {"navy", 0x000080},
    {"teal", 0x008080},      {"aqua", 0x00FFFF},   {"magenta", 0xFF00FF},
}};

// Returns a view into the same characters, so the text behind s must outlive the result. The casts
// to unsigned char matter because isspace is undefined for negative char values.
std::string_view Trim(std::string_view s) {
  while (!s.empty() && std::isspace(static_cast<unsigned char>(s.front()))) s.remove_prefix(1);
  while (!s.empty() && std::isspace(static_cast<unsigned char>(s.back()))) s.remove_suffix(1);
  return s;
}

// Succeeds only if the whole trimmed text is one decimal int: " +12 " gives 12, while "12a", an
// empty text or a number beyond int range fails. The plus sign is removed by hand because
// from_chars rejects it.
bool ParseInt(std::string_view s, int& out) {
  s = Trim(s);
  if (!s.empty() && s.front() == '+') s.remove_prefix(1);
  if (s.empty()) return false;
  auto [p, ec] = std::from_chars(s.data(), s.data() + s.size(), out);
  return ec == std::errc() && p == s.data() + s.size();
}

}  // namespace

// ---- random streams ----

void Expand::SetRandomSeed(int seed) {
  // Seeding goes through the global generator, which therefore also restarts from this seed; the
  // other stream's saved state is untouched. A negative seed wraps to its unsigned 32-bit value.
  zv::Random::InitState(static_cast<std::uint32_t>(seed));
  staticRandomState = zv::Random::GetState();
}

void Expand::SetRandomSeed2TrueRandom(int seed) {
  zv::Random::InitState(static_cast<std::uint32_t>(seed));
  trueRandomState = zv::Random::GetState();
}

int Expand::GetRandom(int min, int max, bool bySeedStatic) {
  return OnStream(bySeedStatic, [&] { return zv::Random::Range(min, max); });
}

float Expand::GetRandom(float min, float max, bool bySeedStatic) {
  return OnStream(bySeedStatic, [&] { return zv::Random::Range(min, max); });
}

bool Expand::GetProbability(int value, bool bySeedStatic) {
  // The draw is one of 0 to 99, so value is a percentage: 30 succeeds for 0 to 29, 0 or less never
  // succeeds, and 100 or more always does.
  return GetRandom(0, 100, bySeedStatic) < value;
}

bool Expand::GetProbability(float value, bool bySeedStatic) {
  // The same percentage scale with real draws, so fractions such as 0.5 count. As 100 itself can
  // be drawn, only values above 100 are certain.
  return GetRandom(0.0f, 100.0f, bySeedStatic) < value;
}

bool Expand::Probability(float weight, bool bySeedStatic) {
  return GetProbability(weight, bySeedStatic);
}

int Expand::GetRandomByWeight(std::span<const int> arr, bool bySeedStatic) {
  if (arr.empty()) return -1;
  // 32-bit arithmetic as the weights are authored for; wrap instead of overflowing.
  std::uint32_t sum = 0;
  for (int w : arr) sum += static_cast<std::uint32_t>(w) * 10000u;
  int r = GetRandom(0, static_cast<int>(sum), bySeedStatic);
  // Walks the weights, taking each from the draw until nothing is left. With weights {1, 3} the
  // draw lies in 0 to 39999: 10000 drops to 0 at index 0, while 15000 leaves 5000 and then falls
  // below 0 at index 1.
  for (std::size_t i = 0; i < arr.size(); ++i) {
    r -= arr[i] * 10000;
    if (r <= 0) return static_cast<int>(i);
  }
  // Falls back to the last index if the weights never used up the draw.
  return static_cast<int>(arr.size()) - 1;
}

// ---- formatting ----

std::string Expand::FormatSecondHMS(int second) {
  // Parts are not padded: 3725 becomes 62 minutes and 5 seconds, then "1:2:5". Below 60, negatives
  // included, the number stays in the seconds place.
  int h = 0, m = 0, s = second;
  if (second >= 60) {
    m = second / 60;
    s = second % 60;
  }
  if (m >= 60) {
    h = m / 60;
    m = m % 60;
  }
  return std::to_string(h) + ":" + std::to_string(m) + ":" + std::to_string(s);
}

// Minutes are not carried into hours, so 3725 gives "62:5".
std::string Expand::FormatSecondMS(int second) {
  int m = 0, s = second;
  if (second >= 60) {
    m = second / 60;
    s = second % 60;
  }
  return std::to_string(m) + ":" + std::to_string(s);
}

std::string Expand::GetTime(int time, bool haveHour) {
  // Works in float, which holds whole seconds exactly up to 16777216. 3725 gives "01:02:05" with
  // the hour and "62:05" without it.
  float t = static_cast<float>(time);
  if (haveHour) {
    float h = std::floor(t / 3600.0f);
    float m = std::floor(t / 60.0f - h * 60.0f);
    float s = std::floor(t - m * 60.0f - h * 3600.0f);
    return TwoDigits(static_cast<int>(h)) + ":" + TwoDigits(static_cast<int>(m)) + ":" +
           TwoDigits(static_cast<int>(s));
  }
  float m = std::floor(t / 60.0f);
  float s = std::floor(t - m * 60.0f);
  return TwoDigits(static_cast<int>(m)) + ":" + TwoDigits(static_cast<int>(s));
}

// Undoes the packing of StringToNumberVersion: 1002003 splits into 1, 2 and 3 and gives "1.2.3".
// Minor and patch must stay below 1000 for the round trip, since 1.1000.0 packs to the same number
// as 2.0.0.
std::string Expand::NumberToStringVersion(int version) {
  return std::to_string(version / 1000000) + "." + std::to_string(version % 1000000 / 1000) + "." +
         std::to_string(version % 1000);
}

int Expand::StringToNumberVersion(std::string_view version) {
  std::array<int, 3> parts{};
  std::string_view rest = version;
  for (std::size_t i = 0; i < parts.size(); ++i) {
    std::size_t dot = rest.find('.');
    std::string_view piece = rest.substr(0, dot);
    // The first two pieces must be followed by a dot, so "1.2" fails. The third ends at a further
    // dot if there is one, and what follows that is ignored.
    if (!ParseInt(piece, parts[i]) || (i < 2 && dot == std::string_view::npos)) {
      zv::Log::Errorf("版本号格式错误: {}", version);
      return 0;
    }
    rest = dot == std::string_view::npos ? std::string_view{} : rest.substr(dot + 1);
  }
  return parts[0] * 1000000 + parts[1] * 1000 + parts[2];
}

bool Expand::IsNotNullOrEmpty(const std::string* str) {
  return str && !str->empty();
}

std::string Expand::RelativePath(std::string_view absolutePath, std::string_view relativeTo) {
  std::string path(absolutePath), base(relativeTo);
  std::replace(path.begin(), path.end(), '\\', '/');
  std::replace(base.begin(), base.end(), '\\', '/');
  // An empty base would be found at the same position again and again, and the loop would never
  // end.
  if (!base.empty()) {
    std::string out;
    std::size_t pos = 0;
    // Removes every occurrence of base, not just a leading one. With base "C:/game",
    // "C:/game/data/a.txt" becomes "/data/a.txt", and the step after the loop drops the leading
    // slash.
    for (std::size_t hit; (hit = path.find(base, pos)) != std::string::npos;
         pos = hit + base.size())
      out.append(path, pos, hit - pos);
    out.append(path, pos, std::string::npos);
    path = std::move(out);
  }
  if (!path.empty() && path.front() == '/') path.erase(0, 1);
  return path;
}

// ---- timestamps ----

std::int64_t Expand::ToTimeStamp(DateTime value) {
  // The value is taken as local time, so the epoch is moved to local time as well, using the
  // offset in force at Unix second 0. Division drops any part of a second.
  std::int64_t epochLocal =
      DateTime::kUnixEpochTicks + DateTime::LocalOffsetSeconds(0) * DateTime::kTicksPerSecond;
  return (value.ticks - epochLocal) / DateTime::kTicksPerSecond;
}

// Goes from Unix seconds to local time, with the offset in force at that very timestamp.
DateTime Expand::ConvertTimestamp(std::int64_t timestamp) {
  return {DateTime::kUnixEpochTicks +
          (timestamp + DateTime::LocalOffsetSeconds(timestamp)) * DateTime::kTicksPerSecond};
}

double Expand::GetTimeStamp(DateTime time) {
  // There are 10000 ticks in a millisecond, so the result is in milliseconds with fractions. No
  // offset is applied; it counts from the Unix epoch only for a UTC time.
  return static_cast<double>(time.ticks - DateTime::kUnixEpochTicks) / 10000.0;
}

// ---- JSON conversions ----

int Expand::ToInt(const JsonData* jsonData) {
  if (!jsonData) return 0;
  // An integer too large for int gives 0, whereas a real that is too large saturates in
  // TruncateToInt. Strings, booleans and null give 0.
  if (jsonData->is_number_integer()) return FitsInt(*jsonData) ? jsonData->get<int>() : 0;
  if (jsonData->is_number_float()) return TruncateToInt(jsonData->get<double>());
  return 0;
}

std::int64_t Expand::TOLong(const JsonData* jsonData) {
  if (!jsonData) return 0;
  // Unsigned values come first because is_number_integer is true for them too; those above the
  // int64 maximum give 0 instead of wrapping negative.
  if (jsonData->is_number_unsigned()) {
    auto v = jsonData->get<std::uint64_t>();
    return v <= static_cast<std::uint64_t>(std::numeric_limits<std::int64_t>::max())
               ? static_cast<std::int64_t>(v)
               : 0;
  }
  if (jsonData->is_number_integer()) return jsonData->get<std::int64_t>();
  if (jsonData->is_number_float()) return TruncateToInt(jsonData->get<double>());
  return 0;
}

float Expand::ToFloat(const JsonData& jsonData) {
  if (jsonData.is_number_integer())
    return FitsInt(jsonData) ? static_cast<float>(jsonData.get<int>()) : 0.0f;
  if (jsonData.is_number_float()) return static_cast<float>(jsonData.get<double>());
  return 0.0f;
}

double Expand::ToDouble(const JsonData* jsonData) {
  if (!jsonData || jsonData->is_null()) return 0.0;
  // Strings are parsed as they are, and other values through their JSON text. Numbers therefore
  // survive, while true or an array fails to parse, logs an error and gives 0.
  std::string text = jsonData->is_string() ? jsonData->get<std::string>() : jsonData->dump();
  std::string_view trimmed = Trim(text);
  // from_chars takes no plus sign, so one is removed. "+-5" keeps its plus and is rejected, as it
  // would otherwise pass as -5.
  if (trimmed.size() > 1 && trimmed.front() == '+' && trimmed[1] != '-') trimmed.remove_prefix(1);
  double value = 0.0;
  auto [p, ec] = std::from_chars(trimmed.data(), trimmed.data() + trimmed.size(), value);
  if (trimmed.empty() || ec != std::errc() || p != trimmed.data() + trimmed.size()) {
    zv::Log::Error("ToDouble ERROR" + text);
    return 0.0;
  }
  return value;
}

bool Expand::IsVector(const JsonData& data) {
  // Only the first element's type is checked; the later ones may still be non-numbers, which the
  // vector readers turn into 0.
  return data.is_array() && data.size() >= 3 && (data[0].is_number_float() || FitsInt(data[0]));
}

zv::Vec2 Expand::ToVector2(const JsonData& data) {
  return {ToFloat(Element(data, 0)), ToFloat(Element(data, 1))};
}

Vector3 Expand::ToVector3(const JsonData& data) {
  if (data.is_array() && data.size() == 2) return {ToFloat(data[0]), ToFloat(data[1]), 0.0f};
  return {ToFloat(Element(data, 0)), ToFloat(Element(data, 1)), ToFloat(Element(data, 2))};
}

Vector2Int Expand::ToVector2Int(const JsonData& data) {
  return {ToInt(Element(data, 0)), ToInt(Element(data, 1))};
}

Expand::JsonData Expand::ToJsonData(Vector2Int vector2) {
  return JsonData::array({vector2.x, vector2.y});
}

Expand::JsonData Expand::ToJson(zv::Vec2 vector) {
  return JsonData::array({static_cast<double>(vector.x), static_cast<double>(vector.y)});
}

Expand::JsonData Expand::ToJson(Vector3 vector) {
  // z is dropped, so a vector written here and read back by ToVector3 has z 0.
  return ToJson(zv::Vec2{vector.x, vector.y});
}

// ---- geometry ----

zv::Vec2 Expand::RotateByAngle(zv::Vec2 ori, float angle) {
  float a = angle * kPi / 180.0f;
  float c = std::cos(a), s = std::sin(a);
  // Positive angles turn clockwise with y up: (1, 0) by 90 gives (0, -1).
  return {ori.x * c + ori.y * s, ori.y * c - ori.x * s};
}

zv::Vec2 Expand::RotateByAngle(Vector3 ori, float angle) {
  return RotateByAngle(zv::Vec2{ori.x, ori.y}, angle);
}

zv::Vec2 Expand::RotateAngle(zv::Vec2 org, float angle) {
  return RotateByAngle(org, angle);
}

Vector3 Expand::VectorRotate(Vector3 ori, float angle, Vector3 axe) {
  Vector3 k = Normalized(axe);
  // Without an axis the vector is returned unturned; the formula with a zero k would only shrink
  // it by the cosine. About (0, 0, 1), a positive angle turns counterclockwise, opposite to
  // RotateByAngle.
  if (k == Vector3{}) return ori;
  float a = angle * kPi / 180.0f;
  float c = std::cos(a), s = std::sin(a);
  // Rodrigues' rotation formula.
  return ori * c + Vector3::Cross(k, ori) * s + k * (Vector3::Dot(k, ori) * (1.0f - c));
}

zv::Vec2 Expand::GetProjection(Vector3 org, Vector3 target) {
  float theta = UnsignedAngle({org.x, org.y}, {target.x, target.y}) * kPi / 180.0f;
  Vector3 unit = Normalized(target);
  float len = org.Length() * std::cos(theta);
  return {unit.x * len, unit.y * len};
}

// For (3, 4) onto (2, 0) the length 5 times the cosine 0.6 gives 3, hence (3, 0). Past 90 degrees
// the cosine is negative and the result points away from target. A zero target gives zero.
zv::Vec2 Expand::GetProjection(zv::Vec2 org, zv::Vec2 target) {
  float theta = UnsignedAngle(org, target) * kPi / 180.0f;
  return Normalized(target) * (org.Length() * std::cos(theta));
}

float Expand::GetProjectionValue(Vector3 org, Vector3 target) {
  float theta = UnsignedAngle({org.x, org.y}, {target.x, target.y}) * kPi / 180.0f;
  return org.Length() * std::cos(theta);
}

// The signed length of the projection. A zero target counts as angle 0, so the full length of org
// comes back.
float Expand::GetProjectionValue(zv::Vec2 org, zv::Vec2 target) {
  float theta = UnsignedAngle(org, target) * kPi / 180.0f;
  return org.Length() * std::cos(theta);
}

void Expand::SetUp(zv::Node& transform, Vector3 up) {
  float theta = UnsignedAngle({0.0f, 1.0f}, {up.x, up.y});
  // UnsignedAngle has no direction, so the sign of the cross product supplies it: up (1, 0) gives
  // -90 and up (-1, 0) gives 90.
  float crossZ = Vector3::Cross({0.0f, 1.0f, 0.0f}, up).z;
  transform.SetRotation(crossZ < 0.0f ? -theta : theta);
}

Vector3 Expand::GetRelativePosition(const zv::Node& origin, Vector3 position) {
  zv::Vec2 o = origin.position();
  zv::Affine m = origin.WorldMatrix();
  // The axes are normalised, so the node's scale does not affect the result, which stays in world
  // units. If right points along (0, 1), a point 5 above the origin node gets x 5 and y 0.
  zv::Vec2 right = Normalized(m.ApplyVector({1.0f, 0.0f}));
  zv::Vec2 up = Normalized(m.ApplyVector({0.0f, 1.0f}));
  zv::Vec2 d{position.x - o.x, position.y - o.y};
  return {zv::Vec2::Dot(d, right), zv::Vec2::Dot(d, up), position.z};
}

bool Expand::IsDistanceLess(zv::Vec2 v1, zv::Vec2 v2, float distance) {
  // Comparing squares avoids the root. Points exactly at distance give false.
  return (v1 - v2).SqrLength() < distance * distance;
}

float Expand::GetValueInRange(std::span<const float> arr, int index) {
  if (arr.empty()) return 0.0f;
  int last = static_cast<int>(arr.size()) - 1;
  // Out-of-range indices take the nearest end: for {2, 5, 9}, -1 gives 2 and 7 gives 9.
  return arr[static_cast<std::size_t>(std::clamp(index, 0, last))];
}

int Expand::Round(float value) {
  // Halves go away from zero: 2.5 gives 3 and -2.5 gives -3.
  return value > 0 ? static_cast<int>(value + 0.5f) : static_cast<int>(value - 0.5f);
}

bool Expand::IsInt(float value) {
  return std::fabs(value - static_cast<float>(static_cast<int>(value))) < 1e-5f;
}

int Expand::GetFloor(float fl) {
  return static_cast<int>(std::floor(fl));
}
int Expand::GetCeil(float fl) {
  return static_cast<int>(std::ceil(fl));
}
float Expand::GetAbs(float value) {
  return std::fabs(value);
}
int Expand::GetAbs(int value) {
  return std::abs(value);
}

Vector2Int Expand::ToInt(zv::Vec2 vector) {
  // The cast cuts toward zero, so -1.5 becomes -1, where GetFloor gives -2.
  return {static_cast<int>(vector.x), static_cast<int>(vector.y)};
}

Vector2Int Expand::ToInt(Vector3 vector) {
  return {static_cast<int>(vector.x), static_cast<int>(vector.y)};
}

bool Expand::Incloud(int mask, int layer) {
  // Tests one bit of mask: 5 has bits 0 and 2, so layer 2 is true and layer 1 false. Only the low
  // five bits of layer count, which keeps the shift below 32.
  return (static_cast<std::uint32_t>(mask) >> (static_cast<std::uint32_t>(layer) & 31u) & 1u) != 0;
}

// ---- colour ----

std::string Expand::SetColor(std::string_view text, zv::Color color) {
  std::string hex =
      fmt::format("{:02X}{:02X}{:02X}", Channel8(color.r), Channel8(color.g), Channel8(color.b));
  // The order must match the format's placeholders: {0} is the hex colour, {1} the text. Red and
  // "Hi" give "<color=#FF0000>Hi</color>" with the default format; alpha is left out.
  std::array<std::string, 2> args{hex, std::string(text)};
  return CompositeFormat(setColorFormat, args);
}

std::string Expand::SetColor(std::string_view text, std::string_view colorStr) {
  return SetColor(text, ParseHtmlColor(colorStr).value_or(zv::Color::Black()));
}

std::optional<zv::Color> Expand::ParseHtmlColor(std::string_view colorStr) {
  if (colorStr.empty()) return std::nullopt;
  if (colorStr.front() == '#') {
    std::string_view hex = colorStr.substr(1);
    std::array<int, 8> d{};
    for (std::size_t i = 0; i < hex.size(); ++i) {
      // The length test must come first, as it stops a ninth digit from being written past the
      // array.
      if (i >= d.size() || (d[i] = HexDigit(hex[i])) < 0) return std::nullopt;
    }
    auto pair = [&](std::size_t i) { return static_cast<std::uint8_t>(d[i] * 16 + d[i + 1]); };
    // One digit stands for itself doubled: 8 gives 136, which is 0x88, and F gives 255.
    auto single = [&](std::size_t i) { return static_cast<std::uint8_t>(d[i] * 17); };
    switch (hex.size()) {
      case 3:
        return zv::Color::FromRgba8(single(0), single(1), single(2));
      case 4:
        return zv::Color::FromRgba8(single(0), single(1), single(2), single(3));
      case 6:
        return zv::Color::FromRgba8(pair(0), pair(2), pair(4));
      case 8:
        return zv::Color::FromRgba8(pair(0), pair(2), pair(4), pair(6));
      default:
        return std::nullopt;
    }
  }
  std::string lower(colorStr);
  std::transform(lower.begin(), lower.end(), lower.begin(),
                 [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
  for (const auto& named : kNamedColors)
    if (named.name == lower) return zv::Color::FromHex(named.rgb);
  return std::nullopt;
}

zv::Color Expand::AddLight(zv::Color color, float value) {
  // Each step of value doubles or halves the colour: 1 gives factor 2, -1 gives 0.5 and 0 changes
  // nothing. Alpha is scaled too, and no channel is clamped here.
  float k = std::pow(2.0f, value);
  return {color.r * k, color.g * k, color.b * k, color.a * k};
}

// ---- scene ----

std::vector<zv::Node*> Expand::GetAllChild(zv::Node* parent) {
  std::vector<zv::Node*> list;
  if (parent) {
    std::vector<zv::Node*> stack{parent};
    while (!stack.empty()) {
      zv::Node* n = stack.back();
      stack.pop_back();
      list.push_back(n);
      const auto& kids = n->children();
      // Children are pushed last to first so that the first is popped next. For A with children B
      // and C, and D under B, the list is A, B, D, C.
      for (auto it = kids.rbegin(); it != kids.rend(); ++it) stack.push_back(it->get());
    }
  }
  // goList keeps a copy of the latest result, empty for a null parent. The pointers do not own the
  // nodes, so they must not be used after a node is destroyed.
  goList = list;
  return list;
}
