// Read only by ThreadSanitizer builds. libzmq is not built for the tool: its
// I/O thread hands received buffers over through lock-free pipes the tool
// cannot see. ACE's service configurator takes two internal locks in one
// order when loading and in the other when closing, both on the main thread
// only, which the tool reports as a possible deadlock. Poco is not built for
// the tool either: a stop that cuts the HTTP connections drops their event
// delegates under Poco's reference counts, which the tool cannot see. A fatal
// start-up error (exit status 2 or 3) ends the process inside a service's
// init, while ACE's service repository holds its lock: ACE's own clean-up
// at exit then destroys that locked mutex.
extern "C" __attribute__((visibility("default"))) const char* __tsan_default_suppressions() {
    return "race:libzmq.so\n"
           "deadlock:libACE\n"
           "race:Poco::Delegate\n"
           "mutex:libACE\n";
}
