#pragma once
// The entry points shared by the libFuzzer targets and the corpus replay.
// Each takes any bytes, must never crash, hang or leak, and aborts on a
// broken invariant so that the fuzzer reports it.

#include <cstddef>
#include <cstdint>

// The sketch-file reader on any bytes; what it accepts must write out and
// read back again.
void ZazoreDateiPruefen(const std::uint8_t* daten, std::size_t groesse);

// The formula evaluator: the first byte picks the decimals 0 … 20, the rest
// is the formula as UTF-8.
void FormelPruefen(const std::uint8_t* daten, std::size_t groesse);

// The measurement tree of whatever the reader accepted: the first byte picks
// the decimals, the rest is the sketch file.
void AufmassPruefen(const std::uint8_t* daten, std::size_t groesse);

// The tender reader on any bytes: it refuses with its own error or gives
// positions that each have a number, and what it gives is the same twice.
void LvPruefen(const std::uint8_t* daten, std::size_t groesse);

// The name rules of the selection dialogs: the bytes as UTF-8, one name per
// line.
void NamenPruefen(const std::uint8_t* daten, std::size_t groesse);
