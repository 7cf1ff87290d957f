// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// Restart and step back on the sketch: "Neu Beginnen" throws the outline away,
// "Werte löschen" keeps a template outline and clears its measured values,
// "Zurück" removes the last wall of a freehand outline.
//
// Only the model changes here. The window clears its own state (length field,
// side panel, open stroke, box widgets) from what these functions return, and
// redraws.

#include <QPoint>
#include <vector>

#include "sketch/Zazore.h"

// True when a wall has a measured length: restarting or clearing then throws
// measurements away, and the window asks first.
bool WaendeGemessen(const TZazore& z);

// Clears the lengths of every wall and intermediate line and marks them as
// explicitly included; the lines' heights become 0. The outline, openings,
// boxes, room height and scale stay.
void WerteLoeschen(TZazore& z);

// Removes every wall, intermediate line and opening, all template flags and the
// scale, so that the next entered length fixes the scale again. The wall
// formula boxes go with their walls, so that no box is left with a tag naming
// no wall; the slots that held one are returned (ascending) for the window to
// remove their boxes. The ceiling and note boxes, the room height and the
// freehand mark stay. The window ends its open stroke.
std::vector<int> NeuBeginnen(TZazore& z);

struct ZurueckErgebnis {
    // There was no wall, or the only one went: the sketch was restarted as by
    // NeuBeginnen and the window does its own restart steps.
    bool NeuBegonnen = false;
    // Index of the removed wall (-1 when there was none); a length field
    // tagged with it belongs to no wall any more.
    int EntfernteWand = -1;
    // Openings that stood on the removed wall, by their index before removal
    // (ascending); later openings moved down to close the gaps.
    std::vector<int> EntfernteOeffnungen;
    // Formula box slots dropped with their walls (ascending); their boxes go.
    std::vector<int> EntfernteFelder;
    // Unless restarted: the stroke reopens here, at the end of the new last
    // wall cut to whole pixels, and the next press draws on from it.
    QPoint LetzterPunkt;
};

// "Zurück": removes the last wall with its openings and its formula box. The
// intermediate lines, the ceiling and note boxes and the scale stay.
ZurueckErgebnis Zurueck(TZazore& z);
