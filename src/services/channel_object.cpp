#include "services/channel_object.h"

#include <algorithm>

#include "core/game_manager.h"

void ChannelObject::Start() {
  node()->SetActive(false);
  GameManager* gm = GameManager::instance.get();
  if (!gm) return;
  if (std::find(channelName.begin(), channelName.end(), gm->channel.channelId) != channelName.end())
    node()->SetActive(true);
}
