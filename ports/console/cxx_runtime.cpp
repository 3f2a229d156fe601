// SPDX-FileCopyrightText: 2026 the HOARLIGHT developers
// SPDX-License-Identifier: MIT
// The little of the C++ runtime that the console's programs need, for a C library whose
// start code calls main directly and a build without the C++ library (no exceptions, no
// RTTI): constructors of static objects before main (linked with --wrap=main), their
// destructors at exit, and the allocation operators.
#include <stdlib.h>

typedef void (*Function)(void);

extern "C" {
extern Function __preinit_array_start[] __attribute__((weak));
extern Function __preinit_array_end[] __attribute__((weak));
extern Function __init_array_start[] __attribute__((weak));
extern Function __init_array_end[] __attribute__((weak));
extern Function __fini_array_start[] __attribute__((weak));
extern Function __fini_array_end[] __attribute__((weak));

int __real_main(int argc, char** argv, char** envp);

static void runFiniArray(void)
{
    for (Function* f = __fini_array_end; f != __fini_array_start;)
        (*--f)();
}

int __wrap_main(int argc, char** argv, char** envp)
{
    for (Function* f = __preinit_array_start; f != __preinit_array_end; ++f)
        (*f)();
    for (Function* f = __init_array_start; f != __init_array_end; ++f)
        (*f)();
    atexit(runFiniArray);
    return __real_main(argc, argv, envp);
}

void __cxa_pure_virtual(void)
{
    abort();
}
}

// Without exceptions a failed allocation cannot throw: it ends the program.
static void* allocate(size_t size)
{
    void* memory = malloc(size ? size : 1);
    if (!memory)
        abort();
    return memory;
}

void* operator new(size_t size) { return allocate(size); }
void* operator new[](size_t size) { return allocate(size); }
void operator delete(void* memory) throw() { free(memory); }
void operator delete[](void* memory) throw() { free(memory); }
void operator delete(void* memory, size_t) throw() { free(memory); }
void operator delete[](void* memory, size_t) throw() { free(memory); }
