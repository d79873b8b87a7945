#ifndef KVMATERIALS_KVMATERIALS_H
#define KVMATERIALS_KVMATERIALS_H

// Every public header of the material library.

#include "materials/kvElasticity.h"
#include "materials/kvMaterial.h"
#include "materials/kvMaterialAnisotropic2d1order.h"
#include "materials/kvMaterialAnisotropic2d2order.h"
#include "materials/kvMaterialCatalog.h"
#include "materials/kvMaterialCheck.h"
#include "materials/kvMaterialElastic.h"
#include "materials/kvMaterialFinding.h"
#include "materials/kvMaterialGeneralSpring.h"
#include "materials/kvMaterialIsotropicShear.h"
#include "materials/kvMaterialList.h"
#include "materials/kvMaterialMass.h"
#include "materials/kvMaterialNames.h"
#include "materials/kvMaterialRecord.h"
#include "materials/kvMaterialRecordError.h"
#include "materials/kvMaterialSpringToGround.h"
#include "materials/kvMaterialTolerance.h"
#include "materials/kvMaterialsVersion.h"
#include "materials/kvStandardMaterial.h"

#endif  // KVMATERIALS_KVMATERIALS_H
