// The automation script parser, and the patterns of expect-match against a shown text.
#include "app/script.h"
#include "fuzz_support.h"

extern "C" int LLVMFuzzerInitialize(int*, char***) {
  return fuzz::Quiet();
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  zv::app::Script script = zv::app::Script::Parse(fuzz::Text(data, size));
  for (const zv::app::ScriptCommand& cmd : script.commands)
    if (cmd.op == zv::app::ScriptCommand::Op::ExpectMatch)
      (void)zv::app::MatchesPattern(cmd.text, "分数：12 超越97%人类");
  return 0;
}
