#pragma once

namespace zv {
class Scene;
}

// Builds the game's one scene into an empty scene: the canvas with its fitted UI root,
// every screen, the level layers, the online configuration entry and the game manager,
// which boots as the tree enters the scene. Always answers true: missing data is logged
// and the game starts with what there is.
bool BuildMainScene(zv::Scene& scene);

namespace zv::app {

// Registers the game's scene as "main", the scene the binary starts with.
void RegisterMainScene();

}  // namespace zv::app
