// The sanitizer build's settings for the test programs; the programs they start get the
// same through the environment (support/program.cpp). Settings given in the environment
// win over these.
#ifdef DEMO_LSAN_OPTIONS
extern "C" const char* __asan_default_options() { return DEMO_ASAN_OPTIONS; }
extern "C" const char* __lsan_default_options() { return DEMO_LSAN_OPTIONS; }
extern "C" const char* __ubsan_default_options() { return DEMO_UBSAN_OPTIONS; }
#endif
