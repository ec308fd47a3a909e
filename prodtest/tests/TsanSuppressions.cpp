// ThreadSanitizer does not see the synchronisation inside Qt's own
// (uninstrumented) libraries and the GLib under Qt's event dispatcher, so it
// reports their internal threads and allocators as races. Reports raised
// from within them are suppressed; races in Corvala, camclient, the layer
// and the tests are still reported. glibc keeps its time-zone state under
// a lock of its own that ThreadSanitizer does not see either (mktime on a
// stream thread, localtime on the UI thread). Exported: the sanitizer runtime looks it
// up by name.
extern "C" __attribute__((visibility("default"), used)) const char* __tsan_default_suppressions() {
    return "called_from_lib:libQt6Core.so.6\n"
           "called_from_lib:libQt6Gui.so.6\n"
           "called_from_lib:libQt6Widgets.so.6\n"
           "called_from_lib:libglib-2.0.so.0\n"
           "race:tzset_internal\n";
}
