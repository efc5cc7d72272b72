#pragma once

namespace zv::app {

// Registers the game's scene as "main", the scene the binary starts with.
void RegisterMainScene();

}  // namespace zv::app
