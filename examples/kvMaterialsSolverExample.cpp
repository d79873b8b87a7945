// A host that hands the library's numbers to a real solver and checks the answers: steel in
// N, mm and t (tonnes), a prismatic bar of eight-node bricks written as an input deck of the
// structural solver ccx (Debian package calculix-ccx), once with *ELASTIC, TYPE=ISO from E
// and nu and once with TYPE=ANISO from the library's 6 x 6 stiffness. The solver runs each
// deck; the displacements and frequencies it prints are compared with the closed forms and
// the two decks with each other.
//
//   kvMaterialsSolverExample [--keep] [path of ccx]
//
// The path defaults to ccx on PATH; --keep leaves the decks and the solver's output in the
// directory it prints. Exit status: 0 when every comparison holds, 1 when one does not, 2
// when the material's check finds a value no solver should get, or the solver could not be
// run or its output not read. docs/elasticity.md walks through it.

#include <dirent.h>
#include <fcntl.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <sstream>
#include <stdexcept>
#include <string>
#include <vector>

#include "materials/kvMaterials.h"

using namespace Nelvar::Kivo::Materials;

namespace {

const double kPi = 3.14159265358979323846;

// The bar: [0, L] x [0, B] x [0, B] in mm, NX x NY x NY bricks, pulled along x by F newtons.
const double kLength = 1000.0;
const double kWidth = 20.0;
const int kNx = 20;
const int kNy = 2;
const double kForce = 10000.0;

// ---------------------------------------------------------------------------------------------
// The deck writer. A deck is plain text: keyword lines starting with "*", data lines of
// numbers separated by commas.

// A number as the solver reads it back to the same double: the shortest decimal form that
// round-trips, a whole number without exponent. The solver reads at most 20 characters of a
// number and silently drops the rest (7.850000000000000000e-9 would be read as 7.85), so a
// longer one is refused.
std::string Number(double value) {
  char text[40];
  if (value == std::floor(value) && std::fabs(value) < 1e15) {
    std::snprintf(text, sizeof text, "%.0f", value);
  } else {
    for (int digits = 1; digits <= 17; ++digits) {
      std::snprintf(text, sizeof text, "%.*g", digits, value);
      if (std::strtod(text, NULL) == value) break;
    }
  }
  if (std::strlen(text) > 20) {
    throw std::runtime_error(std::string("the solver cannot read ") + text + " in 20 characters");
  }
  return text;
}

// Node number of grid point (i, j, k), i along x, j along y, k along z, from 1.
int Node(int i, int j, int k) {
  return 1 + i + (kNx + 1) * (j + (kNy + 1) * k);
}

// *ELASTIC, TYPE=ANISO takes the 21 constants D_IJKL of the upper triangle column by column,
// in the solver's order of the strain pairs 11, 22, 33, 12, 13, 23; the library's Voigt order
// is xx, yy, zz, yz, zx, xy, so the solver's pair p is the library's index kVoigtOf[p]. Both
// use engineering shear strains (D1212 is G), so the values carry over unchanged.
void WriteAnisotropic(std::ostream& deck, const matrix2d<6, 6, double>& c) {
  const std::size_t kVoigtOf[6] = {0, 1, 2, 5, 4, 3};
  deck << "*ELASTIC, TYPE=ANISO\n";
  int onLine = 0;
  for (std::size_t col = 0; col < 6; ++col) {
    for (std::size_t row = 0; row <= col; ++row) {
      deck << (onLine == 0 ? "" : ", ") << Number(c(kVoigtOf[row], kVoigtOf[col]));
      if (++onLine == 8) {  // eight constants on each of the first two lines, five on the last
        deck << "\n";
        onLine = 0;
      }
    }
  }
  deck << "\n";
}

// The whole deck: nodes, bricks, node sets, the material, the supports, a frequency step and
// a static step. Supports: the end x = 0 is held along x, the faces y = 0 and z = 0 along y and
// z. The bar contracts freely across; the two faces are planes of symmetry, which leave no
// bending and no torsion, so the lowest mode is the first axial one.
void WriteDeck(std::ostream& deck, const kvMaterialElastic& steel, bool anisotropic) {
  deck << "*HEADING\nSteel bar " << kLength << " x " << kWidth << " x " << kWidth
       << " mm, N-mm-t units\n*NODE, NSET=NALL\n";
  for (int k = 0; k <= kNy; ++k) {
    for (int j = 0; j <= kNy; ++j) {
      for (int i = 0; i <= kNx; ++i) {
        deck << Node(i, j, k) << ", " << Number(kLength * i / kNx) << ", "
             << Number(kWidth * j / kNy) << ", " << Number(kWidth * k / kNy) << "\n";
      }
    }
  }
  // Corners in the solver's order: the face k, counter-clockwise seen from +z, then face k+1.
  deck << "*ELEMENT, TYPE=C3D8, ELSET=EALL\n";
  int element = 0;
  for (int k = 0; k < kNy; ++k) {
    for (int j = 0; j < kNy; ++j) {
      for (int i = 0; i < kNx; ++i) {
        deck << ++element;
        for (int dk = 0; dk <= 1; ++dk) {
          deck << ", " << Node(i, j, k + dk) << ", " << Node(i + 1, j, k + dk) << ", "
               << Node(i + 1, j + 1, k + dk) << ", " << Node(i, j + 1, k + dk);
        }
        deck << "\n";
      }
    }
  }
  const char* sets[] = {"X0", "Y0", "Z0", "XL"};
  for (int s = 0; s < 4; ++s) {
    deck << "*NSET, NSET=" << sets[s] << "\n";
    for (int k = 0; k <= kNy; ++k) {
      for (int j = 0; j <= kNy; ++j) {
        for (int i = 0; i <= kNx; ++i) {
          if ((s == 0 && i == 0) || (s == 1 && j == 0) || (s == 2 && k == 0) ||
              (s == 3 && i == kNx)) {
            deck << Node(i, j, k) << "\n";
          }
        }
      }
    }
  }
  deck << "*MATERIAL, NAME=STEEL\n";
  if (anisotropic) {
    matrix2d<6, 6, double> c;
    if (!steel.IsotropicStiffness3d(c)) throw std::runtime_error("no 3D stiffness for this steel");
    WriteAnisotropic(deck, c);
  } else {
    deck << "*ELASTIC, TYPE=ISO\n"
         << Number(steel.Young()) << ", " << Number(steel.Poisson()) << "\n";
  }
  deck << "*DENSITY\n"
       << Number(steel.Density()) << "\n"
       << "*SOLID SECTION, ELSET=EALL, MATERIAL=STEEL\n"
       << "*BOUNDARY\nX0, 1\nY0, 2\nZ0, 3\n"
       << "*STEP\n*FREQUENCY\n3\n*END STEP\n"
       << "*STEP\n*STATIC\n*CLOAD\n";
  // A uniform traction as the bricks' consistent nodal forces: the bilinear weights of the
  // end face's grid, 1/4, 1/2 and 1 of a cell's share at corners, edges and inside.
  for (int k = 0; k <= kNy; ++k) {
    for (int j = 0; j <= kNy; ++j) {
      const double wj = (j == 0 || j == kNy) ? 0.5 : 1.0;
      const double wk = (k == 0 || k == kNy) ? 0.5 : 1.0;
      deck << Node(kNx, j, k) << ", 1, " << Number(kForce * wj * wk / (kNy * kNy)) << "\n";
    }
  }
  deck << "*NODE PRINT, NSET=XL\nU\n*END STEP\n";
}

// ---------------------------------------------------------------------------------------------
// Running the solver and reading what it prints.

struct Displacement {
  int node;
  double u[3];
  std::string text;  // the line as printed, for the comparison of the two decks
};

struct Results {
  std::vector<double> frequencies;                  // cycles per unit time, lowest first
  std::vector<std::vector<double> > participation;  // per mode: along x, y, z, then rotations
  std::vector<Displacement> displacements;          // the end face, after the static step
};

// Runs `ccx -i job` in `directory`, its output to job.log. True when it exited with 0; the
// solver also exits with 0 after most input errors, so the caller reads what it printed.
bool RunSolver(const std::string& ccx, const std::string& directory, const std::string& job) {
  const pid_t pid = fork();
  if (pid < 0) return false;
  if (pid == 0) {
    const int log = chdir(directory.c_str()) == 0
                        ? open((job + ".log").c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644)
                        : -1;
    if (log >= 0 && dup2(log, 1) >= 0 && dup2(log, 2) >= 0) {
      execlp(ccx.c_str(), ccx.c_str(), "-i", job.c_str(), static_cast<char*>(NULL));
    }
    _exit(127);
  }
  int status = 0;
  while (waitpid(pid, &status, 0) < 0) {
  }
  return WIFEXITED(status) && WEXITSTATUS(status) == 0;
}

// The numbers of a line made of numbers only; empty for any other line.
std::vector<double> Numbers(const std::string& line) {
  std::istringstream in(line);
  std::vector<double> numbers;
  double value;
  while (in >> value) numbers.push_back(value);
  if (!in.eof()) numbers.clear();
  return numbers;
}

// The job's .dat file holds, each block under its heading: the eigenvalue table (lines of
// mode, eigenvalue, rad/time, cycles/time, imaginary part), the participation factors (mode,
// x, y, z, three rotations), other modal tables, and the displacements (node, ux, uy, uz).
bool ReadResults(const std::string& path, Results& results) {
  std::ifstream dat(path.c_str());
  std::string line;
  enum { kOther, kEigenvalues, kParticipation, kDisplacements } block = kOther;
  while (std::getline(dat, line)) {
    const std::vector<double> n = Numbers(line);
    if (n.empty()) {
      if (line.find("E I G E N V A L U E   O U T P U T") != std::string::npos) {
        block = kEigenvalues;
      } else if (line.find("P A R T I C I P A T I O N") != std::string::npos) {
        block = kParticipation;
      } else if (line.find("displacements (vx,vy,vz)") != std::string::npos) {
        block = kDisplacements;
      } else if (line.find("E F F E C T I V E") != std::string::npos ||
                 line.find("T O T A L") != std::string::npos) {
        block = kOther;
      }
    } else if (block == kEigenvalues && n.size() == 5) {
      results.frequencies.push_back(n[3]);
    } else if (block == kParticipation && n.size() == 7) {
      results.participation.push_back(std::vector<double>(n.begin() + 1, n.end()));
    } else if (block == kDisplacements && n.size() == 4) {
      const Displacement d = {static_cast<int>(n[0]), {n[1], n[2], n[3]}, line};
      results.displacements.push_back(d);
    }
  }
  return !results.frequencies.empty() &&
         results.participation.size() == results.frequencies.size() &&
         results.displacements.size() == static_cast<std::size_t>((kNy + 1) * (kNy + 1));
}

void RemoveDirectory(const std::string& directory) {
  if (DIR* dir = opendir(directory.c_str())) {
    while (const dirent* entry = readdir(dir)) {
      if (std::strcmp(entry->d_name, ".") != 0 && std::strcmp(entry->d_name, "..") != 0) {
        std::remove((directory + "/" + entry->d_name).c_str());
      }
    }
    closedir(dir);
  }
  rmdir(directory.c_str());
}

// ---------------------------------------------------------------------------------------------
// The comparisons.

int failures = 0;

void Report(const char* what, double solver, double expected, double bound) {
  const double error = (solver - expected) / expected;
  const bool ok = std::fabs(error) <= bound;
  failures += ok ? 0 : 1;
  std::printf("  %-28s %14.7g %14.7g %+11.2e %s\n", what, solver, expected, error,
              ok ? "ok" : "FAILED");
}

// The lowest mode whose participation lies mostly along the bar.
std::size_t AxialMode(const Results& r) {
  for (std::size_t m = 0; m < r.participation.size(); ++m) {
    const std::vector<double>& p = r.participation[m];
    if (std::fabs(p[0]) > std::fabs(p[1]) && std::fabs(p[0]) > std::fabs(p[2])) return m;
  }
  return r.participation.size();
}

}  // namespace

int main(int argc, char** argv) {
  bool keep = false;
  std::string ccx = "ccx";
  for (int a = 1; a < argc; ++a) {
    if (std::strcmp(argv[a], "--keep") == 0) {
      keep = true;
    } else {
      ccx = argv[a];
    }
  }
  setenv("OMP_NUM_THREADS", "1", 0);  // a model this small gains nothing from more threads

  // Steel in N, mm and t: E in N/mm^2 (MPa), the density in t/mm^3.
  const kvMaterialElastic steel(7.85e-9, 0.0, 0.0, 210000.0, 0.3, 0, 0.0);
  std::printf(
      "material: %s (N, mm, t)\nbar: %g x %g x %g mm, %d x %d x %d eight-node bricks, "
      "axial load %g N\n",
      steel.Description().c_str(), kLength, kWidth, kWidth, kNx, kNy, kNy, kForce);
  // The check before the solver: a value below the accuracy only makes == take it for 0 (as
  // the density does under the default 1e-6); any other finding would make a wrong deck.
  bool solverReady = true;
  const std::vector<kvMaterialFinding> findings = kvMaterialCheck::Check(steel);
  for (std::size_t i = 0; i < findings.size(); ++i) {
    const bool harmless = findings[i].GetProblem() == kvMaterialFinding::kBelowAccuracy;
    solverReady = solverReady && harmless;
    std::printf("check: %s = %g: %s%s\n", findings[i].Path().c_str(), findings[i].Value(),
                findings[i].Reason().c_str(), harmless ? " (no matter to the solver)" : "");
  }
  if (!solverReady) return 2;

  const char* tmp = std::getenv("TMPDIR");
  std::string directory =
      std::string(tmp != NULL && *tmp != '\0' ? tmp : "/tmp") + "/kvSolverExample.XXXXXX";
  std::vector<char> name(directory.begin(), directory.end());
  name.push_back('\0');
  if (mkdtemp(&name[0]) == NULL) {
    std::perror("mkdtemp");
    return 2;
  }
  directory = &name[0];

  const char* jobs[2] = {"bar_iso", "bar_aniso"};
  Results results[2];
  for (int a = 0; a < 2; ++a) {
    try {
      std::ofstream deck((directory + "/" + jobs[a] + ".inp").c_str());
      WriteDeck(deck, steel, a == 1);
    } catch (const std::exception& e) {
      std::fprintf(stderr, "no deck written: %s\n", e.what());
      return 2;
    }
    const bool ran = RunSolver(ccx, directory, jobs[a]);
    if (!ran || !ReadResults(directory + "/" + jobs[a] + ".dat", results[a])) {
      std::fprintf(stderr, "The solver '%s' did not %s for %s/%s.inp; see %s.log there.\n",
                   ccx.c_str(), ran ? "print the results" : "run", directory.c_str(), jobs[a],
                   jobs[a]);
      return 2;
    }
  }

  const double young = steel.Young();
  const double area = kWidth * kWidth;
  const double strain = kForce / (young * area);
  const double wave = std::sqrt(young / steel.Density());  // mm/s
  const double frequency = wave / (4 * kLength);
  // A rod of NX linear elements with consistent mass: omega^2 = 6 (c/h)^2 (1 - cos x) /
  // (2 + cos x) with x = pi / (2 NX), which lies above the exact frequency by about x^2 / 24.
  const double h = kLength / kNx;
  const double x = kPi / (2 * kNx);
  const double meshFrequency =
      wave / h * std::sqrt(6 * (1 - std::cos(x)) / (2 + std::cos(x))) / (2 * kPi);
  const double meshError = (meshFrequency - frequency) / frequency;

  std::printf("\n  %-28s %14s %14s %11s\n", "", "solver", "closed form", "rel. error");
  for (int a = 0; a < 2; ++a) {
    std::printf("*ELASTIC, TYPE=%s\n", a == 0 ? "ISO" : "ANISO");
    const Results& r = results[a];
    // Uniform stress is exact in linear bricks: each end node moves by F L / (E A) along the
    // bar and by -nu F / (E A) times its distance from the support face across it. The bound
    // is the printed precision, seven significant digits.
    const Displacement* corner = NULL;
    for (std::size_t n = 0; n < r.displacements.size(); ++n) {
      const Displacement& d = r.displacements[n];
      const int j = (d.node - 1) / (kNx + 1) % (kNy + 1);
      const int k = (d.node - 1) / ((kNx + 1) * (kNy + 1));
      const double expected[3] = {strain * kLength, -steel.Poisson() * strain * kWidth * j / kNy,
                                  -steel.Poisson() * strain * kWidth * k / kNy};
      const double scale[3] = {strain * kLength, steel.Poisson() * strain * kWidth,
                               steel.Poisson() * strain * kWidth};
      for (int i = 0; i < 3; ++i) {
        if (std::fabs(d.u[i] - expected[i]) > 1e-6 * scale[i]) {
          std::printf("  node %d: u%c is %g, not %g\n", d.node, "xyz"[i], d.u[i], expected[i]);
          ++failures;
        }
      }
      if (j == kNy && k == kNy) corner = &d;
    }
    if (corner == NULL) return 2;
    Report("elongation [mm]", corner->u[0], strain * kLength, 1e-6);
    Report("lateral contraction [mm]", corner->u[1], -steel.Poisson() * strain * kWidth, 1e-6);
    const std::size_t mode = AxialMode(r);
    if (mode != 0) {
      std::printf("  the lowest mode is not the axial one\n");
      ++failures;
    } else {
      Report("first axial frequency [Hz]", r.frequencies[0], frequency, 2 * meshError);
    }
  }
  std::printf("  (frequency: the mesh's estimated error is %+.2e; accepted: twice its size)\n",
              meshError);

  // The two decks describe the same material: the solver must print the same numbers, to
  // within one unit in the seventh significant digit.
  std::size_t same = 0;
  double largest = 0.0;
  for (std::size_t n = 0; n < results[0].displacements.size(); ++n) {
    const Displacement& a = results[0].displacements[n];
    const Displacement& b = results[1].displacements[n];
    same += a.text == b.text ? 1 : 0;
    for (int i = 0; i < 3; ++i) {
      const double scale = std::fmax(std::fabs(a.u[i]), std::fabs(b.u[i]));
      if (scale > 0) largest = std::fmax(largest, std::fabs(a.u[i] - b.u[i]) / scale);
    }
  }
  const bool sameFrequencies = results[0].frequencies == results[1].frequencies;
  const bool agree = largest <= 1e-6 && sameFrequencies;
  failures += agree ? 0 : 1;
  std::printf(
      "\nISO against ANISO: %zu of %zu displacement lines printed identically, largest "
      "relative difference %.1e; frequencies %s  %s\n",
      same, results[0].displacements.size(), largest, sameFrequencies ? "identical" : "differ",
      agree ? "ok" : "FAILED");

  if (keep) {
    std::printf("decks and solver output kept in %s\n", directory.c_str());
  } else {
    RemoveDirectory(directory);
  }
  std::printf(failures == 0 ? "all comparisons hold\n" : "some comparisons FAILED\n");
  return failures == 0 ? 0 : 1;
}
