/*
 * Looks up the text for a key at start and writes it to up to two elements.
 */
#include "services/multilang_text.h"

#include <vector>

#include "services/multilang_manager.h"

void MutilangTextSettings::Remap(const zv::CloneMap& map) {
  Text = map.Remap(Text);
  tmp = map.Remap(tmp);
}

void MutilangText::Start() {
  if (!Text) Text = GetComponent<zv::Text>();
  const std::string text =
      args.empty() ? MutilangManager::GetMuti(Key) : MutilangManager::GetMuti(Key, {args});
  if (zv::Text* element = Text.get()) element->SetText(text);
  // Skipped when both handles name the same element, which is already set.
  if (zv::Text* element = tmp.get(); element && element != Text.get()) element->SetText(text);
}
