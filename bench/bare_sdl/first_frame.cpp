// The bare program the game's start is measured against: SDL2 and SDL2_ttf draw a line of
// Chinese text on a 1080 x 1920 offscreen surface with the software renderer, and save the
// frame as a PNG when given a file, as the game's first headless shot does. Built by
// bench/measure.py.
#include <SDL.h>
#include <SDL_image.h>
#include <SDL_ttf.h>

#include <cstdio>

int main(int argc, char** argv) {
  if (argc < 2) {
    std::fprintf(stderr, "usage: %s FONT [OUT.png]\n", argv[0]);
    return 2;
  }
  if (SDL_Init(0) != 0 || TTF_Init() != 0) return 1;
  SDL_Surface* target = SDL_CreateRGBSurfaceWithFormat(0, 1080, 1920, 32, SDL_PIXELFORMAT_ARGB8888);
  SDL_Renderer* renderer = target ? SDL_CreateSoftwareRenderer(target) : nullptr;
  TTF_Font* font = TTF_OpenFont(argv[1], 64);
  if (!renderer || !font) return 1;
  SDL_SetRenderDrawColor(renderer, 245, 243, 235, 255);
  SDL_RenderClear(renderer);
  SDL_Surface* glyphs = TTF_RenderUTF8_Blended(font, "测测你超越了多少人类", {40, 44, 60, 255});
  SDL_Texture* text = glyphs ? SDL_CreateTextureFromSurface(renderer, glyphs) : nullptr;
  if (!text) return 1;
  SDL_Rect where{(1080 - glyphs->w) / 2, 900, glyphs->w, glyphs->h};
  SDL_RenderCopy(renderer, text, nullptr, &where);
  SDL_RenderPresent(renderer);
  int saved = argc > 2 ? IMG_SavePNG(target, argv[2]) : 0;
  SDL_DestroyTexture(text);
  SDL_FreeSurface(glyphs);
  TTF_CloseFont(font);
  SDL_DestroyRenderer(renderer);
  SDL_FreeSurface(target);
  TTF_Quit();
  SDL_Quit();
  return saved == 0 ? 0 : 1;
}
