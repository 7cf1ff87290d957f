// libFuzzer target: see ZazoreDateiPruefen in Ziele.h.
#include "Ziele.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* daten, std::size_t groesse) {
    ZazoreDateiPruefen(daten, groesse);
    return 0;
}
