// fontconfig leaks a few hundred bytes while it parses the system configuration in FcInit (a plain
// FcInit(); program shows the same); pango calls it once per process. Silenced for this program so
// that sanitizer runs report our leaks only. Full stacks are needed to match the function by name.
extern "C" const char* __asan_default_options() { return "fast_unwind_on_malloc=0"; }
extern "C" const char* __lsan_default_suppressions() { return "leak:FcInitLoadConfigAndFonts\n"; }
