#pragma once

#include "human.h"

namespace calibrate {

// Pointing time by Fitts's law, MT = a + b log2(D / W + 1), for a finger on a phone: the
// person's intercept and slope drawn once, each movement with its own spread.
struct Fitts {
  double a;  // seconds
  double b;  // seconds per bit

  static Fitts Draw(Human& h);
  // Seconds to move a distance onto a target of a width (both in design units).
  double MoveTime(Human& h, double distance, double width) const;
};

}  // namespace calibrate
