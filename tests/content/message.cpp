// SPDX-FileCopyrightText: 2026 the HOARLIGHT developers
// SPDX-License-Identifier: MIT
// The form of the scroll message: section boundaries, character set, and where its hearts,
// its "$" and its parts sit.
#include <gtest/gtest.h>

#include <algorithm>
#include <cctype>
#include <cstring>
#include <string>
#include <vector>

#include "fonts.h"
#include "message.h"
#include "support/glyphs.h"

namespace {

const std::string message(scrollText, 915);

std::string section(int from, int to)
{
    return message.substr(from, to - from + 1);
}

int count(const std::string& text, char c)
{
    return static_cast<int>(std::count(text.begin(), text.end(), c));
}

bool hasUpper(const std::string& text)
{
    return std::any_of(text.begin(), text.end(), [](char c) { return std::isupper(static_cast<unsigned char>(c)); });
}

bool hasLower(const std::string& text)
{
    return std::any_of(text.begin(), text.end(), [](char c) { return std::islower(static_cast<unsigned char>(c)); });
}

TEST(ScrollMessage, Is915CharactersAndItsNul)
{
    EXPECT_EQ(sizeof scrollText, 916u);
    EXPECT_EQ(std::strlen(scrollText), 915u);
    EXPECT_EQ(scrollText[915], '\0');
}

// Every run of spaces and hearts starts and ends exactly where the text sections meet it.
TEST(ScrollMessage, SectionsSitAtTheirPositions)
{
    struct Filler { int from, to; char c; };
    const Filler fillers[] = {{0, 29, ' '},    {185, 200, ' '}, {488, 502, ' '}, {503, 508, '\3'},
                              {509, 509, ' '}, {824, 838, ' '}, {889, 914, ' '}};
    for (const Filler& f : fillers)
        EXPECT_EQ(section(f.from, f.to), std::string(f.to - f.from + 1, f.c)) << f.from << ".." << f.to;

    struct Text { int from, to; };
    const Text texts[] = {{30, 184}, {201, 487}, {510, 823}, {839, 888}};
    for (const Text& t : texts) {
        EXPECT_NE(message[t.from], ' ') << "section at " << t.from << " starts late";
        EXPECT_NE(message[t.to], ' ') << "section at " << t.from << " ends early";
    }
}

TEST(ScrollMessage, UsesOnlyPrintableAsciiUpToZAndTheHeart)
{
    for (int i = 0; i < 915; ++i) {
        const unsigned char c = static_cast<unsigned char>(message[i]);
        EXPECT_TRUE(c == 3 || (c >= 0x20 && c <= 0x7A)) << "byte " << int(c) << " at " << i;
    }
}

// The hearts are the six bytes before the credits and nowhere else, "$" (s with cedilla)
// appears only where the text is Turkish, and every character but the space shows ink in
// the part of its font1 glyph that the scroller draws (rows 2..14, bits 7..1).
TEST(ScrollMessage, HeartsDollarsAndInkSitWhereTheFormSays)
{
    for (int i = 0; i < 915; ++i) {
        EXPECT_EQ(message[i] == '\3', i >= 503 && i <= 508) << "byte " << i;
        if (message[i] == '$')
            EXPECT_TRUE((i >= 201 && i <= 487) || (i >= 839 && i <= 888)) << "\"$\" at " << i << " is not in Turkish text";
        const unsigned char c = static_cast<unsigned char>(message[i]);
        if (c != ' ')
            EXPECT_TRUE(inkIn(font1, c, 2, 14, 0xFE)) << "character " << int(c) << " at " << i << " draws nothing";
    }
}

TEST(ScrollMessage, GreetingsAndClosingRemark)
{
    const std::string english = section(30, 184), turkish = section(201, 487), closing = section(839, 888);
    EXPECT_EQ(english.substr(english.size() - 2), "..");
    EXPECT_NE(english[english.size() - 3], '.') << "two full stops, not more";
    EXPECT_EQ(count(english, '$'), 0);
    EXPECT_EQ(count(turkish, '$'), 4);
    EXPECT_EQ(count(closing, '$'), 2);
    for (const std::string* part : {&english, &turkish, &closing})
        EXPECT_TRUE(hasUpper(*part) && hasLower(*part)) << *part;
    // One emoticon in the Turkish greeting, and one ending the closing remark.
    EXPECT_EQ(count(turkish, ':'), 1);
    EXPECT_NE(turkish.find(":)"), std::string::npos);
    EXPECT_EQ(closing.substr(closing.size() - 3, 2), " :");
}

TEST(ScrollMessage, CreditsAndGreetingsList)
{
    const std::string credits = section(510, 823);
    EXPECT_FALSE(hasUpper(credits));

    // The two credits, handle/group each, end at the first full stop.
    const std::string::size_type creditsEnd = credits.find('.');
    ASSERT_NE(creditsEnd, std::string::npos);
    EXPECT_EQ(count(credits.substr(0, creditsEnd), '/'), 2);
    EXPECT_EQ(count(credits.substr(0, creditsEnd), ','), 1);

    // Then a greeting phrase and the handles, joined by commas only.
    std::string list = credits.substr(credits.rfind(' ') + 1);
    ASSERT_EQ(list.back(), '.');
    list.pop_back();
    std::vector<std::string> handles;
    for (std::string::size_type from = 0;;) {
        const std::string::size_type comma = list.find(',', from);
        handles.push_back(list.substr(from, comma - from));
        if (comma == std::string::npos)
            break;
        from = comma + 1;
    }
    EXPECT_EQ(handles.size(), 32u);
    for (const std::string& handle : handles) {
        EXPECT_FALSE(handle.empty());
        EXPECT_TRUE(std::all_of(handle.begin(), handle.end(),
                                [](char c) { return std::islower(static_cast<unsigned char>(c)) || std::isdigit(static_cast<unsigned char>(c)); }))
            << handle;
    }
}

}  // namespace
