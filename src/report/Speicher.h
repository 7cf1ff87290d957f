// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// How a process of this program sets up its heap, once at start.

// glibc keeps small freed blocks apart in its "fast bins" and merges all of
// them whenever a free leaves a large free block behind. Freeing a project
// summary of 1,000 rooms, hundreds of thousands of small texts, then merged
// the same bins over and over: 220 ms against 50 ms without them, where every
// free merges at once. With another C library this does nothing.
void SpeicherEinrichten();
