// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// What an entered length does to the sketch: the first entry fixes the scale,
// later entries move the measured wall's end and drag its neighbour along,
// template shapes fill in implied lengths, and the whole sketch is kept inside
// the drawing area with its openings on their walls.
//
// Everything works on the plain model. The window hands in the size of the
// drawing area and its decimals setting, and afterwards rebuilds the
// measurement tree (AufmassBerechnen) and redraws; nothing here does either.

#include <QPoint>
#include <QSize>

#include "sketch/Zazore.h"

// Wall starts must keep this distance from every edge of the drawing area.
inline constexpr double EinpassRand = 80;
// A corner that crossed an edge is put back this far inside.
inline constexpr double EinpassVersatz = 100;
// Each shrink step scales the sketch by this factor about wall 0's start.
inline constexpr double EinpassFaktor = 0.9;
// Upper bound on fit passes; a sensible sketch needs a few dozen at most.
inline constexpr int MaxEinpassDurchlaeufe = 1000;

// Applies the entered length `wert` (metres) to wall `index`, or to
// intermediate line `index` when `istLinie` is set. While the scale is open
// (always in a sketch started freehand) the entry only fixes the scale from the
// drawn length; otherwise the end moves along the wall's own direction, the
// next wall's corner follows, and the follow-ups run: lengths recomputed from
// the drawing (not freehand), implied lengths filled in, sketch fitted into
// `bildGroesse`, openings put back onto their walls.
// Returns false and leaves the model untouched for an index not in use, a value
// outside the plausible lengths (WertPlausibel), a pixel length that would overflow, and
// a trapezoid height that is larger than the sloped side or entered before
// walls 0, 1 and 2 are measured. The caller runs AufmassBerechnen and redraws
// after it in every case.
bool LaengeSetzen(TZazore& z, int index, double wert, bool istLinie, QSize bildGroesse,
                  int nachKomma);

// Fills in the lengths the template implies: opposite rectangle walls are
// copied; on any other template or loaded sketch one single unmeasured wall
// gets its drawn length. True when every wall now has a length. A freehand
// sketch is never completed (false). Without a scale nothing is measured from
// the drawing.
bool VorlageErgaenzen(TZazore& z, int nachKomma);

// Gives every measured wall its drawn length (rounded to nachKomma decimals)
// where that differs, and updates the number in its formula box. Does nothing
// while the scale is 0.
void LaengenNachfuehren(TZazore& z, int nachKomma);

// Replaces, in the formula box of wall `wand`, every occurrence of `alt` by
// `neu`, both written with nachKomma decimals. Nothing when the two texts are
// equal or the wall has no box. Inserted text is not searched again.
void FormelTextErsetzen(TZazore& z, int wand, double alt, double neu, int nachKomma);

// Shifts the sketch back inside when a wall start comes within EinpassRand of
// an edge of `bildGroesse`, and shrinks it in EinpassFaktor steps (scale
// included) while it is too large to fit. True when it fits afterwards; false
// when the drawing area is too small for the margins (below 180 pixels either
// way), a wall has a coordinate that is no finite number, or the pass limit was
// reached; the sketch is then left as the passes made it.
bool ZazoreEinpassen(TZazore& z, QSize bildGroesse);

// Moves walls, intermediate lines and openings by (dx, dy); boxes stay.
void ZazoreVerschieben(TZazore& z, double dx, double dy);

// Enlarges a sketch that fills less than half of the drawing area's width and
// height (drawn on a smaller screen): walls, intermediate lines, openings and
// the scale grow by one factor about wall 0's start, lengths stay, and the
// outline then fills `bildGroesse` within EinpassVersatz of its edges, centred
// along the other direction. The boxes keep their size and move with the point
// of the drawing under their corner; their rectangles are in window
// coordinates, with the drawing area at `flaecheImFenster`. True when the
// sketch was enlarged.
bool ZazoreVergroessern(TZazore& z, QSize bildGroesse, QPoint flaecheImFenster = {});

// Brings a sketch whose outline runs past the drawing area (drawn on a larger
// screen) back inside: shrunk by one factor about wall 0's start where it is
// too large for the area within EinpassVersatz of its edges, and centred, with
// boxes as ZazoreVergroessern moves them. True when the sketch was moved.
bool ZazoreHineinholen(TZazore& z, QSize bildGroesse, QPoint flaecheImFenster = {});

// Puts every opening back onto its wall after the walls moved: onto a vertical
// or horizontal wall's line directly; on a sloped wall it keeps its x values and
// its entered width.
void OeffnungenNachfuehren(TZazore& z);

// Moves the second end of opening `index` so that it lies `breite` metres
// (at the current scale) from the first end, along the opening's own line.
// Does not store the width itself.
void OeffnungsbreiteSetzen(TZazore& z, int index, double breite);
