// SPDX-FileCopyrightText: 2026 the HOARLIGHT developers
// SPDX-License-Identifier: MIT
// make_fonts: how a font picture becomes glyph bytes, and how a malformed picture is refused.
#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <functional>
#include <sstream>
#include <string>
#include <sys/wait.h>
#include <unistd.h>
#include <vector>

namespace {

// Every bit position and both first characters ('#' and '.') turn up among these bytes.
unsigned char patternByte(int c, int r)
{
    // The cast keeps the sum modulo 256: glyph 255, row 15 gives 1785 + 195 = 1980, stored as 188.
    // As 7 is odd, a given row differs in all 256 glyphs, so a swapped or shifted glyph shows up
    // in the comparison.
    return static_cast<unsigned char>(c * 7 + r * 13);
}

// Line 1 is a comment; glyph c is a blank line, its header on line 18c + 3 and its row r on
// line 18c + 4 + r.
std::vector<std::string> validPicture()
{
    std::vector<std::string> lines = {"# a test picture"};
    for (int c = 0; c < 256; ++c) {
        lines.push_back("");
        // Odd glyphs carry text after the number, so a good picture exercises both forms of
        // header.
        lines.push_back("glyph " + std::to_string(c) + (c % 2 ? " some description" : ""));
        for (int r = 0; r < 16; ++r) {
            std::string row;
            for (int bit = 7; bit >= 0; --bit)
                row += (patternByte(c, r) >> bit) & 1 ? '#' : '.';
            lines.push_back(row);
        }
    }
    return lines;
}

// Line numbers count from 1, as in the tool's messages, so indexing the vector takes one off:
// rowLine(3, 2) is 60, held in lines[59].
int rowLine(int c, int r) { return 18 * c + 4 + r; }
int headerLine(int c) { return 18 * c + 3; }

class MakeFonts : public ::testing::Test {
protected:
    // The process id keeps test processes running at the same time off each other's files. This
    // member must stay declared first, because the three paths are initialised from it.
    const std::string base = ::testing::TempDir() + "make_fonts_" + std::to_string(getpid());
    const std::string picture = base + "_picture.txt", output = base + "_glyphs.inc", errors = base + "_errors.txt";

    void TearDown() override
    {
        std::remove(picture.c_str());
        std::remove(output.c_str());
        std::remove(errors.c_str());
    }

    // Exit status of make_fonts on these lines; its error output goes to `errors`.
    int run(const std::vector<std::string>& lines)
    {
        std::ofstream out(picture);
        for (const std::string& line : lines)
            out << line << "\n";
        // Closing flushes the picture to disk before the tool opens it.
        out.close();
        const std::string command = std::string("\"") + DEMO_TOOLS_DIR + "/make_fonts\" \"" + picture + "\" \"" +
                                    output + "\" 2> \"" + errors + "\"";
        const int status = std::system(command.c_str());
        // An abnormal end gives -1, which matches neither the 0 nor the 1 that the tests expect.
        return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    }

    // A file that cannot be opened reads as an empty string.
    static std::string read(const std::string& path)
    {
        std::ifstream in(path);
        std::ostringstream text;
        text << in.rdbuf();
        return text.str();
    }
};

TEST_F(MakeFonts, WritesEachRowAsOneByteWithTheLeftmostCharacterAsBit7)
{
    ASSERT_EQ(run(validPicture()), 0) << read(errors);
    std::istringstream made(read(output));
    std::string line;
    ASSERT_TRUE(std::getline(made, line));
    EXPECT_EQ(line.rfind("//", 0), 0u) << "first line is a comment: " << line;
    int glyphs = 0;
    while (std::getline(made, line)) {
        unsigned rows[16];
        // A line of any other form converts fewer than 16 fields and ends the test, so after the
        // first line each one must be a glyph, in order from 0.
        const int fields = std::sscanf(line.c_str(),
                                     " {0x%x, 0x%x, 0x%x, 0x%x, 0x%x, 0x%x, 0x%x, 0x%x, 0x%x, 0x%x, 0x%x, 0x%x, "
                                     "0x%x, 0x%x, 0x%x, 0x%x},",
                                     &rows[0], &rows[1], &rows[2], &rows[3], &rows[4], &rows[5], &rows[6], &rows[7],
                                     &rows[8], &rows[9], &rows[10], &rows[11], &rows[12], &rows[13], &rows[14],
                                     &rows[15]);
        ASSERT_EQ(fields, 16) << line;
        for (int r = 0; r < 16; ++r)
            EXPECT_EQ(rows[r], patternByte(glyphs, r)) << "glyph " << glyphs << " row " << r;
        ++glyphs;
    }
    EXPECT_EQ(glyphs, 256);
}

TEST_F(MakeFonts, RefusesAMalformedPictureNamingTheFileAndLine)
{
    using Lines = std::vector<std::string>;
    struct Case {
        const char* fault;
        std::function<void(Lines&)> spoil;
        int line;
    };
    const Case cases[] = {
        {"short row", [](Lines& l) { l[rowLine(3, 2) - 1] = "#######"; }, rowLine(3, 2)},
        {"long row", [](Lines& l) { l[rowLine(3, 2) - 1] = "........#"; }, rowLine(3, 2)},
        {"bad character", [](Lines& l) { l[rowLine(200, 15) - 1] = "##x....."; }, rowLine(200, 15)},
        {"glyph one row short", [](Lines& l) { l.erase(l.begin() + rowLine(10, 15) - 1); }, rowLine(10, 15)},
        {"glyph left out", [](Lines& l) { l.erase(l.begin() + headerLine(100) - 2, l.begin() + headerLine(101) - 2); },
         headerLine(100)},
        {"glyphs out of order", [](Lines& l) { l[headerLine(5) - 1] = "glyph 6"; }, headerLine(5)},
        {"header not a glyph header", [](Lines& l) { l[headerLine(7) - 1] = "glyph seven"; }, headerLine(7)},
        {"last glyph missing", [](Lines& l) { l.resize(headerLine(255) - 2); }, headerLine(255) - 2},
        {"file ends inside a glyph", [](Lines& l) { l.resize(rowLine(255, 9)); }, rowLine(255, 9)},
        {"glyph after 255", [](Lines& l) { l.push_back("glyph 256"); }, rowLine(255, 15) + 1},
    };
    for (const Case& c : cases) {
        Lines lines = validPicture();
        c.spoil(lines);
        // A table left by an earlier run would defeat the check below that a refused picture
        // writes none.
        std::remove(output.c_str());
        EXPECT_EQ(run(lines), 1) << c.fault;
        const std::string message = read(errors);
        EXPECT_NE(message.find(picture + ":" + std::to_string(c.line) + ": "), std::string::npos)
            << c.fault << ": " << message;
        EXPECT_FALSE(std::ifstream(output).good()) << c.fault << ": no table is written";
    }
}

}  // namespace
