// SPDX-FileCopyrightText: 2026 the HOARLIGHT developers
// SPDX-License-Identifier: MIT
// Stands in for the console's menu program: records how it was started into the file
// named by DEMO_MENU_RECORD, one line each for the folder, the argument count and every
// argument.
#include <unistd.h>

#include <climits>
#include <cstdio>
#include <cstdlib>

int main(int argc, char* argv[])
{
    const char* record = getenv("DEMO_MENU_RECORD");
    FILE* out = record ? fopen(record, "w") : nullptr;
    if (!out)
        return 2;
    char folder[PATH_MAX] = "";
    if (!getcwd(folder, sizeof folder))
        folder[0] = '\0';
    fprintf(out, "cwd=%s\nargc=%d\n", folder, argc);
    for (int i = 0; i < argc; ++i)
        fprintf(out, "argv[%d]=%s\n", i, argv[i]);
    fclose(out);
    return 0;
}
