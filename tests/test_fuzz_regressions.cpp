// Inputs that the fuzz harnesses (tests/fuzz) once crashed on, replayed through the intro's
// own loading path: each must now be refused, with the reason given here.
#include <gtest/gtest.h>

#include <filesystem>
#include <map>
#include <string>

#include "assets.h"

namespace {

namespace fs = std::filesystem;

const fs::path regressions = fs::path(DEMO_SOURCE_DIR) / "tests/fuzz/regressions";

// Every committed file needs its line here, so none goes unreplayed.
const std::map<std::string, std::string> bitmapRefusals = {
    // A core header giving 2056 bits per pixel: SDL's loader made an 8-bit surface without
    // a palette of it, and the logo blit read that palette through a null pointer.
    {"core-header-2056-bits.bmp", "its header gives 2056 bits per pixel"},
};

TEST(FuzzRegressions, BitmapsAreRefusedWithTheirReason)
{
    for (const auto& entry : fs::directory_iterator(regressions / "bitmaps")) {
        const std::string name = entry.path().filename().string();
        const auto expected = bitmapRefusals.find(name);
        ASSERT_NE(expected, bitmapRefusals.end()) << name << " has no expected refusal in this test";
        SDL_Surface* bitmap = loadBitmap(entry.path().c_str());
        EXPECT_EQ(bitmap, nullptr) << name;
        SDL_FreeSurface(bitmap);
        EXPECT_EQ(std::string(SDL_GetError()).rfind(expected->second, 0), 0u) << name << ": " << SDL_GetError();
    }
}

}  // namespace
