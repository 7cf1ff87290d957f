// libFuzzer target: see NamenPruefen in Ziele.h.
#include "Ziele.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* daten, std::size_t groesse) {
    NamenPruefen(daten, groesse);
    return 0;
}
