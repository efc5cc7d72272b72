#pragma once

#include <memory>
#include <string_view>

#include "online/online_config_manager.h"
#include "online/online_document.h"
#include "online/online_documents.h"
#include "online/online_expand.h"

namespace fuzz {

// A manager holding the feature parsed from text by the document's own row of the
// documents table, as the download routine's end does; nullptr when it is refused.
inline std::shared_ptr<OnlineConfigMng::OnlineConfigManager> ParseOnline(OnlineConfigType type,
                                                                         std::string_view text) {
  auto manager = OnlineConfigMng::OnlineConfigManager::Create();
  for (const OnlineConfigMng::OnlineDocument& document : OnlineConfigMng::OnlineDocuments()) {
    if (document.type != type) continue;
    try {
      document.parse(std::string(text))(*manager);
      return manager;
    } catch (const OnlineConfigMng::DocumentError&) {
      return nullptr;
    }
  }
  __builtin_trap();
}

// A version text from a document: read as a number, which writes back as itself.
inline void CheckVersionText(std::string_view text) {
  const int number = OnlineConfigMng::Expand::StringToNumberVersion(text);
  if (number < 0) __builtin_trap();
  const std::string written = OnlineConfigMng::Expand::NumberToStringVersion(number);
  if (OnlineConfigMng::Expand::StringToNumberVersion(written) != number) __builtin_trap();
}

}  // namespace fuzz
