#include "cli/Befehle.h"

int befehlFormel(const QStringList&) {
    return nutzungZeigen();
}
