// The address sanitizer's defaults for every program of the sanitizer build, compiled in so that they
// apply however a program is started; ASAN_OPTIONS still overrides them.
//
// intercept_tls_get_addr=0: clang 14's runtime guesses the layout of glibc's blocks of dynamic
// thread-local storage from their address, and for some memory layouts takes a bogus range for one
// (google/sanitizers#1322). The leak check at exit then crashes scanning it ("Tracer caught signal 11")
// and the program fails although nothing leaked. The GL driver's threads hold such blocks, so a windowed
// run of the game failed this way depending on the lengths of its paths. Without the hook the blocks are
// heap memory like any other to the leak checker, reachable through the thread that owns them.
#if defined(__has_feature)
#if __has_feature(address_sanitizer)
extern "C" const char* __asan_default_options() {
  return "intercept_tls_get_addr=0";
}
#endif
#endif
