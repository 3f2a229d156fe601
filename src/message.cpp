// SPDX-FileCopyrightText: 2026 the HOARLIGHT developers
// SPDX-License-Identifier: MIT
// The scroll message: greetings in English and Turkish, the credits and the greetings list.
#include "message.h"

// font1 has no Turkish letters: s-cedilla is written "$", whose glyph loses its top stroke in
// the scroller and reads as an S with a tail; c-cedilla, g-breve, dotless i, o- and u-umlaut
// fall back to their plain letters. Byte 3 is the heart glyph. The runs of spaces between
// the sections are part of the pacing; keep their lengths when rewording.
const char scrollText[916] =
    "                              "
    "A warm hello and a happy Xmas to all of you. Fresh snow. A hot cup of tea. A little "
    "intro, made in the frosty winter of 2026. Here's the rest, in Turkish.."
    "                "
    "Herkese merhaba. Ekranlariniza bu kucuk ki$ introsunu getirdik. Umariz sicacik bir "
    "cayla izlerken keyif alirsiniz :) Introyu yaparken biz de cok eglendik. Yeni yilda "
    "hepinize saglik, huzur, sevgi ve bol $ans diliyoruz. Tum dostlarimiza kucak dolusu "
    "sevgiler. Goru$mek uzere. Ho$ca kalin."
    "               "
    "\003\003\003\003\003\003"
    " code and graphics by kozalak/sleetwise, music by wobblin/sleetwise. "
    "big hugs and greets to "
    "nebulo,kirpi,grimbo,toxel,zumzum,pofuduk,velvix,mango,kuzey76,tinbat,yoyomax,fistik,"
    "lumbo,pixelsu,kestane,tavsan,wuzzel,ziggam,bulut,hopla,kedicik,snorkel,tarcin,vexo,"
    "gumbul,brokoli,lodos,zirzop,biber,dwarfwax,yumak,fizgog."
    "               "
    "I$te yazimizin sonu geldi. Hadi ba$tan okuyalim :P"
    "                          ";
