// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// Before a project opens: conflict copies of its project file are merged,
// and for every key both tablets set differently, and for a tender imported
// differently on two tablets, the user says which to keep.

class QString;
class QWidget;

// Asks and merges; "Später" leaves a copy for the next opening.
void ProjektAbgleichFragen(QWidget* owner, const QString& projektOrdner);
