#pragma once

// Which back-end keeps the save copies.
enum class SavingMethod { PlayerPrefs = 0, FileSaving = 1 };
