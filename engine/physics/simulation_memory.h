#pragma once

namespace engine::detail {

// Sends the library's small allocations to size-class free lists that are never given back, so
// simulation objects coming and going cost no heap allocation after the first time. Process-wide;
// the first call installs it, later ones do nothing.
void InstallSimulationMemory();

}  // namespace engine::detail
