// UBSan defaults of the fuzz targets that write JSON: the suppression file
// beside this source (a known harmless report from inside RapidJSON).
// UBSAN_OPTIONS from the environment still applies on top of it.

#ifndef WIRECORE_FUZZ_UBSAN_SUPP
#error "WIRECORE_FUZZ_UBSAN_SUPP must name the suppression file"
#endif

extern "C" const char* __ubsan_default_options() {
    return "suppressions=" WIRECORE_FUZZ_UBSAN_SUPP;
}
