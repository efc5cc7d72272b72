#pragma once

namespace zv::app {

// Registers "widgets": a gallery of every UI control, the engine's own visual check and
// the scene the automation tests play against.
void RegisterWidgetsScene();

}  // namespace zv::app
