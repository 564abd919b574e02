#pragma once
// tinygltf as the engine uses it; every file includes it through here, so
// the class is the same everywhere. Models carry colours in their
// materials, not textures, so the image decoders (stb, which Debian's
// libstb already holds) stay out: the loader keeps an image's bytes undecoded.
#define TINYGLTF_NO_STB_IMAGE
#define TINYGLTF_NO_STB_IMAGE_WRITE
#define TINYGLTF_NO_EXTERNAL_IMAGE
#include <tiny_gltf.h>
