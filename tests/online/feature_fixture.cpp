/*
 * Reads the text at a node path for the feature tests.
 */
#include "online/feature_fixture.h"

#include "engine/ui/text.h"

namespace online_test {

std::string FeatureFixture::TextOf(const std::string& path) const {
  zv::Node* n = Find(path);
  auto* text = n ? n->GetComponent<zv::Text>() : nullptr;
  // A missing node or text gives a marker with the path, so a failed comparison shows where it
  // looked.
  return text ? text->text() : "<no text at " + path + ">";
}

}  // namespace online_test
