// Keeps an object library valid while it has no other sources.
