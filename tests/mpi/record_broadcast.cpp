// Four processes share one model, as a distributed host does: rank 0 builds a model of
// materials of every kind, writes it as one document and broadcasts it (its size, then its
// bytes); every rank reads the document and checks that it holds the same materials as a
// model it builds itself. Exit status 0 on every rank when all of them agree.

#include <mpi.h>

#include <algorithm>
#include <climits>
#include <cstdint>
#include <cstdio>
#include <limits>
#include <memory>
#include <string>
#include <vector>

#include "materials/kvMaterialRecord.h"
#include "materials/kvMaterials.h"
#include "support/stored_values.h"

namespace {

using namespace Nelvar::Kivo::Materials;

typedef std::vector<std::unique_ptr<kvMaterial>> Model;

// The same values on every rank: a fixed sequence, with the values a record must keep.
class Values {
 public:
  double Real() {
    m_state = m_state * 6364136223846793005ULL + 1442695040888963407ULL;
    const unsigned pick = static_cast<unsigned>(m_state >> 59);
    const double special[] = {-0.0, std::numeric_limits<double>::quiet_NaN(),
                              std::numeric_limits<double>::infinity(), 5e-324, 1e300};
    if (pick < 5) return special[pick];
    return static_cast<double>(static_cast<std::int64_t>(m_state >> 11)) * 1e-12;
  }
  long Integer() { return static_cast<long>(static_cast<std::int32_t>(Real() * 1e3)); }

 private:
  std::uint64_t m_state = 2024;
};

Model BuildModel(std::size_t count) {
  Values v;
  Model model;
  for (std::size_t i = 0; i < count; ++i) {
    double terms[78];
    for (double& t : terms) t = v.Real();
    switch (i % 7) {
      case 0:
        model.emplace_back(new kvMaterialElastic(v.Real(), v.Real(), v.Real(), v.Real(), v.Real(),
                                                 v.Integer(), v.Real()));
        break;
      case 1: {
        kvMaterialAnisotropic2d1order::Anisotropic2d1orderAttributes r = {};
        r.d11 = terms[0];
        r.d33 = terms[1];
        r.pairA1 = terms[2];
        r.pairB2 = terms[3];
        model.emplace_back(
            new kvMaterialAnisotropic2d1order(v.Real(), vec3d(v.Real(), v.Real(), v.Real()), r));
        break;
      }
      case 2: {
        kvMaterialAnisotropic2d2order::LayerList layers(1 + i % 3);
        for (auto& layer : layers) {
          layer.param1 = v.Real();
          layer.d55 = v.Real();
          layer.pairA2 = v.Real();
        }
        model.emplace_back(new kvMaterialAnisotropic2d2order(v.Real(), v.Integer(),
                                                             vec3d(1, 0, 0), layers));
        break;
      }
      case 3:
        model.emplace_back(new kvMaterialIsotropicShear(v.Real(), v.Real(), v.Real(), v.Real(),
                                                        v.Real(), v.Real(), i % 2 == 0));
        break;
      case 4:
        model.emplace_back(new kvMaterialGeneralSpring(v.Integer(), 6, 6, terms));
        break;
      case 5:
        model.emplace_back(new kvMaterialSpringToGround(v.Integer(), terms));
        break;
      default:
        model.emplace_back(i % 2 == 0 ? new kvMaterialMass(6, v.Real())
                                      : new kvMaterialMass(v.Integer(), terms));
        break;
    }
  }
  return model;
}

// Sends rank 0's text to every rank: its size, then its bytes in pieces MPI can count.
void Broadcast(std::string& text) {
  std::uint64_t size = text.size();
  MPI_Bcast(&size, 1, MPI_UINT64_T, 0, MPI_COMM_WORLD);
  text.resize(size);
  for (std::uint64_t sent = 0; sent < size;) {
    const int piece = static_cast<int>(std::min<std::uint64_t>(size - sent, INT_MAX));
    MPI_Bcast(&text[sent], piece, MPI_CHAR, 0, MPI_COMM_WORLD);
    sent += static_cast<std::uint64_t>(piece);
  }
}

// The problems of this rank's copy of the model, counted.
int Check(const Model& expected, const Model& read) {
  if (read.size() != expected.size()) return 1;
  int problems = 0;
  for (std::size_t i = 0; i < read.size(); ++i) {
    const kvMaterial& a = *expected[i];
    const kvMaterial& b = *read[i];
    if (kvtest::StoredValues(a).Bits() != kvtest::StoredValues(b).Bits() ||
        a.Description() != b.Description() || a < b || b < a) {
      ++problems;
    }
  }
  return problems;
}

}  // namespace

int main(int argc, char** argv) {
  MPI_Init(&argc, &argv);
  int rank = 0;
  int ranks = 0;
  MPI_Comm_rank(MPI_COMM_WORLD, &rank);
  MPI_Comm_size(MPI_COMM_WORLD, &ranks);

  const std::size_t count = 7 * 300;
  const Model expected = BuildModel(count);
  std::string document;
  if (rank == 0) {
    std::vector<const kvMaterial*> pointers;
    for (const auto& m : expected) pointers.push_back(m.get());
    document = kvMaterialRecord::WriteDocument(pointers);
  }
  Broadcast(document);

  int problems = 0;
  try {
    problems = Check(expected, kvMaterialRecord::ReadDocument(document));
  } catch (const kvMaterialRecordError& e) {
    std::fprintf(stderr, "rank %d: %s\n", rank, e.what());
    problems = 1;
  }
  int total = 0;
  MPI_Allreduce(&problems, &total, 1, MPI_INT, MPI_SUM, MPI_COMM_WORLD);
  if (rank == 0) {
    std::printf("%d ranks read %zu materials (%zu bytes): %d differ\n", ranks, count,
                document.size(), total);
  }
  MPI_Finalize();
  return total == 0 ? 0 : 1;
}
