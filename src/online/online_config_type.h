#pragma once

// The three documents of the online configuration.
enum class OnlineConfigType { OnlineVersion = 0, MultiAppRecommend = 1, GameNotice = 2 };
