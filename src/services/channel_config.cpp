/*
 * Turns the authored channel list into records and picks one by id. A missing or malformed
 * document gives an empty list, and choosing from an empty list still gives a usable record, so
 * picking a channel has no failure result. Nothing is kept here between calls: each query loads
 * and parses the list again.
 */
#include "services/channel_config.h"

#include <algorithm>

#include "engine/assets/asset_store.h"
#include "engine/assets/text_asset.h"
#include "engine/core/log.h"
#include "platform/json/json_parse.h"
#include "platform/launch_options.h"

std::vector<ChannelConfig> ChannelConfig::Parse(std::string_view text) {
  std::vector<ChannelConfig> out;
  auto json = zv::platform::ParseJson<zv::platform::Json>(text);
  if (json.is_discarded() || (!json.is_array() && !json.is_object())) {
    zv::Log::Error("渠道配置读取出错");
    return out;
  }
  for (auto it = json.begin(); it != json.end(); ++it) {
    // An entry that is not an object is dropped without a log line; the others still load.
    if (!it->is_object()) continue;
    ChannelConfig channel;
    from_json(*it, channel);
    // In the keyed form an entry may leave out its id: the key is the id.
    if (channel.channelId.empty() && json.is_object()) channel.channelId = it.key();
    out.push_back(std::move(channel));
  }
  return out;
}

std::vector<ChannelConfig> ChannelConfig::LoadAll() {
  auto asset = zv::AssetStore::Load<zv::TextAsset>("channels.json");
  if (!asset) {
    zv::Log::Error("找不到渠道配置channels.json");
    return {};
  }
  return Parse(asset->text);
}

ChannelConfig ChannelConfig::Choose(const std::vector<ChannelConfig>& channels,
                                    std::string_view channelId) {
  auto byId = [&](std::string_view id) {
    return std::find_if(channels.begin(), channels.end(),
                        [&](const ChannelConfig& c) { return c.channelId == id; });
  };
  // An empty id means the default, so it is not reported as unknown while the list holds that
  // channel.
  const std::string_view wanted = channelId.empty() ? std::string_view(kDefaultChannel) : channelId;
  if (auto it = byId(wanted); it != channels.end()) return *it;
  zv::Log::Errorf("未知渠道{}，使用{}", wanted, kDefaultChannel);
  if (auto it = byId(kDefaultChannel); it != channels.end()) return *it;
  // Fields not set here keep their defaults, so this channel has an ad network and no links.
  ChannelConfig fallback;
  fallback.channelName = kDefaultChannel;
  fallback.channelId = kDefaultChannel;
  return fallback;
}

ChannelConfig ChannelConfig::ForThisRun() {
  const auto& options = zv::platform::LaunchOptions::Current();
  // A named channel wins over --ads.
  if (options.channel.empty() && options.adsGiven) return Choose(LoadAll(), kSimulatedAdsChannel);
  return Choose(LoadAll(), options.channel);
}

// Unlike Choose, an unmatched id does not fall back to the default channel's record.
bool ChannelConfig::HasAdNetwork(std::string_view channelId) {
  for (const ChannelConfig& channel : LoadAll())
    if (channel.channelId == channelId) return channel.adNetwork;
  return true;
}
