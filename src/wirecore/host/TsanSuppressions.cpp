// Read only by ThreadSanitizer builds. libzmq is not built for the tool: its
// I/O thread hands received buffers over through lock-free pipes the tool
// cannot see. ACE's service configurator takes two internal locks in one
// order when loading and in the other when closing, both on the main thread
// only, which the tool reports as a possible deadlock.
extern "C" __attribute__((visibility("default"))) const char* __tsan_default_suppressions() {
    return "race:libzmq.so\n"
           "deadlock:libACE\n";
}
