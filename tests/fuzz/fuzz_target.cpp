// One libFuzzer program per loader; MIRAGE_FUZZ_TARGET names which.
#include <cstddef>
#include <cstdint>
#include <cstdlib>

#include "Entries.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    static const fuzz::Target* t = fuzz::target(MIRAGE_FUZZ_TARGET);
    if (!t) std::abort();
    t->run({reinterpret_cast<const char*>(data), size});
    return 0;
}
