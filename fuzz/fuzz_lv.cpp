// libFuzzer target: see LvPruefen in Ziele.h.
#include "Ziele.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* daten, std::size_t groesse) {
    LvPruefen(daten, groesse);
    return 0;
}
