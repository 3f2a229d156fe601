// SPDX-FileCopyrightText: 2026 the HOARLIGHT developers
// SPDX-License-Identifier: MIT
/* rand() and srand() (and random(), srandom()) with the sequence of glibc, for builds whose C library has another
 * one: the snowfall follows rand(), so the picture is the same only with the same
 * sequence. glibc's rand() is its random(): an additive feedback generator of 31 words
 * with a separation of 3, seeded by a Lehmer generator and run 310 steps before its
 * first result; without srand() the seed is 1. */
#include "glibc_rand.h"

#define DEGREE 31
#define SEPARATION 3

static int state[DEGREE];
static int front, rear;
static int seeded;

static int step(void)
{
    unsigned int sum = (unsigned int)state[front] + (unsigned int)state[rear];
    state[front] = (int)sum;
    front = (front + 1) % DEGREE;
    rear = (rear + 1) % DEGREE;
    return (int)(sum >> 1);
}

void glibc_srand(unsigned int seed)
{
    int word, i;
    if (seed == 0)
        seed = 1;
    word = (int)seed;
    state[0] = word;
    for (i = 1; i < DEGREE; ++i) {
        /* 16807 * word mod (2^31 - 1) without overflow (Schrage's method) */
        const int high = word / 127773, low = word % 127773;
        word = 16807 * low - 2836 * high;
        if (word < 0)
            word += 2147483647;
        state[i] = word;
    }
    front = SEPARATION;
    rear = 0;
    for (i = 0; i < 10 * DEGREE; ++i)
        step();
    seeded = 1;
}

int glibc_rand(void)
{
    if (!seeded)
        glibc_srand(1);
    return step();
}

#ifndef GLIBC_RAND_PREFIXED_ONLY
int rand(void) { return glibc_rand(); }
void srand(unsigned int seed) { glibc_srand(seed); }
long random(void) { return glibc_rand(); }
void srandom(unsigned int seed) { glibc_srand(seed); }
#endif
