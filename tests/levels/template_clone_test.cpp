/*
 * Checks that cloning a level template gives a complete and independent copy. The first test walks
 * each original tree beside its clone, records which node and component correspond, and then
 * compares component settings through that record. The second picks worlds with many references
 * and checks that the copy's references end inside the copy. Both also cover the separate scene
 * tree a level may carry, which TreesOf lists after the template itself.
 */
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <typeinfo>
#include <vector>

#include "core/level_object.h"
#include "engine/scene/component.h"
#include "engine/scene/node.h"
#include "engine/scene/templates.h"
#include "engine/world/line_renderer.h"
#include "level_fixture.h"
#include "levels/coming_soon/level_object_coming_soon.h"
#include "levels/control_precision/control_precision_controller.h"
#include "levels/fly_game/fly_game_scene_controller.h"
#include "levels/register_levels.h"
#include "levels/rhythm/rhythm_game_scene_controller.h"
#include "levels/tack_stick/tack_stick_game_scene_controller.h"

namespace {

// Holds plain pointers into the two trees, so it is usable only while both roots are alive.
struct ComponentPair {
  const zv::Component* original;
  const zv::Component* copy;
};

// Walks a tree and its clone side by side: every node must have its copy with the same
// transform and rectangle, and every component that can be copied its copy of the same
// type, in the same place. The pairs go into map as the clone built them.
void PairTrees(const zv::Node& original, const zv::Node& copy, const std::string& path,
               zv::CloneMap& map, std::vector<ComponentPair>& pairs) {
  SCOPED_TRACE(path);
  // The cast is needed because the map takes a mutable node; the walk itself only reads both
  // trees.
  map.Add(&original, const_cast<zv::Node*>(&copy));
  EXPECT_EQ(copy.name(), original.name());
  EXPECT_EQ(copy.activeSelf(), original.activeSelf());
  EXPECT_EQ(copy.localPosition(), original.localPosition());
  EXPECT_EQ(copy.localRotation(), original.localRotation());
  EXPECT_EQ(copy.localScale(), original.localScale());
  EXPECT_EQ(copy.isRect(), original.isRect());
  EXPECT_EQ(copy.anchorMin(), original.anchorMin());
  EXPECT_EQ(copy.anchorMax(), original.anchorMax());
  EXPECT_EQ(copy.pivot(), original.pivot());
  EXPECT_EQ(copy.anchoredPosition(), original.anchoredPosition());
  EXPECT_EQ(copy.sizeDelta(), original.sizeDelta());

  // Index of the next unmatched component in the copy. It advances only for components that can be
  // cloned: with A, B and C where B cannot be, the copy holds A and C, and next ends at 2.
  std::size_t next = 0;
  for (const auto& c : original.components()) {
    // The clone made here is thrown away; it only tells whether this component should have a copy.
    if (!c->CloneComponent()) continue;
    if (next >= copy.components().size()) {
      ADD_FAILURE() << typeid(*c).name() << " has no copy";
      break;
    }
    // References are passed to typeid so that it compares the dynamic types; with pointers it
    // would compare only the static ones.
    const zv::Component& cc = *copy.components()[next++];
    EXPECT_EQ(typeid(cc), typeid(*c));
    map.Add(c.get(), const_cast<zv::Component*>(&cc));
    pairs.push_back({c.get(), &cc});
  }
  EXPECT_EQ(next, copy.components().size()) << "the copy has components the original lacks";

  // Must stop here on a mismatch, as the loop indexes both child lists by the original's count. It
  // leaves only this call, so the siblings of this node are still compared.
  ASSERT_EQ(copy.childCount(), original.childCount());
  for (std::size_t i = 0; i < original.childCount(); ++i)
    PairTrees(*original.child(i), *copy.child(i), path + "/" + original.child(i)->name(), map,
              pairs);
}

// Whether a node belongs to the tree under root.
bool Within(const zv::Node* node, const zv::Node& root) {
  // Null counts as outside, so a missing reference fails the check.
  return node && (node == &root || node->IsChildOf(&root));
}

// A level's template and the world it copies into the scene when it starts.
std::vector<std::shared_ptr<zv::Node>> TreesOf(const std::shared_ptr<zv::Node>& root) {
  // The order matters: the template comes first and scene trees follow, and the second test takes
  // the last entry as the world.
  std::vector<std::shared_ptr<zv::Node>> trees{root};
  std::vector<LevelObject*> levels;
  root->GetComponentsInChildren<LevelObject>(levels, true);
  for (LevelObject* level : levels)
    if (level->scenePrefab) trees.push_back(level->scenePrefab);
  return trees;
}

class TemplateCloneTest : public leveltest::LevelTest {};

TEST_F(TemplateCloneTest, EveryTemplateClonesWithEverySettingAndItsReferencesInTheCopy) {
  std::vector<LevelEntry> entries = LevelTable();
  // Added by hand to the entries of the level table, so that this template goes through the same
  // comparison.
  entries.push_back({"coming soon", &LevelObject_ComingSoon::BuildTemplate, {}});
  for (const LevelEntry& entry : entries) {
    SCOPED_TRACE(entry.levelName);
    std::shared_ptr<zv::Node> root = entry.buildTemplate();
    ASSERT_TRUE(root);
    for (const std::shared_ptr<zv::Node>& original : TreesOf(root)) {
      std::shared_ptr<zv::Node> copy = original->Clone();
      ASSERT_TRUE(copy);
      zv::CloneMap map;
      std::vector<ComponentPair> pairs;
      PairTrees(*original, *copy, original->name(), map, pairs);
      // Without a pair the loop below would pass without comparing anything.
      EXPECT_FALSE(pairs.empty());
      // Runs only after the whole tree is paired, because a component may refer to a node or
      // component that the walk reaches later. The map lets such a reference be matched with its
      // counterpart in the copy.
      for (const ComponentPair& p : pairs) {
        EXPECT_EQ(p.copy->enabled(), p.original->enabled()) << typeid(*p.original).name();
        EXPECT_TRUE(p.copy->SameSettings(*p.original, map))
            << typeid(*p.original).name() << " on " << p.original->node()->Path();
      }
    }
  }
}

// The worlds that hold the most references: a reference the copy kept pointing into the
// original would move the original's parts when the copy plays.
TEST_F(TemplateCloneTest, TheWorldsOfACopyDriveTheCopysOwnParts) {
  struct Case {
    std::string levelName;
    // Run on the original and on the copy alike, so the same index means the same part in both
    // lists. The lambdas capture nothing, which lets them convert to this plain function pointer.
    std::vector<const zv::Node*> (*parts)(const zv::Node& root);
  };
  // A world without its controller returns a single null instead of an empty list, so the loop
  // below fails on it rather than having nothing to check.
  const std::vector<Case> cases = {
      {"节奏精准",
       [](const zv::Node& root) -> std::vector<const zv::Node*> {
         auto* c = root.GetComponentInChildren<RhythmGameSceneController>(true);
         if (!c) return {nullptr};
         return {c->cursor.get(), c->redLine.get(), c->lineParent.get(),
                 c->lineRenderer ? c->lineRenderer->node() : nullptr};
       }},
      {"反应3",
       [](const zv::Node& root) -> std::vector<const zv::Node*> {
         auto* c = root.GetComponentInChildren<FlyGameSceneController>(true);
         if (!c) return {nullptr};
         return {c->guns.get(), c->player ? c->player->node() : nullptr, c->bulletPrefab.get()};
       }},
      {"反应1",
       [](const zv::Node& root) -> std::vector<const zv::Node*> {
         auto* c = root.GetComponentInChildren<TackStickGameSceneController>(true);
         if (!c) return {nullptr};
         return {c->upHandClose.get(), c->downHandOpen.get(), c->stick ? c->stick->node() : nullptr,
                 c->checkCollider ? c->checkCollider->node() : nullptr};
       }},
      {"控制精准",
       [](const zv::Node& root) -> std::vector<const zv::Node*> {
         auto* c = root.GetComponentInChildren<ControlPrecisionController>(true);
         if (!c) return {nullptr};
         return {c->playerTrans.get(), c->allPlatFormsTrans.get(), c->mainCam.get()};
       }},
  };
  for (const Case& test : cases) {
    SCOPED_TRACE(test.levelName);
    std::shared_ptr<zv::Node> root = zv::Templates::Build(TemplatePath(test.levelName));
    ASSERT_TRUE(root);
    // The world is the last tree: the level's scene copy where it has one.
    std::shared_ptr<zv::Node> original = TreesOf(root).back();
    std::shared_ptr<zv::Node> copy = original->Clone();
    const std::vector<const zv::Node*> originals = test.parts(*original);
    const std::vector<const zv::Node*> copies = test.parts(*copy);
    // Guards the indexing below and also catches a copy that lost its controller, whose list has
    // one entry instead of three or four.
    ASSERT_EQ(copies.size(), originals.size());
    for (std::size_t i = 0; i < originals.size(); ++i) {
      SCOPED_TRACE(i);
      // The original's reference must lie in its own tree first; otherwise the check on the copy
      // would say nothing about cloning.
      ASSERT_TRUE(Within(originals[i], *original));
      // A reference still aimed at the original fails here, since climbing from that node never
      // reaches the copy's root.
      EXPECT_TRUE(Within(copies[i], *copy));
    }
  }
}

}  // namespace
