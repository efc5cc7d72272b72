/*
 * Hides its node, then shows it again if the channel id is in channelName.
 */
#include "services/channel_object.h"

#include <algorithm>

void ChannelObject::Start() {
  node()->SetActive(false);
  if (!channelSource) return;
  const std::string channelId = channelSource();
  if (std::find(channelName.begin(), channelName.end(), channelId) != channelName.end())
    node()->SetActive(true);
}
