// Sanitizer defaults of the plot tests (used only in the sanitizer build):
// Qt's offscreen platform keeps its screen objects until exit, which is no
// fault of ours; full stacks let the suppression tell that leak apart.

extern "C" const char* __asan_default_options() { return "fast_unwind_on_malloc=0"; }

extern "C" const char* __lsan_default_suppressions() { return "leak:libqoffscreen.so\n"; }
