// Documents as a host keeps its model in them: names, files and streams, catalogs, the
// growth of the format from one minor version to the next, and Identical.

#include <gtest/gtest.h>

#include <cstdio>
#include <cstring>
#include <fstream>
#include <memory>
#include <sstream>
#include <string>
#include <vector>

#include "materials/kvMaterialRecord.h"
#include "support/kinds.h"
#include "support/test_support.h"

namespace kvtest {
namespace {

using Nelvar::Kivo::Materials::kvMaterialCatalog;
using Nelvar::Kivo::Materials::kvMaterialElastic;
using Nelvar::Kivo::Materials::kvMaterialMass;
using Nelvar::Kivo::Materials::kvMaterialNames;
using Nelvar::Kivo::Materials::kvMaterialRecord;
using Nelvar::Kivo::Materials::kvMaterialRecordError;
// The list owns its materials. ReadDocument returns the same type, so a result read back can be
// written again as it is.
typedef std::vector<std::unique_ptr<kvMaterial>> Materials;

// Three materials whose places matter: the tests set names by index, and 0, 1 and 2 are the
// indexes in use. A name at index 3 is therefore already beyond the model.
Materials Model() {
  Materials m;
  m.emplace_back(new kvMaterialElastic(7.85, 0.05, 0.5, 210, 0.3, 1, 0.355));
  m.emplace_back(new kvMaterialMass(6, 2.5));
  m.emplace_back(new kvMaterialElastic(2.7, 0.05, 0.5, 70, 0.33, 1, 0.25));
  return m;
}

// The start of a document up to the opening bracket of its list. A caller adds the records and
// closes with "]}". The writer puts a newline after the bracket, so a comparison with written text
// needs it added.
std::string Header(const char* version) {
  return std::string("{\"format\":\"kvMaterials\",\"version\":\"") + version + "\",\"materials\":[";
}

// The first material of Model() as the writer spells it, without a name. Tests add a member by
// dropping the last brace and appending the member and a new brace.
const std::string kElastic =
    "{\"kind\":\"kvMaterialElastic\",\"density\":7.85,\"damp\":0.05,\"alpha\":0.5,"
    "\"young\":210.0,\"poisson\":0.3,\"iyld\":1,\"yield\":0.355}";

// The error a read raises: its path and reason.
template <class Read>
kvMaterialRecordError ErrorOf(Read read) {
  // The error is returned by value, so it outlives the catch block and its path, reason and file
  // can be checked one by one. An exception of another type passes through and fails the test.
  try {
    read();
  } catch (const kvMaterialRecordError& e) {
    return e;
  }
  // This failure does not stop the test. The empty error returned next lets the caller's own
  // checks run and fail as well.
  ADD_FAILURE() << "no error";
  return kvMaterialRecordError("", 0, "");
}

TEST(MaterialDocument_Names, ComeBackAndAreWrittenAgainUnchanged) {
  const Materials model = Model();
  kvMaterialNames names;
  names.SetName(0, "S355");
  names.SetName(2, "Al \"6061\"\\ \xc3\xa4\n");  // quotes, backslash, UTF-8, a control character
  const std::string text = kvMaterialRecord::WriteDocument(model, names);
  // A search with rfind from position 0 can match only at position 0, so this asks whether the
  // text starts with the header. The version is 1.1 because the document holds names.
  EXPECT_EQ(text.rfind(Header("1.1") + "\n{\"kind\":\"kvMaterialElastic\",\"name\":\"S355\",", 0),
            0u)
      << text;
  EXPECT_NE(text.find("\"name\":\"Al \\\"6061\\\"\\\\ \xc3\xa4\\u000a\""), std::string::npos)
      << text;

  kvMaterialNames read;
  // A name set before the read shows that reading replaces the names instead of merging them. Were
  // index 7 kept, the size below would be 8 and not 3.
  read.SetName(7, "left over");
  const Materials back = kvMaterialRecord::ReadDocument(text, read);
  ASSERT_EQ(back.size(), 3u);
  EXPECT_EQ(read.Name(0), "S355");
  EXPECT_EQ(read.Name(1), "");
  EXPECT_EQ(read.Name(2), names.Name(2));
  EXPECT_EQ(read.Size(), 3u);
  EXPECT_EQ(read.Find("S355"), 0u);
  EXPECT_EQ(kvMaterialRecord::WriteDocument(back, read), text);
  for (std::size_t i = 0; i < back.size(); ++i) {
    EXPECT_TRUE(kvMaterialRecord::Identical(*model[i], *back[i]));
  }
  // Read without names, the document gives its materials alone.
  EXPECT_EQ(kvMaterialRecord::WriteDocument(kvMaterialRecord::ReadDocument(text)),
            kvMaterialRecord::WriteDocument(model));
}

// The bounds of a record are found outside its strings: braces, quotes and backslashes in a
// name, at every place relative to the 16-byte steps of the scan, the text ending anywhere.
TEST(MaterialDocument_Names, HoldBracesQuotesAndBackslashesAnywhere) {
  const Materials model = Model();
  // Forty shifts move the special characters through more than two 16-byte steps. The two
  // remainders vary the run of closing braces from 0 to 6 and the run of backslashes from 0 to 4,
  // each backslash being doubled in the text.
  for (std::size_t shift = 0; shift < 40; ++shift) {
    kvMaterialNames names;
    names.SetName(0, std::string(shift, 'x') + "}\\\"{\\" + std::string(shift % 7, '}'));
    // With a remainder of 0 this name is empty, which is the same as no name, and reading must
    // give the empty name back.
    names.SetName(1, std::string(shift % 5, '\\'));
    const std::string text = kvMaterialRecord::WriteDocument(model, names);
    kvMaterialNames read;
    const Materials back = kvMaterialRecord::ReadDocument(text, read);
    ASSERT_EQ(back.size(), 3u) << text;
    EXPECT_EQ(read.Name(0), names.Name(0));
    EXPECT_EQ(read.Name(1), names.Name(1));
    // Cut before its last record ends, the document is unterminated there.
    const std::string cut = text.substr(0, text.rfind('}', text.size() - 3));
    // The search for the cut starts at size - 3, which passes over the document's own closing
    // brace and the newline after it. It finds the brace that ends the third record, and the text
    // stops just before it.
    EXPECT_EQ(ErrorOf([&] { kvMaterialRecord::ReadDocument(cut); }).Path(), "materials[2]") << cut;
  }
}

TEST(MaterialDocument_Names, FindGivesTheFirstOfANameAndFollowsChanges) {
  kvMaterialNames names;
  EXPECT_EQ(names.Find("a"), kvMaterialNames::kNone);
  names.SetName(3, "a");
  // Index 1 is set after index 3, so the lookup below shows that the lowest index wins and not the
  // name set first.
  names.SetName(1, "a");
  names.SetName(2, "b");
  EXPECT_EQ(names.Find("a"), 1u);
  // The size is the highest named index plus one, 3 + 1 here, although index 0 has no name.
  EXPECT_EQ(names.Size(), 4u);
  names.SetName(1, "c");
  // Once index 1 is renamed, the lookup has to fall back to the other holder of the name. A
  // remembered answer of 1 would now be wrong.
  EXPECT_EQ(names.Find("a"), 3u);
  EXPECT_EQ(names.Find("c"), 1u);
  // The copy is taken before the next change and must not follow it: it still finds "a" at 3 after
  // the original has lost it.
  const kvMaterialNames copy = names;
  names.SetName(3, "");
  EXPECT_EQ(names.Find("a"), kvMaterialNames::kNone);
  // An empty name removes the entry. The last named index is now 2, so the size shrinks from 4 to
  // 3.
  EXPECT_EQ(names.Size(), 3u);
  EXPECT_EQ(copy.Find("a"), 3u);
  // Index 0 has no name, but a search for the empty name does not find it. Asking for a name
  // beyond the size gives an empty one and no error.
  EXPECT_EQ(names.Find(""), kvMaterialNames::kNone);
  EXPECT_EQ(names.Name(100), "");
  kvMaterialNames moved = std::move(names);
  EXPECT_EQ(moved.Find("b"), 2u);
  moved.Clear();
  EXPECT_EQ(moved.Size(), 0u);
}

TEST(MaterialDocument_Names, ErrorsOfNames) {
  const Materials model = Model();
  kvMaterialNames beyond;
  // The model ends at index 2. A name that belongs to no material is an error, since leaving it
  // out silently would lose it.
  beyond.SetName(3, "x");
  EXPECT_THROW(kvMaterialRecord::WriteDocument(model, beyond), kvMaterialRecordError);
  kvMaterialNames notText;
  // The byte 0xff occurs nowhere in UTF-8, so the writer refuses the name, and the path tells
  // which material has it.
  notText.SetName(1, "\xff");
  EXPECT_EQ(ErrorOf([&] { kvMaterialRecord::WriteDocument(model, notText); }).Path(),
            "materials[1].name");

  // The last brace is replaced by a further member and a new brace, which keeps the record well
  // formed.
  const std::string named = kElastic.substr(0, kElastic.size() - 1) + ",\"name\":\"x\"}";
  struct Case {
    std::string text;
    const char* path;
    const char* reason;
  };
  const Case cases[] = {
      {named, "name", "unknown field \"name\""},  // a record of its own has none
      {Header("1.1") + kElastic.substr(0, kElastic.size() - 1) + ",\"name\":5}]}",
       "materials[0].name", "expected a string"},
      {Header("1.1") + named.substr(0, named.size() - 1) + ",\"name\":\"y\"}]}",
       "materials[0].name", "duplicate field"},
  };
  for (const Case& c : cases) {
    kvMaterialNames names;
    names.SetName(0, "kept");
    const kvMaterialRecordError e = ErrorOf([&] {
      // A record begins with {"kind and a document with {"format, so the character at index 2, k
      // or f, tells which reader the case is for.
      if (c.text[0] == '{' && c.text[2] == 'k') {
        kvMaterialRecord::Read(c.text);
      } else {
        kvMaterialRecord::ReadDocument(c.text, names);
      }
    });
    EXPECT_EQ(e.Path(), c.path) << e.what();
    EXPECT_NE(e.Reason().find(c.reason), std::string::npos) << e.what();
    // A reader that filled in the names as it went would have cleared or overwritten this entry
    // before it met the fault.
    EXPECT_EQ(names.Name(0), "kept");  // a failed read changes nothing
  }
}

// What a minor version may add: a member with a default (here "name", added in 1.1). A
// document leaves out a member that holds its default and names the oldest version that
// holds what it holds; a reader takes every older version, and a newer one that holds only
// what it knows.
TEST(MaterialDocument_Versions, GrowByMinorVersionsWithoutLoss) {
  const Materials model = Model();
  EXPECT_GE(kvMaterialRecord::VersionMinor(), 1);  // 1.1 added names
  kvMaterialNames unnamed;
  // Setting an empty name counts as setting none, so both the text and its version must be those
  // of a document without names.
  unnamed.SetName(1, "");
  const std::string plain = kvMaterialRecord::WriteDocument(model, unnamed);
  EXPECT_EQ(plain, kvMaterialRecord::WriteDocument(model));
  // Nothing in the document needs 1.1, so it states 1.0 and older readers can still take it.
  EXPECT_EQ(plain.rfind(Header("1.0"), 0), 0u) << plain;
  EXPECT_EQ(plain.find("\"name\""), std::string::npos);

  for (const char* version : {"1.0", "1.1", "1.7"}) {
    SCOPED_TRACE(version);
    kvMaterialNames names;
    const Materials read = kvMaterialRecord::ReadDocument(Header(version) + kElastic + "]}", names);
    ASSERT_EQ(read.size(), 1u);
    EXPECT_EQ(names.Size(), 0u);
  }

  // What this reader does not know, in a newer document: refused, with its path and the
  // document's version.
  const std::string creep = kElastic.substr(0, kElastic.size() - 1) + ",\"creep\":1.0}";
  // A kind this library does not have. A newer minor version may add kinds as well as members, and
  // both are reported in the same way.
  const std::string plastic = "{\"kind\":\"kvMaterialPlastic\"}";
  // In the second document the version follows the materials. The reason still has to state it, so
  // the reader must know the version before it reports a fault in a record.
  const std::pair<std::string, const char*> newer[] = {
      {Header("1.99") + creep + "]}", "materials[0].creep"},
      {"{\"materials\":[" + creep + "],\"version\":\"1.99\",\"format\":\"kvMaterials\"}",
       "materials[0].creep"},
      {Header("1.99") + plastic + "]}", "materials[0].kind"},
  };
  for (const auto& c : newer) {
    const kvMaterialRecordError e = ErrorOf([&] { kvMaterialRecord::ReadDocument(c.first); });
    EXPECT_EQ(e.Path(), c.second) << e.what();
    EXPECT_NE(e.Reason().find("the document is of version 1.99"), std::string::npos) << e.what();
  }
  // Of this version or older, the same is a plain fault.
  const kvMaterialRecordError e =
      ErrorOf([&] { kvMaterialRecord::ReadDocument(Header("1.1") + creep + "]}"); });
  // The whole reason is compared, to show that no remark about the document's version is added
  // here.
  EXPECT_EQ(e.Reason(), "unknown field \"creep\"");
}

TEST(MaterialDocument_Symmetry, WritesWhatReadDocumentAndACatalogHold) {
  const Materials model = Model();
  const std::string text = kvMaterialRecord::WriteDocument(model);
  EXPECT_EQ(kvMaterialRecord::WriteDocument(kvMaterialRecord::ReadDocument(text)), text);

  kvMaterialCatalog catalog;
  for (const auto& m : model) catalog.Insert(*m);
  // Inserting an equal material again must add nothing. The comparison with the text of three
  // records also shows that the catalog writes its materials in the order of their insertion.
  catalog.Insert(*model[0]);  // held already
  EXPECT_EQ(kvMaterialRecord::WriteDocument(catalog), text);
}

TEST(MaterialDocument_Symmetry, StreamsAndFilesRoundTrip) {
  const Materials model = Model();
  kvMaterialNames names;
  names.SetName(2, "Al");
  const std::string text = kvMaterialRecord::WriteDocument(model, names);

  std::stringstream stream;
  // Text already in the stream shows that writing appends to it. Taking these five bytes out again
  // leaves the stream at the first byte of the document, where reading must begin.
  stream << "ahead";
  kvMaterialRecord::WriteDocument(stream, model, names);
  EXPECT_EQ(stream.str(), "ahead" + text);
  std::string ahead(5, ' ');
  stream.read(&ahead[0], 5);
  kvMaterialNames fromStream;
  EXPECT_EQ(kvMaterialRecord::WriteDocument(kvMaterialRecord::ReadDocument(stream, fromStream),
                                            fromStream),
            text);

  const std::string path = ::testing::TempDir() + "kvMaterialDocument_test.json";
  kvMaterialRecord::WriteDocumentFile(path, model, names);
  kvMaterialNames fromFile;
  EXPECT_EQ(
      kvMaterialRecord::WriteDocument(kvMaterialRecord::ReadDocumentFile(path, fromFile), fromFile),
      text);
  // This document is shorter than the named one it replaces. Bytes left over from the old file
  // would stand after its end and make the read fail.
  kvMaterialRecord::WriteDocumentFile(path, model);  // replaces the file
  EXPECT_EQ(kvMaterialRecord::WriteDocument(kvMaterialRecord::ReadDocumentFile(path)),
            kvMaterialRecord::WriteDocument(model));

  // Every error names the file.
  std::ofstream(path) << Header("1.0") + "{\"kind\":\"kvMaterialElastic\",\"young\":true}]}";
  // The temporary output stream was closed at the end of its statement, so the file is complete
  // here. The header takes 53 bytes and the record 36 up to the value true, which gives the byte
  // 89 expected below.
  kvMaterialRecordError e = ErrorOf([&] { kvMaterialRecord::ReadDocumentFile(path); });
  EXPECT_EQ(e.File(), path);
  EXPECT_EQ(e.Path(), "materials[0].young");
  EXPECT_EQ(std::string(e.what()).rfind(path + ": materials[0].young, byte 89: ", 0), 0u)
      << e.what();
  // With the file gone, opening it fails. The error is of the same class and names the file, but
  // has no path or byte in front of its reason.
  std::remove(path.c_str());
  e = ErrorOf([&] { kvMaterialRecord::ReadDocumentFile(path); });
  EXPECT_EQ(e.File(), path);
  EXPECT_EQ(std::string(e.what()).rfind(path + ": cannot be opened: ", 0), 0u) << e.what();
  e = ErrorOf([&] { kvMaterialRecord::WriteDocumentFile(path + "/no/such/dir", model); });
  EXPECT_EQ(e.File(), path + "/no/such/dir");
}

TEST(MaterialDocument_Identical, SameClassAndEveryStoredBit) {
  const double nan = kNaN;
  double payload = 0;
  const unsigned long long bits = 0x7ff8000000000123ULL;
  // The bits are copied because arithmetic gives no control over the payload of a NaN. This one
  // carries 0x123 in its low bits.
  std::memcpy(&payload, &bits, sizeof payload);
  // The accuracy governs ==, which then takes 210 and 210 + 1e-9 as equal. Identical must not be
  // affected by it.
  const ScopedAccuracy accuracy(1e-6);
  struct Case {
    const char* what;
    std::unique_ptr<kvMaterial> a, b;
    bool identical;
  };
  std::vector<Case> cases;
  // Only the Young value differs between these materials, so that value alone decides the outcome
  // of a case.
  const auto elastic = [](double young) {
    return std::unique_ptr<kvMaterial>(new kvMaterialElastic(7.85, 0.05, 0.5, young, 0.3, 1, 0.3));
  };
  cases.push_back({"the same values", elastic(210), elastic(210), true});
  cases.push_back(
      {"within the accuracy, == but not identical", elastic(210), elastic(210 + 1e-9), false});
  cases.push_back({"signed zeros", elastic(0.0), elastic(-0.0), false});
  cases.push_back({"NaN, never ==", elastic(nan), elastic(nan), true});
  cases.push_back({"NaN payloads", elastic(nan), elastic(payload), false});
  cases.push_back(
      {"another kind", elastic(0), std::unique_ptr<kvMaterial>(new kvMaterialMass()), false});
  // Both sides have one class and equal values, yet the answer is false: Identical answers true
  // only for the kinds the library knows.
  cases.push_back({"a host class",
                   std::unique_ptr<kvMaterial>(new HostElastic(1, 2, 3, 4, 5, 6, 7)),
                   std::unique_ptr<kvMaterial>(new HostElastic(1, 2, 3, 4, 5, 6, 7)), false});
  // Both materials get the same count of 2 and equal layers. Only the lengths of the lists, 2 and
  // 1, differ.
  Record2 layer = {};
  cases.push_back(
      {"layer lists of other lengths",
       std::unique_ptr<kvMaterial>(new Nelvar::Kivo::Materials::kvMaterialAnisotropic2d2order(
           1, 2, vec3d(), {layer, layer})),
       std::unique_ptr<kvMaterial>(
           new Nelvar::Kivo::Materials::kvMaterialAnisotropic2d2order(1, 2, vec3d(), {layer})),
       false});
  for (const Case& c : cases) {
    EXPECT_EQ(kvMaterialRecord::Identical(*c.a, *c.b), c.identical) << c.what;
    // The answer must not depend on the order of the arguments.
    EXPECT_EQ(kvMaterialRecord::Identical(*c.b, *c.a), c.identical) << c.what;
  }
  // Every kind comes back from its record identical.
  LibraryKinds::ForEach([](auto row) {
    typedef decltype(row) K;
    // A default material may hold NaN, which == would never accept. Identical compares the bits,
    // so such a kind passes too.
    const typename K::Material m;
    EXPECT_TRUE(kvMaterialRecord::Identical(m, *kvMaterialRecord::Read(kvMaterialRecord::Write(m))))
        << K::kName;
  });
}

}  // namespace
}  // namespace kvtest
