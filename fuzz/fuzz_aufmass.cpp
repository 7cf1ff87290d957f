// libFuzzer target: see AufmassPruefen in Ziele.h.
#include "Ziele.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* daten, std::size_t groesse) {
    AufmassPruefen(daten, groesse);
    return 0;
}
