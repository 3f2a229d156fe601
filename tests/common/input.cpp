// SPDX-FileCopyrightText: 2026 the HOARLIGHT developers
// SPDX-License-Identifier: MIT
// The input step: which waiting events end the run, and what stays queued.
#include <gtest/gtest.h>

#include <cstdlib>
#include <cstring>
#include <vector>

#include "runtime.h"

namespace {

class Input : public ::testing::Test {
protected:
    void SetUp() override
    {
        setenv("SDL_VIDEODRIVER", "dummy", 0);
        ASSERT_EQ(SDL_Init(SDL_INIT_VIDEO), 0) << SDL_GetError();
    }
    void TearDown() override { SDL_Quit(); }
};

struct Queued {
    Uint8 type;
    int value;  // key symbol or button number
};

void push(const Queued& q)
{
    SDL_Event event;
    std::memset(&event, 0, sizeof event);
    event.type = q.type;
    if (q.type == SDL_KEYDOWN || q.type == SDL_KEYUP)
        event.key.keysym.sym = static_cast<SDLKey>(q.value);
    if (q.type == SDL_JOYBUTTONDOWN || q.type == SDL_JOYBUTTONUP)
        event.jbutton.button = static_cast<Uint8>(q.value);
    ASSERT_EQ(SDL_PushEvent(&event), 0);
}

int waiting()
{
    SDL_Event events[64];
    return SDL_PeepEvents(events, 64, SDL_PEEKEVENT, SDL_ALLEVENTS);
}

TEST_F(Input, QuitControlsAndEverythingElse)
{
    struct Case {
        std::vector<Queued> events;
        bool quits;
        int leftWaiting;
    };
    const Case cases[] = {
        {{}, false, 0},
        {{{SDL_KEYDOWN, SDLK_ESCAPE}}, true, 0},
        {{{SDL_JOYBUTTONDOWN, 8}}, true, 0},
        {{{SDL_JOYBUTTONDOWN, 14}}, true, 0},
        {{{SDL_KEYUP, SDLK_ESCAPE}}, false, 0},
        {{{SDL_KEYDOWN, SDLK_q}}, false, 0},
        {{{SDL_KEYDOWN, SDLK_RETURN}}, false, 0},
        {{{SDL_JOYBUTTONUP, 8}}, false, 0},
        {{{SDL_JOYBUTTONUP, 14}}, false, 0},
        {{{SDL_JOYBUTTONDOWN, 0}}, false, 0},
        {{{SDL_JOYBUTTONDOWN, 7}}, false, 0},
        {{{SDL_JOYBUTTONDOWN, 9}}, false, 0},
        {{{SDL_JOYBUTTONDOWN, 13}}, false, 0},
        {{{SDL_JOYBUTTONDOWN, 15}}, false, 0},
        {{{SDL_QUIT, 0}}, false, 0},
        {{{SDL_MOUSEMOTION, 0}, {SDL_JOYAXISMOTION, 0}, {SDL_MOUSEBUTTONDOWN, 0}}, false, 0},
        // All waiting events are taken in one go, up to the first quit; the rest stay.
        {{{SDL_QUIT, 0}, {SDL_KEYDOWN, SDLK_a}, {SDL_JOYBUTTONDOWN, 14}, {SDL_KEYDOWN, SDLK_ESCAPE}, {SDL_KEYUP, SDLK_a}},
         true, 2},
        {{{SDL_KEYDOWN, SDLK_ESCAPE}, {SDL_KEYDOWN, SDLK_ESCAPE}}, true, 1},
    };
    for (size_t i = 0; i < sizeof cases / sizeof cases[0]; ++i) {
        for (const Queued& q : cases[i].events)
            push(q);
        EXPECT_EQ(quitRequested(), cases[i].quits) << "case " << i;
        EXPECT_EQ(waiting(), cases[i].leftWaiting) << "case " << i;
        SDL_Event drain;
        while (SDL_PollEvent(&drain)) {
        }
    }
}

// Pushes mouse motions until SDL refuses one; returns how many it took.
int fillQueue()
{
    int taken = 0;
    SDL_Event event;
    std::memset(&event, 0, sizeof event);
    event.type = SDL_MOUSEMOTION;
    while (SDL_PushEvent(&event) == 0)
        ++taken;
    return taken;
}

// SDL 1.2 keeps at most 127 events waiting. A full queue is taken whole in one input step,
// burst after burst; a quit control as the last of a full queue is acted on, and one in
// the middle leaves the rest waiting.
TEST_F(Input, FullQueuesAreTakenWholeAndTheQuitInThemActedOn)
{
    EXPECT_EQ(fillQueue(), 127);
    EXPECT_FALSE(quitRequested());
    EXPECT_EQ(waiting(), 0);

    long events = 0;
    for (int burst = 0; burst < 100; ++burst) {
        events += fillQueue();
        ASSERT_FALSE(quitRequested()) << "burst " << burst;
        ASSERT_EQ(waiting(), 0) << "burst " << burst;
    }
    EXPECT_EQ(events, 12700);

    for (int i = 0; i < 126; ++i)
        push({SDL_MOUSEMOTION, 0});
    push({SDL_KEYDOWN, SDLK_ESCAPE});
    EXPECT_EQ(fillQueue(), 0);
    EXPECT_TRUE(quitRequested());
    EXPECT_EQ(waiting(), 0);

    for (int i = 0; i < 60; ++i)
        push({SDL_MOUSEMOTION, 0});
    push({SDL_JOYBUTTONDOWN, 14});
    EXPECT_EQ(fillQueue(), 66);
    EXPECT_TRUE(quitRequested());
    SDL_Event drain;
    int left = 0;
    while (SDL_PollEvent(&drain))
        ++left;
    EXPECT_EQ(left, 66);
}

}  // namespace
