/*
 * Hands out node copies per template and takes them back for reuse. Init comes first, since it
 * sets the container for parked copies and the host that runs delayed returns. Get pops the
 * template's stack or instantiates a new copy, and Recycle pushes onto that stack, so both need
 * the same prefab pointer for a copy to be found again.
 */
#include "services/pool_manager.h"

#include <string>

#include "engine/core/log.h"
#include "engine/routine/routine.h"
#include "engine/scene/component.h"
#include "engine/scene/node.h"
#include "engine/scene/templates.h"

namespace {

std::string NameOf(const zv::Node* prefab) {
  return prefab ? prefab->name() : std::string();
}

// go is held as a handle during the wait, so if the node is destroyed meanwhile, Recycle receives
// null and drops it.
zv::Routine RecycleLater(PoolManager* pool, const zv::Node* prefab, zv::Handle<zv::Node> go,
                         float time) {
  co_await zv::WaitSeconds(time);
  pool->Recycle(prefab, go.get());
}

}  // namespace

void PoolManager::Init(zv::Component* host) {
  poolDic.clear();
  host_.Reset(host);
  zv::Node* parent = host ? host->node() : nullptr;
  zv::Node* container = parent ? parent->CreateChild("PoolContainer") : nullptr;
  if (!container) {
    zv::Log::Error("对象池没有宿主节点");
    return;
  }
  container->SetActive(false);
  poolContainer.Reset(container);
}

zv::Node* PoolManager::Get(const zv::Node* prefab) {
  if (!prefab) {
    zv::Log::Error("空prefab");
    return nullptr;
  }
  auto& stack = poolDic[prefab];
  while (!stack.empty()) {
    zv::Handle<zv::Node> top = stack.back();
    stack.pop_back();
    zv::Node* copy = top.get();
    // A parked copy may have been destroyed elsewhere; it is dropped and the next one down is
    // tried.
    if (!copy || copy->destroyRequested()) {
      std::string name = NameOf(prefab);
      zv::Log::Error("出现bug!!!为啥存进来一个空的东西?" + name + name + name);
      continue;
    }
    copy->SetParent(nullptr, true);
    return copy;
  }
  zv::Node* copy = zv::Templates::Instantiate(*prefab, nullptr);
  if (copy) copy->SetName(prefab->name());
  return copy;
}

void PoolManager::Recycle(const zv::Node* prefab, zv::Node* go, float time) {
  zv::Component* host = host_.get();
  if (!host) {
    zv::Log::Error("对象池没有宿主节点");
    // Without a host no routine can run, so the copy is parked at once and time is ignored.
    Recycle(prefab, go);
    return;
  }
  zv::StartRoutine(host, RecycleLater(this, prefab, zv::Handle<zv::Node>(go), time));
}

void PoolManager::Recycle(const zv::Node* prefab, zv::Node* go) {
  if (!go || go->destroyRequested()) {
    zv::Log::Info("存入null" + NameOf(prefab));
    return;
  }
  zv::Node* container = poolContainer.get();
  // A copy already parked is ignored; pushed twice, it would be handed out by two later Get calls.
  if (container && go->parent() == container) return;
  auto it = prefab ? poolDic.find(prefab) : poolDic.end();
  if (it == poolDic.end()) {
    it = poolDic.insert_or_assign(prefab, std::vector<zv::Handle<zv::Node>>{}).first;
    zv::Log::Info("存入不存在的物体" + NameOf(prefab));
  }
  it->second.emplace_back(go);
  if (container) go->SetParent(container, true);
}
