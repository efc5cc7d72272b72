// Synthesizes one sound clip from a text recipe into a WAV file.
#include <cstdio>

int main(int argc, char** argv) {
  if (argc != 3) {
    std::fprintf(stderr, "usage: %s RECIPE.sfx OUT.wav\n", argv[0]);
    return 2;
  }
  std::fprintf(stderr, "sfxgen: no recipes supported yet\n");
  return 1;
}
