// SPDX-FileCopyrightText: 2026 the HOARLIGHT developers
// SPDX-License-Identifier: MIT
// The built-in scroll message.
#ifndef DEMO_MESSAGE_H
#define DEMO_MESSAGE_H

// 915 characters (printable ASCII up to 'z', and byte 3 for a heart) and a NUL.
extern const char scrollText[916];

#endif
