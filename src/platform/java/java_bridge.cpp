/*
 * Answers Java calls on a platform without Java: each call reports to Absent, leaves its arguments
 * unread and returns a neutral value. Absent turns the first report of the run into a log line and
 * drops the rest. JavaClass keeps its name for that line, while JavaObject stores nothing.
 */
#include "platform/java/java_bridge.h"

#include <atomic>

#include "engine/core/log.h"

namespace zv::platform {
namespace {

// One line for the whole run: the game calls the bridge often and it never works here.
void Absent(std::string_view owner, std::string_view member) {
  static std::atomic<bool> logged{false};
  // exchange sets the flag and returns its old value in one step, so of several threads arriving
  // together just one logs.
  if (logged.exchange(true)) return;
  Log::Infof("No Java side on this platform; Java calls do nothing (first: {}.{})", owner, member);
}

}  // namespace

const JavaArgs& NoJavaArgs() {
  // Built on first use and shared, so the default arguments can bind to it by reference.
  static const JavaArgs none;
  return none;
}

JavaObject::JavaObject(std::string_view className) {
  Absent(className, "<init>");
}

void JavaObject::Call(std::string_view method, const JavaArgs&) const {
  // The object does not hold its class name, so the log shows "object" as the owner.
  Absent("object", method);
}

JavaObject JavaObject::CallObject(std::string_view method, const JavaArgs&) const {
  Absent("object", method);
  // An empty object still takes calls, so a chain such as CallObject then CallString ends in "".
  return {};
}

std::string JavaObject::CallString(std::string_view method, const JavaArgs&) const {
  Absent("object", method);
  return {};
}

int JavaObject::CallInt(std::string_view method, const JavaArgs&) const {
  Absent("object", method);
  return 0;
}

bool JavaObject::CallBool(std::string_view method, const JavaArgs&) const {
  Absent("object", method);
  return false;
}

// Naming a class logs nothing; the line waits for the first real use.
JavaClass::JavaClass(std::string_view name) : name_(name) {}

std::string JavaClass::GetStaticString(std::string_view field) const {
  Absent(name_, field);
  return {};
}

JavaObject JavaClass::GetStaticObject(std::string_view field) const {
  Absent(name_, field);
  return {};
}

void JavaClass::CallStatic(std::string_view method, const JavaArgs&) const {
  Absent(name_, method);
}

JavaObject JavaClass::CallStaticObject(std::string_view method, const JavaArgs&) const {
  Absent(name_, method);
  return {};
}

std::string JavaClass::CallStaticString(std::string_view method, const JavaArgs&) const {
  Absent(name_, method);
  return {};
}

int JavaClass::CallStaticInt(std::string_view method, const JavaArgs&) const {
  Absent(name_, method);
  return 0;
}

bool JavaClass::CallStaticBool(std::string_view method, const JavaArgs&) const {
  Absent(name_, method);
  return false;
}

}  // namespace zv::platform
