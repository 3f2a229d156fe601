// Which program these tests are compiled against: the handheld packs fixed 5-6-5 colours
// whatever the screen's format, runs libmikmod and hands over to the console's menu.
#pragma once

#ifdef DEMO_HANDHELD
constexpr bool handheldBuild = true;
#else
constexpr bool handheldBuild = false;
#endif
