// Channels from a damaged channels.json.
#include "fuzz_support.h"
#include "services/channel_config.h"

extern "C" int LLVMFuzzerInitialize(int*, char***) {
  return fuzz::Quiet();
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  // There is no result to check here: an input fails only if Parse or one of the Choose calls
  // crashes.
  std::vector<ChannelConfig> channels = ChannelConfig::Parse(fuzz::Text(data, size));
  (void)ChannelConfig::Choose(channels, "");
  (void)ChannelConfig::Choose(channels, "Google");
  return 0;
}
