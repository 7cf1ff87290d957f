// SPDX-License-Identifier: GPL-3.0-or-later
#include "report/Speicher.h"

#include <cstdlib> // defines __GLIBC__ where it applies
#if defined(__GLIBC__)
#include <malloc.h>
#endif

void SpeicherEinrichten() {
#if defined(__GLIBC__)
    mallopt(M_MXFAST, 0);
#endif
}
