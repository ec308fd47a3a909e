// ThreadSanitizer does not see the synchronisation inside Qt's own
// (uninstrumented) libraries, so it reports their internal threads and
// reference counts as races. Reports raised from within Qt are suppressed;
// races in the layer's code and the tests are still reported.
// Exported: the sanitizer runtime looks it up by name.
extern "C" __attribute__((visibility("default"), used)) const char* __tsan_default_suppressions() {
    return "called_from_lib:libQt6Core.so.6\n"
           "called_from_lib:libQt6Gui.so.6\n"
           "called_from_lib:libQt6Widgets.so.6\n";
}
