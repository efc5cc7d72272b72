/*
 * Feeds key names through Script::Parse, with and without the shift prefix, and checks the parsed
 * command or the error.
 */
#include <gtest/gtest.h>

#include "app/script.h"
#include "engine/input/key.h"

namespace zv::app {
namespace {

TEST(ScriptKeys, EveryKeyIsReachableByItsNameAndShiftPrefixesAny) {
  // The loop needs key values to run from 0 to Count without gaps; a key added without a name
  // fails the check below.
  for (int k = 0; k < static_cast<int>(Key::Count); ++k) {
    const Key key = static_cast<Key>(k);
    const std::string name(KeyName(key));
    ASSERT_FALSE(name.empty()) << k;
    for (const bool shift : {false, true}) {
      Script s = Script::Parse("key " + std::string(shift ? "shift+" : "") + name);
      ASSERT_TRUE(s.ok()) << name << ": " << s.error;
      EXPECT_EQ(s.commands[0].key, key) << name;
      EXPECT_EQ(s.commands[0].withShift, shift) << name;
    }
  }
}

TEST(ScriptKeys, AnUnknownKeyAfterShiftIsNamedInTheError) {
  Script s = Script::Parse("key shift+hyperspace");
  EXPECT_FALSE(s.ok());
  // The error must quote the whole word, prefix included, as it stands in the script.
  EXPECT_NE(s.error.find("unknown key \"shift+hyperspace\""), std::string::npos) << s.error;
}

}  // namespace
}  // namespace zv::app
