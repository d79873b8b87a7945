// Writes the seed corpus of kvMaterialsFuzzer (byte layout: kvMaterialsFuzzer.cpp) from the
// table of kinds, so that a new kind gets its seeds with no edit here:
//   kvMaterialsFuzzCorpus <dir>          writes the seeds into dir
//   kvMaterialsFuzzCorpus --check <dir>  fails unless dir holds exactly these seeds
// Seeds: one material per kind, a pair of equal materials per kind, a mixed pool, and a
// material given as raw values.

#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <map>
#include <string>
#include <vector>

#include "support/kinds.h"

namespace {

typedef std::vector<std::uint8_t> Bytes;

// A value given by its bit pattern: a selector past every table, then the 8 bytes.
Bytes Raw(double value) {
  Bytes out(1, 255);
  unsigned char raw[sizeof value];
  std::memcpy(raw, &value, sizeof value);
  out.insert(out.end(), raw, raw + sizeof value);
  return out;
}

// A material of the kind: integers picked from the harness's table by salt, reals mostly
// small table values (0, -0, 1, -1, 0.5), some edges.
Bytes Material(std::size_t kind, std::uint8_t shape, unsigned salt) {
  Bytes out = {static_cast<std::uint8_t>(kind), shape};
  for (std::size_t i = 0; i < kvtest::IntegerCount(kind); ++i) {
    out.push_back(static_cast<std::uint8_t>((salt + i) % 10));
  }
  const std::size_t reals = kvtest::RealCount(kind, (shape >> 1) & 3, (shape & 1) != 0);
  for (std::size_t i = 0; i < reals; ++i) {
    out.push_back(static_cast<std::uint8_t>(i % 4 == 0 ? (salt * 3 + i * 7) % 16 : i % 5));
  }
  return out;
}

Bytes& operator+=(Bytes& a, const Bytes& b) {
  a.insert(a.end(), b.begin(), b.end());
  return a;
}

std::map<std::string, Bytes> Seeds() {
  using kvtest::PositionOf;
  namespace kind = kvtest::kind;
  std::map<std::string, Bytes> seeds;
  for (std::size_t k = 0; k < kvtest::AllKinds::kCount; ++k) {
    const unsigned salt = static_cast<unsigned>(k);
    Bytes one = {0};  // accuracy 1e-6
    seeds["kind" + std::to_string(k)] = one += Material(k, 2 | (k & 1), salt);
    Bytes equal = {5};  // accuracy 1.0
    const Bytes m = Material(k, 4, 1);
    seeds["equal" + std::to_string(k)] = (equal += m) += m;
  }
  Bytes mixed = {0};
  for (std::size_t k :
       {PositionOf<kind::Elastic>(), PositionOf<kind::HostElastic>(),
        PositionOf<kind::Anisotropic2d2order>(), PositionOf<kind::IsotropicShear>()}) {
    mixed += Material(k, 3, static_cast<unsigned>(k));
  }
  seeds["mixed"] = mixed;
  Bytes raw = Raw(1e-3);
  raw += {static_cast<std::uint8_t>(PositionOf<kind::Elastic>()), 0, 0};
  for (double v : {7.85, 0.05, 0.5, 210.0, 0.3, 0.355}) raw += Raw(v);
  seeds["raw"] = raw;
  return seeds;
}

Bytes Read(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  return Bytes(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

}  // namespace

int main(int argc, char** argv) {
  const bool check = argc == 3 && std::strcmp(argv[1], "--check") == 0;
  if (argc != 2 && !check) {
    std::fprintf(stderr, "usage: %s [--check] <corpus dir>\n", argv[0]);
    return 2;
  }
  const std::string dir = argv[argc - 1];
  const std::map<std::string, Bytes> seeds = Seeds();
  int failures = 0;
  if (check) {
    for (const auto& entry : std::filesystem::directory_iterator(dir)) {
      if (seeds.count(entry.path().filename().string()) == 0) {
        std::fprintf(stderr, "%s is no seed the table of kinds gives\n", entry.path().c_str());
        ++failures;
      }
    }
  }
  for (const auto& seed : seeds) {
    const std::string path = dir + "/" + seed.first;
    if (check) {
      if (Read(path) != seed.second) {
        std::fprintf(stderr, "%s is not the seed the table of kinds gives\n", path.c_str());
        ++failures;
      }
      continue;
    }
    std::ofstream out(path, std::ios::binary);
    out.write(reinterpret_cast<const char*>(seed.second.data()),
              static_cast<std::streamsize>(seed.second.size()));
    if (!out) {
      std::fprintf(stderr, "cannot write %s\n", path.c_str());
      ++failures;
    }
  }
  if (failures != 0 && check) {
    std::fprintf(stderr, "rewrite the corpus: kvMaterialsFuzzCorpus %s\n", dir.c_str());
  }
  return failures == 0 ? 0 : 1;
}
