// The art loader over one JSON document, in a library of its own per input.
#include "FuzzSupport.h"
#include "runtime/art/Library.h"

extern "C" int LLVMFuzzerInitialize(int*, char***) {
    fuzz::quiet();
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    rt::art::Library lib;
    auto r = lib.loadText(fuzz::text(data, size), "fuzz.json");
    // All or nothing: a faulty document adds no symbol, a good one adds every symbol it holds.
    if (r.ok()) FUZZ_CHECK(lib.size() == static_cast<size_t>(r.symbolsLoaded));
    else FUZZ_CHECK(lib.size() == 0 && r.symbolsLoaded == 0);
    rt::log::clear();
    return 0;
}
