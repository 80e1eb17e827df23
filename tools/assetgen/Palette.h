// Pathguard's one palette. Every picture takes its colours from here (or from shades of these via
// Color::shade), so the world, the defenders, the enemies and the interface read as one game.
//
//   ink        #2A2238  soft outlines, the darkest shade, shadows (translucent)
//   cream      #FFFCF2  highlights, light interface symbols
//   grass      #A8DC6C #82C855 #5EAA46 #3F8A3E            meadows, bushes, trees
//   dirt       #F2D59E #DFB57A #C0915A #956B40            the road, paths on the menu
//   stone      #EEE9E0 #C9C1B5 #9C948A #6E6762            rocks, plinths, the base's walls
//   wood       #CF915A #A0683E #6F452B                    gates, crates, poles
//   water      #AEEEFB #5EC8EC #3090CC                    ponds, the sky's blue is its lightest end
//   fire       #FFF3AE #FFC93E #FF8B2C #E8492F #A82C2C    fire defender, fire blasts, hearts
//   electric   #FFF8C2 #FFE24E #F2B71C #D98A4E(copper)    electric defender, sparks
//   toxic      #DBF87C #9ADF40 #55B937 #2F7E33            toxic defender, clouds
//   frost      #E6F9FF #9DE4FF #50B4F0 #2C75C8            decelerator defender, frost shells
//   techno     #BBF6EE #40D7C1 #1F9F95 #176C6B            techno defender, drones
//   steel      #DDE4EB #AAB7C4 #77869B #4F5B6F            machinery shared by all defenders
//   enemies    runner crimson #F26B6B #D63D4F #8F2237, grunt violet #B68CF2 #7B53D8 #4B3096,
//              tank slate #8997A9 #5E6B81 #3B4559, boss #D63D4F with gold horns
//   gold       #FFE37B #FFC31F #D9941B                    coins, stars, the title
//   portal     #F59BFF #C248E0 #6A1F8F                    the enemies' spawn
//   interface  green #7DD752 #4DB03B #2F7E33, blue #71C4FF #3B8FE9 #2562B9,
//              red #FF7B6B #E54C4C #A9323B, grey #D5D9DF #A2A9B4 #6D7581,
//              parchment #F8E9C7 #EAD3A1 #CAA56B, slate #3E4761 #2D344A #1F2437
#pragma once

#include "Color.h"

namespace palette {

inline const Color ink = Color::hex(0x2A2238);
inline const Color cream = Color::hex(0xFFFCF2);

inline const Color grassLight = Color::hex(0xA8DC6C);
inline const Color grass = Color::hex(0x82C855);
inline const Color grassDark = Color::hex(0x5EAA46);
inline const Color grassDeep = Color::hex(0x3F8A3E);

inline const Color dirtLight = Color::hex(0xF2D59E);
inline const Color dirt = Color::hex(0xDFB57A);
inline const Color dirtDark = Color::hex(0xC0915A);
inline const Color dirtDeep = Color::hex(0x956B40);

inline const Color stoneLight = Color::hex(0xEEE9E0);
inline const Color stone = Color::hex(0xC9C1B5);
inline const Color stoneDark = Color::hex(0x9C948A);
inline const Color stoneDeep = Color::hex(0x6E6762);

inline const Color woodLight = Color::hex(0xCF915A);
inline const Color wood = Color::hex(0xA0683E);
inline const Color woodDark = Color::hex(0x6F452B);

inline const Color waterLight = Color::hex(0xAEEEFB);
inline const Color water = Color::hex(0x5EC8EC);
inline const Color waterDeep = Color::hex(0x3090CC);

inline const Color fireLight = Color::hex(0xFFF3AE);
inline const Color fireYellow = Color::hex(0xFFC93E);
inline const Color fireOrange = Color::hex(0xFF8B2C);
inline const Color fireRed = Color::hex(0xE8492F);
inline const Color fireDeep = Color::hex(0xA82C2C);

inline const Color electricLight = Color::hex(0xFFF8C2);
inline const Color electric = Color::hex(0xFFE24E);
inline const Color electricDark = Color::hex(0xF2B71C);
inline const Color copper = Color::hex(0xD98A4E);

inline const Color toxicLight = Color::hex(0xDBF87C);
inline const Color toxic = Color::hex(0x9ADF40);
inline const Color toxicDark = Color::hex(0x55B937);
inline const Color toxicDeep = Color::hex(0x2F7E33);

inline const Color frostLight = Color::hex(0xE6F9FF);
inline const Color frost = Color::hex(0x9DE4FF);
inline const Color frostDark = Color::hex(0x50B4F0);
inline const Color frostDeep = Color::hex(0x2C75C8);

inline const Color technoLight = Color::hex(0xBBF6EE);
inline const Color techno = Color::hex(0x40D7C1);
inline const Color technoDark = Color::hex(0x1F9F95);
inline const Color technoDeep = Color::hex(0x176C6B);

inline const Color steelLight = Color::hex(0xDDE4EB);
inline const Color steel = Color::hex(0xAAB7C4);
inline const Color steelDark = Color::hex(0x77869B);
inline const Color steelDeep = Color::hex(0x4F5B6F);

inline const Color runnerLight = Color::hex(0xF26B6B);
inline const Color runner = Color::hex(0xD63D4F);
inline const Color runnerDark = Color::hex(0x8F2237);
inline const Color gruntLight = Color::hex(0xB68CF2);
inline const Color grunt = Color::hex(0x7B53D8);
inline const Color gruntDark = Color::hex(0x4B3096);
inline const Color tankLight = Color::hex(0x8997A9);
inline const Color tank = Color::hex(0x5E6B81);
inline const Color tankDark = Color::hex(0x3B4559);

inline const Color goldLight = Color::hex(0xFFE37B);
inline const Color gold = Color::hex(0xFFC31F);
inline const Color goldDark = Color::hex(0xD9941B);

inline const Color portalLight = Color::hex(0xF59BFF);
inline const Color portal = Color::hex(0xC248E0);
inline const Color portalDark = Color::hex(0x6A1F8F);

inline const Color uiGreenLight = Color::hex(0x7DD752);
inline const Color uiGreen = Color::hex(0x4DB03B);
inline const Color uiGreenDark = Color::hex(0x2F7E33);
inline const Color uiBlueLight = Color::hex(0x71C4FF);
inline const Color uiBlue = Color::hex(0x3B8FE9);
inline const Color uiBlueDark = Color::hex(0x2562B9);
inline const Color uiRedLight = Color::hex(0xFF7B6B);
inline const Color uiRed = Color::hex(0xE54C4C);
inline const Color uiRedDark = Color::hex(0xA9323B);
inline const Color uiGreyLight = Color::hex(0xD5D9DF);
inline const Color uiGrey = Color::hex(0xA2A9B4);
inline const Color uiGreyDark = Color::hex(0x6D7581);

inline const Color parchmentLight = Color::hex(0xF8E9C7);
inline const Color parchment = Color::hex(0xEAD3A1);
inline const Color parchmentDark = Color::hex(0xCAA56B);
inline const Color slateLight = Color::hex(0x3E4761);
inline const Color slate = Color::hex(0x2D344A);
inline const Color slateDark = Color::hex(0x1F2437);

}  // namespace palette
