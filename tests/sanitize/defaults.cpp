// Linked into every program of a sanitizer build, so that the tests, and a
// program run by hand, behave the same without any environment.
#ifndef H2QMC_LSAN_SUPPRESSIONS
#error "H2QMC_LSAN_SUPPRESSIONS names the leak suppression file"
#endif

extern "C" {

// An abort stays an abort: the console tests expect SIGABRT from a refused answer.
__attribute__((visibility("default"), used)) const char* __asan_default_options() {
  return "handle_abort=0:detect_leaks=1:detect_stack_use_after_return=1:"
         "check_initialization_order=1:strict_init_order=1:strict_string_checks=1";
}

// The suppression table would go to standard error, which the tests compare.
__attribute__((visibility("default"), used)) const char* __lsan_default_options() {
  return "suppressions=" H2QMC_LSAN_SUPPRESSIONS ":print_suppressions=0";
}

__attribute__((visibility("default"), used)) const char* __ubsan_default_options() {
  return "print_stacktrace=1:halt_on_error=1";
}
}
