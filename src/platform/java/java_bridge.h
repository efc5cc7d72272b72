#pragma once

#include <string>
#include <string_view>
#include <variant>
#include <vector>

namespace zv::platform {

class JavaValue;
using JavaArgs = std::vector<JavaValue>;
// The empty argument list; a default argument of {} would need JavaValue complete here.
const JavaArgs& NoJavaArgs();

// A Java object reached through the bridge. Desktop builds have no Java side: every
// object is empty, every call does nothing and answers a neutral value (empty object,
// "", 0, false). The first call logs once that the bridge is absent.
class JavaObject {
 public:
  JavaObject() = default;
  // Creates an object of the named class with its no-argument constructor.
  explicit JavaObject(std::string_view className);

  bool valid() const { return false; }

  void Call(std::string_view method, const JavaArgs& args = NoJavaArgs()) const;
  JavaObject CallObject(std::string_view method, const JavaArgs& args = NoJavaArgs()) const;
  std::string CallString(std::string_view method, const JavaArgs& args = NoJavaArgs()) const;
  int CallInt(std::string_view method, const JavaArgs& args = NoJavaArgs()) const;
  bool CallBool(std::string_view method, const JavaArgs& args = NoJavaArgs()) const;
};

// A Java class by its dotted name ("android.content.Intent").
class JavaClass {
 public:
  explicit JavaClass(std::string_view name);

  const std::string& name() const { return name_; }
  bool valid() const { return false; }

  std::string GetStaticString(std::string_view field) const;
  JavaObject GetStaticObject(std::string_view field) const;
  void CallStatic(std::string_view method, const JavaArgs& args = NoJavaArgs()) const;
  JavaObject CallStaticObject(std::string_view method, const JavaArgs& args = NoJavaArgs()) const;
  std::string CallStaticString(std::string_view method, const JavaArgs& args = NoJavaArgs()) const;
  int CallStaticInt(std::string_view method, const JavaArgs& args = NoJavaArgs()) const;
  bool CallStaticBool(std::string_view method, const JavaArgs& args = NoJavaArgs()) const;

 private:
  std::string name_;
};

// One argument of a Java call.
class JavaValue {
 public:
  using Variant = std::variant<bool, int, long long, float, double, std::string, JavaObject>;

  JavaValue(bool v) : value_(v) {}
  JavaValue(int v) : value_(v) {}
  JavaValue(long long v) : value_(v) {}
  JavaValue(float v) : value_(v) {}
  JavaValue(double v) : value_(v) {}
  JavaValue(std::string v) : value_(std::move(v)) {}
  JavaValue(std::string_view v) : value_(std::string(v)) {}
  JavaValue(const char* v) : value_(std::string(v)) {}
  JavaValue(JavaObject v) : value_(std::move(v)) {}

  const Variant& value() const { return value_; }

 private:
  Variant value_;
};

}  // namespace zv::platform
