#pragma once
// The work that runs before the entry function proper, in a fixed order:
// the configuration file first, then what depends on it.
void RunStaticStartUp();
