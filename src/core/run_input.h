#pragma once

// How a run of a level was played. A speed test played by keys is not the same test as
// played by a finger (keys go down faster than a finger slides or circles), so such a run
// is ranked on the level's keyboard table and shown and kept as a keyboard run.
enum class RunInput {
  // A finger or the mouse: the test as designed.
  Pointer,
  // Keys took part in the run's points.
  Keyboard,
};
