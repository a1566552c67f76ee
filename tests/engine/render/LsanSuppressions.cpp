// Leak-checker suppressions of the sanitizer build, compiled into the test binary (LeakSanitizer asks
// for them through this hook at exit), so they apply however the tests are run.
//
// fontconfig loses a few hundred bytes while parsing its configuration files (inside libfontconfig,
// reached from FcInit, once a process); nothing of ours is involved. The GL driver's allocations are
// not suppressed: the GL tests keep its libraries loaded, so the checker sees them as reachable.
// libdbus keeps a buffer it reallocated when SDL's X11 video driver opens a real window (the full-screen
// test on its own X server), inside the library and never handed to us.
extern "C" const char* __lsan_default_suppressions() {
  return "leak:libfontconfig.so\n"
         "leak:libdbus-1.so\n";
}
