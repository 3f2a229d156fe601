// The scroll message.
#include "message.h"

// Interim text until the message is written.
const char scrollText[916] =
    "                                                                                                    "
    "                                                                                                    "
    "                                                                                                    "
    "                                                                                                    "
    "                                                                                                    "
    "                                                                                                    "
    "                                                                                                    "
    "                                                                                                    "
    "                                                                                                    "
    "          HELLO";
