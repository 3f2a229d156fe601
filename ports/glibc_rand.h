// SPDX-FileCopyrightText: 2026 the HOARLIGHT developers
// SPDX-License-Identifier: MIT
/* glibc's rand() sequence for C libraries with another one (glibc_rand.c). */
#ifndef GLIBC_RAND_H
#define GLIBC_RAND_H

#ifdef __cplusplus
extern "C" {
#endif

void glibc_srand(unsigned int seed);
int glibc_rand(void);

#ifdef __cplusplus
}
#endif

#endif
