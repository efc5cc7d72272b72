#pragma once

// Registers the level template and its tutorial template under their asset paths.
void RegisterFindDiamond();
