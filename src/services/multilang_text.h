#pragma once

#include <string>

#include "engine/scene/component.h"
#include "engine/ui/text.h"

// What a copy of a language-table text takes over: the elements, the key and its argument.
struct MutilangTextSettings {
  zv::Handle<zv::Text> Text;
  zv::Handle<zv::Text> tmp;
  std::string Key;
  // One format argument for {0}; empty means none.
  std::string args;

  bool operator==(const MutilangTextSettings&) const = default;
  void Remap(const zv::CloneMap& map);
};

// Sets a text element from a language-table key, once, when its object first comes
// alive. Text (and tmp, a second element showing the same words) default to the text
// element on this component's own node.
class MutilangText : public zv::ClonableComponent<MutilangText>, public MutilangTextSettings {
 public:
  using Settings = MutilangTextSettings;

 protected:
  // Start rather than Awake: code that adds the component sets Key right after, and
  // Start still runs before the frame that first draws the text.
  void Start() override;
};
