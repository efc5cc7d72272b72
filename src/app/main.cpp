#include <string>
#include <vector>

#include "app/application.h"

int main(int argc, char** argv) {
  std::vector<std::string> args(argv + 1, argv + argc);
  return zv::app::RunApplication(args, argc > 0 ? argv[0] : "zorvane");
}
