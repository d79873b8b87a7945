#ifndef KVMATERIALS_KVMATERIALSEXPORT_H
#define KVMATERIALS_KVMATERIALSEXPORT_H

// KVMATERIALS_EXPORT marks the classes libkvMaterialsR exports, whole: their members, vtables
// and type information. Everything else in the library is hidden.
#if defined(_WIN32)
#if defined(kvMaterialsR_EXPORTS)
#define KVMATERIALS_EXPORT __declspec(dllexport)
#else
#define KVMATERIALS_EXPORT __declspec(dllimport)
#endif
#else
#define KVMATERIALS_EXPORT __attribute__((visibility("default")))
#endif

#endif  // KVMATERIALS_KVMATERIALSEXPORT_H
