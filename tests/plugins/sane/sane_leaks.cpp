// SANE leaves some of its own allocations behind at sane_exit, and the test
// backend loses its picture buffer when it cancels its reader thread at the
// end of a frame. Those are SANE's, not ours: the sanitizer build leaves
// them out of the leak check. The fixture keeps the backend mapped so its
// allocations can be told by their module.
extern "C" const char* __lsan_default_suppressions() {
    return "leak:libsane.so\n"
           "leak:libsane-test.so\n";
}
