// A file that stands for one layer of the game and includes the header named by PROBE_HEADER; the
// build decides which layer's include path it gets, and so whether the include may compile.
#include PROBE_HEADER

int layer_probe() { return 0; }
