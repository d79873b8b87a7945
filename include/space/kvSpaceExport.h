#ifndef KVSPACE_KVSPACEEXPORT_H
#define KVSPACE_KVSPACEEXPORT_H

// KVSPACE_EXPORT marks what libkvSpaceR exports. Everything else is hidden. The library is
// built and used on Linux with g++ or clang++ (ELF visibility).
#define KVSPACE_EXPORT __attribute__((visibility("default")))

#endif  // KVSPACE_KVSPACEEXPORT_H
