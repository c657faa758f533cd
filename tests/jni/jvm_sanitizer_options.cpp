// Sanitizer settings every program that starts a JVM needs; settings given in the environment
// still win.

// The JVM uses SIGSEGV on purpose (null checks, safepoints), so AddressSanitizer must leave that
// signal to it, and what the JVM allocates for the life of the process is not ours to report.
extern "C" const char* __asan_default_options() { return "handle_segv=0:allow_user_segv_handler=1"; }
extern "C" const char* __lsan_default_suppressions() {
    return "leak:libjvm.so\nleak:libjava.so\nleak:libzip.so\nleak:libjimage.so\n";
}

// The JVM is not built for ThreadSanitizer, which therefore sees its locking only in part; the
// file says what that silences and what it leaves.
extern "C" const char* __tsan_default_options() { return "suppressions=" BRIMBEL_TSAN_SUPPRESSIONS; }
