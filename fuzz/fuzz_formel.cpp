// libFuzzer target: see FormelPruefen in Ziele.h.
#include "Ziele.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* daten, std::size_t groesse) {
    FormelPruefen(daten, groesse);
    return 0;
}
