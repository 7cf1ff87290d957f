// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The three ways a selection dialog ends. OK and Cancel are QDialog's own
// codes; Abort says the user left without a choice.

#include <QDialog>

namespace Modal {

constexpr int Ok = QDialog::Accepted;
constexpr int Cancel = QDialog::Rejected;
constexpr int Abort = 3;

} // namespace Modal
