#ifndef KVMATERIALS_KVMATERIALSEXPORT_H
#define KVMATERIALS_KVMATERIALSEXPORT_H

// KVMATERIALS_EXPORT marks the classes libkvMaterialsR exports, whole: their members, vtables
// and type information. Everything else in the library is hidden. The library is built and
// used on Linux with g++ or clang++ (ELF visibility).
#define KVMATERIALS_EXPORT __attribute__((visibility("default")))

#endif  // KVMATERIALS_KVMATERIALSEXPORT_H
