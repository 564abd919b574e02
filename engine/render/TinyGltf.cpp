// tinygltf's implementation, compiled once.
#define TINYGLTF_IMPLEMENTATION
#include "engine/render/TinyGltf.h"
