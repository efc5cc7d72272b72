/*
 * Lets feature tests work without HTTP: Build creates a manager from document texts, and the
 * lookups search below its canvas. Before Build they find nothing.
 */
#pragma once

#include "online/online_fixture.h"

namespace online_test {

// Builds a manager straight from document texts, as the download routine's end does.
class FeatureFixture : public OnlineFixture {
 protected:
  OnlineConfigMng::OnlineConfigManager* Build(std::map<OnlineConfigType, std::string> docs,
                                              const std::string& installed = "1.2.3") {
    built = OnlineConfigMng::OnlineConfigManager::Create();
    // Set before Init, so the version is in place while the features are built.
    built->appVersion = installed;
    EXPECT_TRUE(built->Init("test", "cn", docs));
    return built.get();
  }
  zv::Node* Find(const std::string& path) const {
    return built && built->onlineConfigCanvas ? built->onlineConfigCanvas->node()->Find(path)
                                              : nullptr;
  }
  // A node below a hidden parent counts as hidden, whatever its own state.
  bool Shown(const std::string& path) const {
    zv::Node* n = Find(path);
    return n && n->activeInHierarchy();
  }
  std::string TextOf(const std::string& path) const;

  // Owns the manager; Build returns a borrowed pointer and a further Build replaces this one.
  std::shared_ptr<OnlineConfigMng::OnlineConfigManager> built;
};

}  // namespace online_test
