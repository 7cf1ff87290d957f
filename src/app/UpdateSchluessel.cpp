// SPDX-License-Identifier: GPL-3.0-or-later
#include "app/UpdateSchluessel.h"

QString EingebauterUpdateSchluessel() {
#ifdef ZR_UPDATE_SCHLUESSEL
    return QStringLiteral(ZR_UPDATE_SCHLUESSEL);
#else
    return QString();
#endif
}
