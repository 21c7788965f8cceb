// The picture decoder's library compiled into the fuzz target, so the fuzzer sees (and
// checks) its code too. The game itself uses the system's prebuilt copy.
#define STB_IMAGE_IMPLEMENTATION
#include <stb_image.h>
