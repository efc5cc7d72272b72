#pragma once

#include <functional>
#include <string>
#include <vector>

#include "engine/math/vec2.h"
#include "online/app_recommend/app_show_message.h"

namespace zv {
class Node;
}

// One app entry of the strip and the list: a button whose child 0 is the icon, child 1
// the name and child 2 the one-line pitch.
namespace OnlineConfigMng::APPRecommend::app_entry {

// The entry template: the list's (wide) has a "获取" pill on the right.
zv::Node* Build(zv::Node* parent, zv::Vec2 size, bool wide);
// Shows the app in the entry; a click calls onClick (replacing the listeners).
void Fill(zv::Node* entry, const AppShowMessage& app, std::function<void()> onClick);

// An icon decoded after its row was shown: set on the rows and the shown entries of that
// app; without an icon the app's rows go (false is returned then).
bool ApplyIcon(std::vector<AppShowMessage>& rows, zv::Node* content, const std::string& appName,
               const zv::SpritePtr& icon);

}  // namespace OnlineConfigMng::APPRecommend::app_entry
