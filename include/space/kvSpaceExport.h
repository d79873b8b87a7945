#ifndef KVSPACE_KVSPACEEXPORT_H
#define KVSPACE_KVSPACEEXPORT_H

// KVSPACE_EXPORT marks what libkvSpaceR exports. Everything else is hidden.
#if defined(_WIN32)
#if defined(kvSpaceR_EXPORTS)
#define KVSPACE_EXPORT __declspec(dllexport)
#else
#define KVSPACE_EXPORT __declspec(dllimport)
#endif
#else
#define KVSPACE_EXPORT __attribute__((visibility("default")))
#endif

#endif  // KVSPACE_KVSPACEEXPORT_H
