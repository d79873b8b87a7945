#ifndef KVMATERIALS_KVMATERIALS_H
#define KVMATERIALS_KVMATERIALS_H

// Every public header of the material library.

#include "materials/kvMaterial.h"
#include "materials/kvMaterialElastic.h"
#include "materials/kvStandardMaterial.h"

#endif  // KVMATERIALS_KVMATERIALS_H
