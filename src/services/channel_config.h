#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "platform/json/json_record.h"

// The distribution channels the game knows.
enum class ChannelType { HYKB = 0, Google = 1, IOSCN = 2, IOS = 3, test = 4 };

// The distribution channel (app store) the build is made for.
struct ChannelConfig {
  // A plain build is the release; a run that asks for the simulated SDK (--ads) without
  // naming a channel is the test channel.
  static inline const std::string kDefaultChannel = "release";
  static inline const std::string kSimulatedAdsChannel = "test";

  std::string channelName;
  std::string channelId;
  std::string channeShopLink;
  std::string channeForumlLink;
  bool isChinaChannel = false;
  // False for a channel with no ad network (desktop and browser releases): no banner, no
  // video, and what a video unlocks elsewhere is simply given.
  bool adNetwork = true;

  // The channels authored in content/channels.json.
  static std::vector<ChannelConfig> LoadAll();
  // Reads a channels document: an array of channel records, or an object of them.
  static std::vector<ChannelConfig> Parse(std::string_view text);
  // The channel with this id; the default channel (logged) when it is unknown.
  static ChannelConfig Choose(const std::vector<ChannelConfig>& channels,
                              std::string_view channelId);
  // The channel of this run: launch option --channel; without it the test channel when
  // --ads asks for the simulated SDK, else the release.
  static ChannelConfig ForThisRun();
  // Whether the authored channel with this id has an ad network (unknown ids: true).
  static bool HasAdNetwork(std::string_view channelId);
};

ZV_JSON_RECORD(ChannelConfig, channelName, channelId, channeShopLink, channeForumlLink,
               isChinaChannel, adNetwork)
