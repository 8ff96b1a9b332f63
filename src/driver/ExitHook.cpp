/*
 * Shuts audio down before the libraries, with SDL itself last.
 */
#include "driver/ExitHook.h"

#include <SDL.h>
#include <SDL_mixer.h>
#include <SDL_ttf.h>

void CloseLibraries() {
    Mix_CloseAudio();
    SDL_QuitSubSystem(SDL_INIT_AUDIO);
    TTF_Quit();
    SDL_Quit();
}
