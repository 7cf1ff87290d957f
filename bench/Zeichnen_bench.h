#pragma once

#include <QImage>

// Whether the bare loop's picture equals the renderer's pixel for pixel, so
// that the floor draws exactly what the redraw draws.
bool ZeichnenBodenGleich();

// The full redraw of the sketch at full capacity, as the window does it.
void ZazoreZeichnenVoll(QImage& bild);
