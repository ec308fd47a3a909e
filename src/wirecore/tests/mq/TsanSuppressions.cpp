// libzmq is not built for ThreadSanitizer: its I/O thread hands received
// buffers to the socket's thread through lock-free pipes the tool cannot
// see, so every received frame looks like a race. Read only by TSan.
extern "C" __attribute__((visibility("default"))) const char* __tsan_default_suppressions() {
    return "race:libzmq.so\n";
}
