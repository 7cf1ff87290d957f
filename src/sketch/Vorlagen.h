// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The floor-plan templates: fixed outlines laid out in the drawing area.

#include "sketch/Zazore.h"

enum class Vorlage { FreiHand, Rechteck, LForm, UForm, Trapez, Trapez2 };

// Lays out the outline of `vorlage` for a drawing area of breite × hoehe
// pixels: sets its flag, writes its walls unmeasured and included and appends
// one empty formula slot per wall. "Frei Hand" lays out nothing and only marks
// the sketch as freehand. The sketch is expected to be empty.
void VorlageAnlegen(TZazore& zazore, Vorlage vorlage, int breite, int hoehe);

// The number of walls an outline lays out (the trapezoid's height line counts).
int VorlageWandAnzahl(Vorlage vorlage);
