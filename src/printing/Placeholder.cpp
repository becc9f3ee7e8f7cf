// Filled in by the subsystem's own sources.
