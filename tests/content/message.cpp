// SPDX-FileCopyrightText: 2026 the HOARLIGHT developers
// SPDX-License-Identifier: MIT
// The form of the scroll message: its texts and the fillers that pace them, its character
// set, and where its hearts, its "$" and its parts sit.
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

// The message as fillers, runs of two or more spaces and hearts, and the texts between them.
struct Form {
    std::vector<std::string> fillers, texts;
};

Form formOf(const std::string& text)
{
    Form form;
    std::string pending;
    for (size_t at = 0; at < text.size();) {
        const size_t run = std::min(text.find_first_not_of(" \3", at), text.size()) - at;
        if (run < 2) {
            pending += text[at++];
            continue;
        }
        if (!pending.empty())
            form.texts.push_back(pending);
        pending.clear();
        form.fillers.push_back(text.substr(at, run));
        at += run;
    }
    if (!pending.empty())
        form.texts.push_back(pending);
    return form;
}

const Form form = formOf(message);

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

// The fillers are part of the pacing and keep their lengths whatever the texts say: a
// lead-in, the gaps after the English and the Turkish greeting, the hearts that announce the
// credits, the gap before the closing remark, and the run that ends the pass.
TEST(ScrollMessage, FourTextsBetweenFillersOfFixedLengths)
{
    const std::string spaces(15, ' ');
    const std::vector<std::string> fillers = {std::string(30, ' '), std::string(16, ' '),
                                              spaces + std::string(6, '\3') + " ", spaces, std::string(26, ' ')};
    // No two fillers stand side by side: five of them and four texts alternate, a filler first.
    EXPECT_EQ(form.fillers, fillers);
    EXPECT_EQ(form.texts.size(), 4u);
}

TEST(ScrollMessage, UsesOnlyPrintableAsciiUpToZAndTheHeart)
{
    for (int i = 0; i < 915; ++i) {
        const unsigned char c = static_cast<unsigned char>(message[i]);
        EXPECT_TRUE(c == 3 || (c >= 0x20 && c <= 0x7A)) << "byte " << int(c) << " at " << i;
    }
}

// The hearts are the six bytes of their filler and nowhere else, "$" (s with cedilla)
// appears only in the Turkish texts (the greeting and the closing remark), and every
// character but the space shows ink in the part of its font1 glyph that the scroller draws
// (rows 2..14, bits 7..1).
TEST(ScrollMessage, HeartsDollarsAndInkSitWhereTheFormSays)
{
    ASSERT_EQ(form.texts.size(), 4u);
    EXPECT_EQ(count(message, '\3'), 6);
    EXPECT_EQ(count(message, '$'), count(form.texts[1], '$') + count(form.texts[3], '$'));
    for (int i = 0; i < 915; ++i) {
        const unsigned char c = static_cast<unsigned char>(message[i]);
        if (c != ' ')
            EXPECT_TRUE(inkIn(font1, c, 2, 14, 0xFE)) << "character " << int(c) << " at " << i << " draws nothing";
    }
}

TEST(ScrollMessage, GreetingsAndClosingRemark)
{
    ASSERT_EQ(form.texts.size(), 4u);
    const std::string &english = form.texts[0], &turkish = form.texts[1], &closing = form.texts[3];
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
    ASSERT_EQ(form.texts.size(), 4u);
    const std::string& credits = form.texts[2];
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
