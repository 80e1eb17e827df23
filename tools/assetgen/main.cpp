// pathguard_assetgen OUTPUT_DIR: draws every picture of the game into OUTPUT_DIR/art and synthesises
// every sound into OUTPUT_DIR/sounds. The output is the same bytes on every run.
//
// Palette (defined in Palette.h, the only place colours come from):
//   ink #2A2238 outlines and shadows; cream #FFFCF2 highlights; grass #82C855; dirt road #DFB57A;
//   stone #C9C1B5; wood #A0683E; water #5EC8EC; fire red-orange #E8492F/#FF8B2C; electric yellow #FFE24E;
//   toxic green #9ADF40; frost blue #9DE4FF/#50B4F0; techno teal #40D7C1; steel #AAB7C4;
//   enemies crimson #D63D4F, violet #7B53D8, slate #5E6B81; gold #FFC31F; portal magenta #C248E0;
//   interface green/blue/red/grey buttons, parchment #EAD3A1 and slate #2D344A panels.
#define SDL_MAIN_HANDLED
#include "AssetWriter.h"
#include "DefenderArt.h"
#include "EffectArt.h"
#include "EnemyArt.h"
#include "InterfaceArt.h"
#include "MenuArt.h"
#include "SoundBank.h"
#include "TerrainArt.h"

#include <SDL.h>
#include <SDL_image.h>
#include <SDL_ttf.h>

#include <iostream>

int main(int argc, char** argv) {
    if (argc != 2) {
        std::cerr << "usage: pathguard_assetgen OUTPUT_DIR\n";
        return 2;
    }
    SDL_SetMainReady();
    if (TTF_Init() != 0) {
        std::cerr << "pathguard_assetgen: cannot start SDL2_ttf: " << TTF_GetError() << "\n";
        return 1;
    }
    AssetWriter out(argv[1]);
    if (!out.ready()) {
        std::cerr << "pathguard_assetgen: cannot create " << argv[1] << "/art and /sounds\n";
        return 1;
    }
    terrain_art::paint(out);
    defender_art::paint(out);
    enemy_art::paint(out);
    effect_art::paint(out);
    interface_art::paint(out);
    menu_art::paint(out);
    sound_bank::write(out);
    TTF_Quit();
    for (const std::string& f : out.failures()) {
        std::cerr << "pathguard_assetgen: could not write " << f << "\n";
    }
    std::cout << out.written() << " files written\n";
    return out.failures().empty() ? 0 : 1;
}
