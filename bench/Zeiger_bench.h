#pragma once

// Closes the windows the pointer benchmarks opened; before the application ends.
void FensterSchliessen();
