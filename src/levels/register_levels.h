#pragma once

// Registers the templates (level and tutorial) of every mini-game built so far under their
// asset paths. Levels of the catalogue left without a template get the coming-soon one.
void RegisterLevels();
