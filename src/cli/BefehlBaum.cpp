#include "cli/Befehle.h"

int befehlBaum(const QStringList&) {
    return nutzungZeigen();
}
