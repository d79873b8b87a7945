/*
 * Carries one problem with its path, value and reason as a read-only value. Copies share a single
 * const Data through a shared_ptr, so copying a finding copies no strings.
 */
#include "materials/kvMaterialFinding.h"

namespace Nelvar {
namespace Kivo {
namespace Materials {

struct kvMaterialFinding::Data {
  Problem problem;
  std::string path;
  double value;
  std::string reason;
};

// The arguments are copied into Data, so the caller's strings need not outlive the call.
kvMaterialFinding::kvMaterialFinding(Problem problem, const std::string& path, double value,
                                     const std::string& reason)
    : m_data(std::make_shared<const Data>(Data{problem, path, value, reason})) {}

kvMaterialFinding::kvMaterialFinding(const kvMaterialFinding& other) = default;

kvMaterialFinding& kvMaterialFinding::operator=(const kvMaterialFinding& other) = default;

kvMaterialFinding::~kvMaterialFinding() = default;

kvMaterialFinding::Problem kvMaterialFinding::GetProblem() const {
  return m_data->problem;
}

// The reference stays valid as long as some finding sharing this Data exists.
const std::string& kvMaterialFinding::Path() const {
  return m_data->path;
}

double kvMaterialFinding::Value() const {
  return m_data->value;
}

const std::string& kvMaterialFinding::Reason() const {
  return m_data->reason;
}

}  // namespace Materials
}  // namespace Kivo
}  // namespace Nelvar
