#include "app/main_scene.h"

#include "app/scene_bootstrap.h"
#include "core/main_scene.h"

namespace zv::app {

void RegisterMainScene() {
  SceneBootstrap::Register("main", BuildMainScene);
}

}  // namespace zv::app
