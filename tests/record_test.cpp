/*
 * Checks the text form of materials from both sides: what is written reads back bit for bit, and
 * what cannot be read or written raises one kind of error that says where. A list of materials
 * with extreme values feeds the round trips and the threaded test. The tests of errors start from
 * one valid elastic record, change a piece of it and compare the path, the byte offset and the
 * reason. Helpers wrap such records in a document whose header has a fixed layout, and some tests
 * edit that header by position.
 */
#include "materials/kvMaterialRecord.h"

#include <gtest/gtest.h>

#include <cfloat>
#include <climits>
#include <cstdint>
#include <memory>
#include <string>
#include <thread>
#include <vector>

#include "support/kinds.h"
#include "support/stored_values.h"
#include "support/test_support.h"

namespace kvtest {
namespace {

using Nelvar::Kivo::Materials::kvMaterialAnisotropic2d1order;
using Nelvar::Kivo::Materials::kvMaterialAnisotropic2d2order;
using Nelvar::Kivo::Materials::kvMaterialElastic;
using Nelvar::Kivo::Materials::kvMaterialGeneralSpring;
using Nelvar::Kivo::Materials::kvMaterialIsotropicShear;
using Nelvar::Kivo::Materials::kvMaterialMass;
using Nelvar::Kivo::Materials::kvMaterialRecord;
using Nelvar::Kivo::Materials::kvMaterialRecordError;
using Nelvar::Kivo::Materials::kvMaterialSpringToGround;
typedef Record2 Layer;

typedef std::vector<std::unique_ptr<kvMaterial>> Materials;

// The same stored values, description, order and equality as the original.
void ExpectIdentical(const kvMaterial& original, const kvMaterial& read) {
  // Bits are compared and not numbers, since NaN differs from itself and -0.0 equals 0.0 as
  // numbers.
  EXPECT_EQ(StoredValues(original).Bits(), StoredValues(read).Bits()) << original.Description();
  EXPECT_EQ(original.Description(), read.Description());
  EXPECT_FALSE(original < read);
  EXPECT_FALSE(read < original);
  // The accuracy for == is set for the rest of this function only.
  const ScopedAccuracy accuracy(1e-9);
  const std::unique_ptr<kvMaterial> clone(original.Clone());
  // Equality with a clone is the yardstick: for a material with NaN both sides may be false, and
  // that is still agreement. The next line asks the same with the operands exchanged.
  EXPECT_EQ(original == *clone, original == read) << original.Description();
  EXPECT_EQ(original == *clone, read == original);
}

// One of each kind, at the edges of what the records must keep.
Materials EdgeMaterials() {
  const double nan = kNaN;
  // A quarter of the smallest normal double is subnormal and exact, as dividing by a power of two
  // loses no bit here.
  const double subnormal = DBL_MIN / 4;
  Materials m;
  m.emplace_back(new kvMaterialElastic(7.85, 0.05, 0.5, 210, 0.3, 1, 0.355));
  // The negative zero, the signs of NaN and infinity and the lowest 32-bit integer would each be
  // lost by a plain conversion to decimal text or by a narrower range.
  m.emplace_back(new kvMaterialElastic(-0.0, nan, -nan, kInf, -kInf, INT32_MIN, subnormal));
  // Values such as 1.0 / 3 and 0.1 have no exact binary form, so the text needs enough digits to
  // lead back to the same double.
  m.emplace_back(new kvMaterialElastic(DBL_MAX, -DBL_MAX, 1e22, 1.0 / 3, 0.1, INT32_MAX, 5e-324));

  Record1 record = {1, 2, 3, 4, 5, 6, 0.3, 0.3, 1, 3, 0.25, 0.75};
  m.emplace_back(new kvMaterialAnisotropic2d1order(7.85, vec3d(1, -0.0, nan), record));
  // Damping and alpha no longer the means of the pairs.
  std::unique_ptr<kvMaterialAnisotropic2d1order> assigned(
      new kvMaterialAnisotropic2d1order(1.0, vec3d(0, 0, 1), record));
  // Assigning through the base reference replaces only the standard values, here density 2.0,
  // damping 0.7 and alpha 0.9, and leaves the axes and the record. The text must store these
  // values, because a reader could not work them out from the pairs.
  static_cast<kvStandardMaterial&>(*assigned) = kvMaterialElastic(2.0, 0.7, 0.9, 0, 0, 0, 0);
  m.push_back(std::move(assigned));

  Layer first = {100, 0, 1, 2, 3, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, -0.0, 1, 3, 0.25, 0.75};
  Layer second = first;
  // The second layer differs from the first, so layers that are swapped, repeated or dropped show
  // up in the comparison.
  second.d21 = nan;
  second.pairB2 = -kInf;
  m.emplace_back(new kvMaterialAnisotropic2d2order(7.85, 1, vec3d(1, 0, 0), {first}));
  // A count that differs from the list's length, after an assignment of the standard values.
  std::unique_ptr<kvMaterialAnisotropic2d2order> layered(
      new kvMaterialAnisotropic2d2order(3.0, 5, vec3d(0, 1, 0), {first, second, first}));
  // The list has three layers while the count stays 5. A reader that took the count from the list,
  // or the length from the count, would not give this material back.
  static_cast<kvStandardMaterial&>(*layered) = kvMaterialElastic(4.0, -0.5, 1e-300, 0, 0, 0, 0);
  m.push_back(std::move(layered));

  m.emplace_back(new kvMaterialIsotropicShear(7.85, 0.02, 0.5, 91, 0.3, 2, false));
  // A negative modulus and a Poisson value of 1.5 make no physical sense, but a record keeps
  // values and does not judge them.
  m.emplace_back(new kvMaterialIsotropicShear(7.85, 0.02, 0.5, -91, 1.5, 0.0, true));
  m.emplace_back(new kvMaterialIsotropicShear());  // its record holds NaN (0 / 0)
  std::unique_ptr<kvMaterialIsotropicShear> shear(
      new kvMaterialIsotropicShear(1, 2, 3, 100, 0.25, 1, true));
  // The standard values now disagree with those the shear material was built from, so the record
  // has to carry both.
  static_cast<kvStandardMaterial&>(*shear) = kvMaterialElastic(5.0, 6.0, 7.0, 0, 0, 0, 0);
  m.push_back(std::move(shear));

  std::vector<double> terms(78);
  // Distinct terms reveal any that change places. Many of them, such as 1/3 at index 2, also need
  // all their digits.
  for (std::size_t i = 0; i < terms.size(); ++i) terms[i] = 1.0 / static_cast<double>(i + 1);
  // Index 5 lies within the 21 terms that a mass record lists, so the mass built from these terms
  // holds a NaN too. Index 77 is the last term of the springs.
  terms[5] = nan;
  terms[77] = -0.0;
  // The three integers differ in sign and size, two of them at the 32-bit limits, so an exchange
  // or a truncation is noticed.
  m.emplace_back(new kvMaterialGeneralSpring(-1, INT32_MAX, INT32_MIN, terms.data()));
  std::unique_ptr<kvMaterialSpringToGround> spring(new kvMaterialSpringToGround(6, terms.data()));
  static_cast<kvStandardMaterial&>(*spring) = kvMaterialElastic(1.5, 2.5, 3.5, 0, 0, 0, 0);
  m.push_back(std::move(spring));

  m.emplace_back(new kvMaterialMass(6, 2.5));
  m.emplace_back(new kvMaterialMass(3, terms.data()));
  std::unique_ptr<kvMaterialMass> changed(new kvMaterialMass(-7, -0.0));
  // The matrix is replaced after construction, so its terms no longer follow from the scalar mass.
  // The 21 terms run from index 50 to 70, inside the 78.
  changed->SetMassMatrix(terms.data() + 50);
  m.push_back(std::move(changed));
  m.emplace_back(new kvMaterialMass());
  return m;
}

// The pointers keep the order of the list and own nothing, so the list must outlive them.
std::vector<const kvMaterial*> Pointers(const Materials& materials) {
  std::vector<const kvMaterial*> pointers;
  for (const auto& m : materials) pointers.push_back(m.get());
  return pointers;
}

TEST(MaterialRecord, EveryKindComesBackIdentical) {
  for (const auto& m : EdgeMaterials()) {
    const std::string record = kvMaterialRecord::Write(*m);
    const std::unique_ptr<kvMaterial> read = kvMaterialRecord::Read(record);
    // Stops the test here, before the comparison would dereference a null pointer.
    ASSERT_NE(read, nullptr);
    ExpectIdentical(*m, *read);
    // Writing what was read must give the same text again. This catches a change of spelling that
    // the comparison of values cannot see.
    EXPECT_EQ(record, kvMaterialRecord::Write(*read));
  }
}

TEST(MaterialRecord, DocumentComesBackIdenticalInOrder) {
  const Materials materials = EdgeMaterials();
  const std::string document = kvMaterialRecord::WriteDocument(Pointers(materials));
  const Materials read = kvMaterialRecord::ReadDocument(document);
  // Without equal sizes the loop below could index past the end of one of the lists.
  ASSERT_EQ(read.size(), materials.size());
  for (std::size_t i = 0; i < read.size(); ++i) ExpectIdentical(*materials[i], *read[i]);

  // A document without materials is valid and reads as an empty list.
  EXPECT_TRUE(kvMaterialRecord::ReadDocument(kvMaterialRecord::WriteDocument({})).empty());
}

TEST(MaterialRecord, TextNamesEveryValueAndKeepsSpecialValues) {
  // A double with a whole value is written with a fraction, 210.0, while an integer such as iyld
  // is written without one. The reader relies on this for integers and refuses 1.0 there.
  EXPECT_EQ(kvMaterialRecord::Write(kvMaterialElastic(7.85, 0.05, 0.5, 210, 0.3, 1, 0.355)),
            "{\"kind\":\"kvMaterialElastic\",\"density\":7.85,\"damp\":0.05,\"alpha\":0.5,"
            "\"young\":210.0,\"poisson\":0.3,\"iyld\":1,\"yield\":0.355}");
  // JSON has no number for NaN or infinity, so these are written as strings. The sign is kept for
  // NaN and for zero as well.
  EXPECT_EQ(kvMaterialRecord::Write(kvMaterialElastic(-0.0, kNaN, -kNaN, kInf, -kInf, -1, 1e300)),
            "{\"kind\":\"kvMaterialElastic\",\"density\":-0.0,\"damp\":\"NaN\",\"alpha\":\"-NaN\","
            "\"young\":\"Infinity\",\"poisson\":\"-Infinity\",\"iyld\":-1,\"yield\":1e+300}");
  // The shear material writes the arguments it was built from and a JSON boolean, not the
  // attributes derived from them.
  EXPECT_EQ(kvMaterialRecord::Write(kvMaterialIsotropicShear(1, 2, 3, 4, 0.5, 6, true)),
            "{\"kind\":\"kvMaterialIsotropicShear\",\"density\":1.0,\"damp\":2.0,\"alpha\":3.0,"
            "\"young\":4.0,\"poisson\":0.5,\"axialReduction\":6.0,\"secondOrder\":true}");
  // An empty model names the oldest version, 1.0, and the text ends with a newline.
  EXPECT_EQ(kvMaterialRecord::WriteDocument({}),
            "{\"format\":\"kvMaterials\",\"version\":\"1.0\",\"materials\":[]}\n");
}

// One faulty text with the place and a part of the message its error must give. The path is empty
// where the fault belongs to the document as a whole and not to one of its members.
struct BadInput {
  const char* what;
  std::string text;
  const char* path;
  const char* message;  // a part of the message
};

// The tests count on this exact spelling: the format name starts at byte 11 and has 11 characters,
// the version starts at byte 35 and has 3. A change to the text before them moves these positions.
std::string Document(const std::string& records) {
  return "{\"format\":\"kvMaterials\",\"version\":\"1.0\",\"materials\":[" + records + "]}";
}

// Valid as it stands and spelled as the writer spells it. The replacements below look for pieces
// of it, so a change here must keep those pieces.
const std::string kElastic =
    "{\"kind\":\"kvMaterialElastic\",\"density\":7.85,\"damp\":0.05,\"alpha\":0.5,"
    "\"young\":210.0,\"poisson\":0.3,\"iyld\":1,\"yield\":0.355}";

// kElastic with one piece replaced.
std::string Elastic(const std::string& from, const std::string& to) {
  std::string text = kElastic;
  // Only the first occurrence is replaced: "0.3" finds the Poisson value and not the start of
  // 0.355. A piece that does not occur makes replace throw, so a mistyped case cannot pass
  // unnoticed.
  text.replace(text.find(from), from.size(), to);
  return text;
}

// The closing bracket is left off so that a case can shorten or extend the list. The first 80
// characters are the bracket, 19 numbers with their commas and one more number: 20 numbers and no
// trailing comma.
const std::string kTerms21 =
    "[0.0,0.0,0.0,0.0,0.0,0.0,0.0,0.0,0.0,0.0,0.0,0.0,0.0,0.0,0.0,0.0,0.0,0.0,0.0,0.0,0.0";

TEST(MaterialRecord, BadDocumentsRaiseTheOneErrorNamingWhere) {
  // Each text has one fault in an otherwise valid document. The unterminated one keeps 80 bytes,
  // 53 of the header and 27 of the record, and so ends right after the kind. A replacement of no
  // characters at position 1 inserts a member behind the opening brace.
  const BadInput cases[] = {
      {"malformed JSON", Document(kElastic + "," + Elastic("0.3", "0.3.1")), "materials[1].poisson",
       "malformed JSON"},
      {"unterminated", Document(kElastic).substr(0, 80), "materials[0]", "unterminated record"},
      {"unknown kind", Document(Elastic("kvMaterialElastic", "kvMaterialPlastic")),
       "materials[0].kind", "unknown kind \"kvMaterialPlastic\""},
      {"no kind", Document("{\"density\":1.0}"), "materials[0]", "missing field \"kind\""},
      {"duplicate kind",
       Document(Elastic("\"density\"", "\"kind\":\"kvMaterialMass\",\"density\"")),
       "materials[0].kind", "duplicate field"},
      {"missing field", Document(Elastic(",\"poisson\":0.3", "")), "materials[0]",
       "missing field \"poisson\""},
      {"duplicate field", Document(Elastic("\"young\":210.0", "\"young\":210.0,\"young\":1.0")),
       "materials[0].young", "duplicate field"},
      {"unknown field", Document(Elastic("\"young\"", "\"youngs\"")), "materials[0].youngs",
       "unknown field \"youngs\""},
      {"wrong type", Document(Elastic("210.0", "\"210\"")), "materials[0].young",
       "expected a number"},
      {"integer with a fraction", Document(Elastic("\"iyld\":1", "\"iyld\":1.0")),
       "materials[0].iyld", "expected an integer"},
      {"integer beyond 32 bits", Document(Elastic("\"iyld\":1", "\"iyld\":2147483648")),
       "materials[0].iyld", "outside the signed 32-bit range"},
      {"integer beyond 64 bits", Document(Elastic("\"iyld\":1", "\"iyld\":-99999999999999999999")),
       "materials[0].iyld", "outside the signed 32-bit range"},
      {"short term list",
       Document("{\"kind\":\"kvMaterialMass\",\"ndof\":6,\"mass\":" + kTerms21.substr(0, 80) +
                "],\"scalarMass\":1.0}"),
       "materials[0].mass", "expected 21 numbers, found 20"},
      {"long term list",
       Document("{\"kind\":\"kvMaterialMass\",\"ndof\":6,\"mass\":" + kTerms21 +
                ",1.0],\"scalarMass\":1.0}"),
       "materials[0].mass", "more than 21 numbers"},
      {"axes of two",
       Document("{\"kind\":\"kvMaterialAnisotropic2d2order\",\"density\":1.0,\"damp\":0.0,"
                "\"alpha\":0.0,\"numLay\":1,\"axes\":[1.0,0.0],\"attributes\":[]}"),
       "materials[0].axes", "expected 3 numbers, found 2"},
      {"no layer",
       Document("{\"kind\":\"kvMaterialAnisotropic2d2order\",\"density\":1.0,\"damp\":0.0,"
                "\"alpha\":0.0,\"numLay\":1,\"axes\":[1.0,0.0,0.0],\"attributes\":[]}"),
       "materials[0].attributes", "expected at least one layer"},
      {"field missing in a layer",
       Document("{\"kind\":\"kvMaterialAnisotropic2d2order\",\"density\":1.0,\"damp\":0.0,"
                "\"alpha\":0.0,\"numLay\":1,\"axes\":[1.0,0.0,0.0],\"attributes\":[{}]}"),
       "materials[0].attributes[0]", "missing field \"param1\""},
      {"unknown special value", Document(Elastic("210.0", "\"inf\"")), "materials[0].young",
       "expected a number, or \"NaN\""},
      {"not a record", Document(kElastic + ",[]"), "materials[1]", "expected a record"},
      {"bytes after the end", Document(kElastic) + " x", "", "bytes after the end"},
      {"two documents", Document(kElastic) + Document(kElastic), "", "bytes after the end"},
      {"newer major version", Document(kElastic).replace(35, 3, "2.0"), "version",
       "version 2.0 is newer than this library reads (1.x)"},
      {"other format", Document(kElastic).replace(11, 11, "kvMaterialz"), "format",
       "not a document of the format \"kvMaterials\""},
      {"no materials", "{\"format\":\"kvMaterials\",\"version\":\"1.0\"}", "",
       "missing member \"materials\""},
      {"duplicate member", Document(kElastic).replace(1, 0, "\"version\":\"1.0\","), "version",
       "duplicate member"},
      {"unknown member", Document(kElastic).replace(1, 0, "\"units\":\"SI\","), "units",
       "unknown member \"units\""},
      {"empty text", "", "", "unexpected end of the text"},
  };
  for (const BadInput& c : cases) {
    try {
      kvMaterialRecord::ReadDocument(c.text);
      // A text that is accepted is reported with its label, and the loop goes on with the other
      // cases.
      ADD_FAILURE() << c.what << ": no error";
    } catch (const kvMaterialRecordError& e) {
      EXPECT_EQ(e.Path(), c.path) << c.what << ": " << e.what();
      EXPECT_NE(std::string(e.what()).find(c.message), std::string::npos)
          << c.what << ": " << e.what();
      // The offset may equal the size when the text ends too early. For the empty text both are 0.
      EXPECT_LE(e.Offset(), c.text.size()) << c.what;
    }
  }
}

// Whether text is UTF-8 with no control character: what a log line or a Python str holds.
bool PrintableUtf8(const std::string& text) {
  for (std::size_t i = 0; i < text.size();) {
    const unsigned char c = static_cast<unsigned char>(text[i]);
    // The leading bits of the first byte give the length of the sequence. For example 0xc3 shifted
    // right by 5 is 6, which means two bytes. A byte that cannot start a sequence gets 0.
    std::size_t length = c < 0x80         ? 1
                         : (c >> 5) == 6  ? 2
                         : (c >> 4) == 14 ? 3
                         : (c >> 3) == 30 ? 4
                                          : 0;
    // The length is checked against the end of the text first, so the loop below never reads past
    // it. The control characters are those below 0x20 and 0x7f.
    if (length == 0 || i + length > text.size() || c < 0x20 || c == 0x7f) return false;
    for (std::size_t k = 1; k < length; ++k) {
      // Each following byte must have 10 as its top two bits.
      if ((static_cast<unsigned char>(text[i + k]) >> 6) != 2) return false;
    }
    i += length;
  }
  return true;
}

// Whatever the text holds, a message is "<path>, byte <offset>: <reason>" with a real path,
// the reason whole, printable and bounded: keys and strings from the text are quoted with
// their escapes and cut.
TEST(MaterialRecord, MessagesQuoteWhatTheTextHoldsAndCutIt) {
  // Far longer than the 200 bytes allowed for a whole message, so a key quoted in full would be
  // noticed.
  const std::string longKey(5000, 'k');
  struct Case {
    const char* what;
    bool document;
    std::string text;
    const char* path;
    std::string reason;  // a part of the reason
  };
  const Case cases[] = {
      {"NUL in a key", false, "{\"kind\":\"kvMaterialElastic\",\"density\\u0000\":1}", "",
       "unknown field \"density\\u0000\""},
      {"raw byte that is not UTF-8", true, "{\"\xff\":1}", "", "malformed JSON"},
      {"key that is not UTF-8 in a record", true, Document(Elastic("\"young\"", "\"\xc3\x28\"")),
       "materials[0]", "malformed JSON"},
      {"key forging a path", true,
       Document(Elastic("\"young\"", "\"\\n materials[9].young, byte 1: fake\"")), "materials[0]",
       "unknown field \"\\n materials[9].young, byte 1: fake\""},
      {"long key", true, Document(Elastic("\"young\"", "\"" + longKey + "\"")), "materials[0]",
       "unknown field \"kkkk"},
      {"long kind", true, Document(Elastic("kvMaterialElastic", longKey)), "materials[0].kind",
       "unknown kind \"kkkk"},
      {"kind with quotes and controls", true,
       Document(Elastic("kvMaterialElastic", "a\\\"b\\u0007\\u00e9")), "materials[0].kind",
       "unknown kind \"a\\\"b\\u0007\xc3\xa9\""},
      {"document member with an escape", true,
       Document(kElastic).replace(1, 0, "\"un\\u0000its\":1,"), "",
       "unknown member \"un\\u0000its\""},
      {"long document member", true, Document(kElastic).replace(1, 0, "\"" + longKey + "\":1,"), "",
       "unknown member \"kkkk"},
  };
  for (const Case& c : cases) {
    try {
      if (c.document) {
        kvMaterialRecord::ReadDocument(c.text);
      } else {
        kvMaterialRecord::Read(c.text);
      }
      ADD_FAILURE() << c.what << ": no error";
    } catch (const kvMaterialRecordError& e) {
      const std::string message = e.what();
      EXPECT_EQ(e.Path(), c.path) << c.what << ": " << message;
      // The expected start is built from the error's own path and offset, so the message and the
      // two accessors must agree. Without a path there is no comma either.
      const std::string prefix =
          (e.Path().empty() ? "" : e.Path() + ", ") + "byte " + std::to_string(e.Offset()) + ": ";
      // A wrong start ends the test, as the search below begins where this prefix ends.
      ASSERT_EQ(message.compare(0, prefix.size(), prefix), 0) << c.what << ": " << message;
      // Searching behind the prefix makes sure that the words are found in the reason and not in
      // the path.
      EXPECT_NE(message.find(c.reason, prefix.size()), std::string::npos)
          << c.what << ": " << message;
      EXPECT_TRUE(PrintableUtf8(message)) << c.what << ": " << message;
      // The limit covers the whole message, with path and offset, even for the key of 5000
      // characters.
      EXPECT_LT(message.size(), 200u) << c.what;
      EXPECT_LE(e.Offset(), c.text.size()) << c.what;
    }
  }
}

// Escaped names mean what they spell, whichever way the record is read: a 26-digit number
// for a double is read by the slower way, every other record by the faster one.
TEST(MaterialRecord, EscapedNamesAndStringsMeanWhatTheySpell) {
  // The same record with plain names serves as the reference for each escaped spelling below, and
  // the next one does so for the slower way.
  const std::unique_ptr<kvMaterial> plain = kvMaterialRecord::Read(kElastic);
  const std::unique_ptr<kvMaterial> big =
      kvMaterialRecord::Read(Elastic("210.0", "12345678901234567890123456"));
  // Confirms that the long number was really read as about 1.23457e+25 before the material is used
  // as a reference.
  ASSERT_EQ(big->Description(), "MaterialElastic(7.85, 0.05, 0.5, 1.23457e+25, 0.3, 1, 0.355)");
  const std::pair<const char*, const char*> escapes[] = {
      {"\"kind\"", "\"ki\\u006ed\""},
      {"\"young\"", "\"yo\\u0075ng\""},
      {"\"kvMaterialElastic\"", "\"kvMaterial\\u0045lastic\""},
      {"\"iyld\":1", "\"\\u0069yld\":1"},
  };
  for (const auto& e : escapes) {
    SCOPED_TRACE(e.second);
    const std::string escaped = Elastic(e.first, e.second);
    ExpectIdentical(*plain, *kvMaterialRecord::Read(escaped));
    // The record is also read inside a document, where its bounds are found before its members are
    // read.
    ExpectIdentical(*plain, *kvMaterialRecord::ReadDocument(Document(escaped)).at(0));
    std::string escapedBig = escaped;
    // None of the escapes touches the number 210.0, so it can still be found and replaced here.
    escapedBig.replace(escapedBig.find("210.0"), 5, "12345678901234567890123456");
    ExpectIdentical(*big, *kvMaterialRecord::Read(escapedBig));
  }
  // The escaped name of a member already read is a duplicate, either way.
  for (const char* young : {"210.0", "12345678901234567890123456"}) {
    try {
      kvMaterialRecord::Read(
          Elastic("\"young\":210.0", std::string("\"young\":") + young + ",\"yo\\u0075ng\":1.0"));
      ADD_FAILURE() << "no error";
    } catch (const kvMaterialRecordError& e) {
      // The path gives the name that the escapes spell, not the escaped text.
      EXPECT_EQ(e.Path(), "young") << e.what();
      EXPECT_NE(std::string(e.what()).find("duplicate field"), std::string::npos) << e.what();
    }
  }
  // The document's own names and strings.
  const Materials read = kvMaterialRecord::ReadDocument(
      "{\"form\\u0061t\":\"kvM\\u0061terials\",\"version\":\"1.\\u0030\",\"m\\u0061terials\":[" +
      kElastic + "]}");
  ASSERT_EQ(read.size(), 1u);
  ExpectIdentical(*plain, *read[0]);
}

// A number for a double reads as the double nearest to its text, whichever way the record is
// read: with a 26-digit number elsewhere in it, a record takes the slower way.
TEST(MaterialRecord, NumbersReadAsTheNearestDoubleEitherWay) {
  // A double may be written without a fraction, as in -7, and -0 must keep its sign. Numbers too
  // small for a double become a zero of their own sign, while 4.9e-324 still reads as the smallest
  // subnormal.
  const std::pair<const char*, double> cases[] = {
      {"-0", -0.0},
      {"0", 0.0},
      {"-7", -7.0},
      {"0.5111111111111111111111111", 0.5111111111111111},
      {"12345678901234567890123456", 1.2345678901234568e25},
      {"1e-400", 0.0},
      {"-1e-400", -0.0},
      {"4.9e-324", 4.9e-324},
  };
  for (const auto& c : cases) {
    const std::string fast = Elastic("210.0", c.first);
    std::string slow = fast;
    // The long number goes into the yield, a member the check does not look at, so both texts must
    // give the same Young value.
    slow.replace(slow.find("0.355"), 5, "12345678901234567890123456");
    for (const std::string& text : {fast, slow}) {
      const std::unique_ptr<kvMaterial> read = kvMaterialRecord::Read(text);
      // The cast relies on the kind in the text, which is kvMaterialElastic in each case.
      EXPECT_PRED2(SameDouble, c.second, static_cast<const kvMaterialElastic&>(*read).Young())
          << text;
    }
  }
}

// The format and the version are checked before any record is read, in any member order: a
// document re-saved with sorted keys states its version after its materials.
TEST(MaterialRecord, VersionIsCheckedBeforeTheMaterialsInAnyOrder) {
  // The extra member is unknown to this reader. Were the records read first, the error would name
  // this member and the user would not learn that the document is too new.
  const std::string newer = Elastic("\"yield\"", "\"hardening\":2.0,\"yield\"");
  const std::string orders[] = {
      "{\"format\":\"kvMaterials\",\"materials\":[" + newer + "],\"version\":\"2.0\"}",
      "{\"materials\":[" + newer + "],\"version\":\"2.0\",\"format\":\"kvMaterials\"}",
  };
  for (const std::string& text : orders) {
    try {
      kvMaterialRecord::ReadDocument(text);
      ADD_FAILURE() << "no error";
    } catch (const kvMaterialRecordError& e) {
      // The path tells which check came first: it is the version and not a member of materials[0].
      EXPECT_EQ(e.Path(), "version") << e.what();
      EXPECT_NE(std::string(e.what()).find("newer"), std::string::npos) << e.what();
    }
  }
  try {
    // The record is valid here, so the wrong format at the end of the text is the only reason to
    // refuse the document.
    kvMaterialRecord::ReadDocument("{\"materials\":[" + kElastic +
                                   "],\"version\":\"1.0\",\"format\":\"kvMaterialz\"}");
    ADD_FAILURE() << "no error";
  } catch (const kvMaterialRecordError& e) {
    EXPECT_EQ(e.Path(), "format") << e.what();
  }
  // What follows the materials is read too, before them.
  EXPECT_THROW(kvMaterialRecord::ReadDocument("{\"materials\":[" + kElastic +
                                              "],\"version\":\"1.0\",\"format\":\"kvMaterials\"," +
                                              "\"units\":1}"),
               kvMaterialRecordError);
  // The list is complete but the closing brace of the document is missing. Complete records do not
  // make up for it.
  EXPECT_THROW(kvMaterialRecord::ReadDocument("{\"materials\":[" + kElastic + "]"),
               kvMaterialRecordError);
}

TEST(MaterialRecord, ErrorOffsetPointsAtTheValue) {
  // The fault is in the second record, so an offset counted from the start of that record and not
  // from the start of the document would point to the wrong place.
  const std::string text = Document(kElastic + "," + Elastic("\"iyld\":1", "\"iyld\":true"));
  try {
    kvMaterialRecord::ReadDocument(text);
    FAIL() << "no error";
  } catch (const std::runtime_error& e) {
    // The error was caught as std::runtime_error, as a host with a general handler would do. The
    // cast recovers the class that has the offset.
    const kvMaterialRecordError* error = dynamic_cast<const kvMaterialRecordError*>(&e);
    ASSERT_NE(error, nullptr);
    // The offset is that of the value itself, not of its name or of the record.
    EXPECT_EQ(text.compare(error->Offset(), 4, "true"), 0) << e.what();
    EXPECT_EQ(std::string(e.what()).rfind("materials[1].iyld, byte ", 0), 0u) << e.what();
  }
}

// JSON members have no order: a file re-saved by a tool that sorts its keys reads the same.
TEST(MaterialRecord, MembersAreReadInAnyOrder) {
  // Four members stand before the kind here. They cannot be assigned to a material until the kind
  // is known, and still none may be lost.
  const std::string sorted =
      "{\"alpha\":0.5,\"damp\":0.05,\"density\":7.85,\"iyld\":1,\"kind\":\"kvMaterialElastic\","
      "\"poisson\":0.3,\"yield\":0.355,\"young\":210.0}";
  const std::unique_ptr<kvMaterial> expected = kvMaterialRecord::Read(kElastic);
  ExpectIdentical(*expected, *kvMaterialRecord::Read(sorted));
  const Materials read =
      kvMaterialRecord::ReadDocument("{\"materials\":[" + sorted + "," + kElastic +
                                     "],\"version\":\"1.0\",\"format\":\"kvMaterials\"}");
  ASSERT_EQ(read.size(), 2u);
  // The list holds one sorted and one unsorted record, and both must give the same material.
  for (const auto& m : read) ExpectIdentical(*expected, *m);
  // A member before "kind" is still checked, and named where it is.
  try {
    // The record has a valid young later on, which would also be a duplicate, but the wrong type
    // comes first and is what the error reports. The value follows the brace, the quoted name and
    // the colon, 1 + 7 + 1 bytes, hence offset 9.
    kvMaterialRecord::Read("{\"young\":true," + kElastic.substr(1));
    ADD_FAILURE() << "no error";
  } catch (const kvMaterialRecordError& e) {
    EXPECT_EQ(e.Path(), "young") << e.what();
    EXPECT_EQ(e.Offset(), 9u) << e.what();
  }
}

TEST(MaterialRecord, OlderMinorVersionsAreRead) {
  std::string text = Document(kElastic);
  // Only the minor number changes, and the record holds nothing that 1.0 lacks. The major number
  // decides whether a document is refused outright.
  text.replace(35, 3, "1.7");
  EXPECT_EQ(kvMaterialRecord::ReadDocument(text).size(), 1u);
}

TEST(MaterialRecord, SingleRecordRefusesWhatIsNotOneRecord) {
  // A record must be the whole text. A further brace is refused, and so is a complete document,
  // which has a reader of its own.
  EXPECT_THROW(kvMaterialRecord::Read(kElastic + "}"), kvMaterialRecordError);
  EXPECT_THROW(kvMaterialRecord::Read(Document(kElastic)), kvMaterialRecordError);
  // No member has a default in a record of this kind, so the kind alone is not enough.
  EXPECT_THROW(kvMaterialRecord::Read("{\"kind\":\"kvMaterialElastic\"}"), kvMaterialRecordError);
  // White space before and after the record is allowed.
  EXPECT_NE(kvMaterialRecord::Read(" \n" + kElastic + "\t\r\n"), nullptr);
}

// A class a host derives from kvMaterial directly.
class HostMaterial : public kvMaterial {
 public:
  // The members do no more than complete the interface, as the test below passes this class only
  // to the writer, which has to refuse it by its type.
  HostMaterial* Clone() const override { return new HostMaterial(*this); }
  bool operator==(const kvMaterial&) const override { return false; }
  bool operator<(const kvMaterial&) const override { return false; }
  std::string Description() const override { return "Host()"; }
};

TEST(MaterialRecord, WritingRefusesClassesTheLibraryDoesNotKnow) {
  const kvMaterialElastic elastic;
  const HostElastic derived(1, 2, 3, 4, 5, 6, 7);
  const HostMaterial host;
  for (const kvMaterial* m :
       {static_cast<const kvMaterial*>(&derived), static_cast<const kvMaterial*>(&host)}) {
    // The writer refuses any class it does not know instead of writing the part of it that it
    // could recognise.
    EXPECT_THROW(kvMaterialRecord::Write(*m), kvMaterialRecordError);
    try {
      // The first material is fine, so the path must count and name the second one.
      kvMaterialRecord::WriteDocument({&elastic, m});
      ADD_FAILURE() << "no error";
    } catch (const kvMaterialRecordError& e) {
      EXPECT_EQ(e.Path(), "materials[1]");
      EXPECT_NE(std::string(e.what()).find(ReadableName(*m) + " is not"), std::string::npos)
          << e.what();
      // Some compilers begin the name of a type with the word class. The message must not put the
      // word in front of it a second time.
      EXPECT_EQ(std::string(e.what()).find("class class"), std::string::npos) << e.what();
    }
  }
  // A null entry raises the library's error like any other material that cannot be written.
  EXPECT_THROW(kvMaterialRecord::WriteDocument({&elastic, nullptr}), kvMaterialRecordError);

  // Appending to a host's text: the document follows what was there, or nothing does.
  const kvMaterial* const materials[] = {&elastic, &host};
  std::string text = "kept";
  // With a count of 1 only the elastic material is written, and the host's material behind it is
  // not looked at.
  kvMaterialRecord::WriteDocument(materials, 1, text);
  EXPECT_EQ(text, "kept" + kvMaterialRecord::WriteDocument({&elastic}));
  EXPECT_THROW(kvMaterialRecord::WriteDocument(materials, 2, text), kvMaterialRecordError);
  // The failed call met its fault at the second material, after the first could be written. The
  // text must still be what it was before the call, with no half document at its end.
  EXPECT_EQ(text, "kept" + kvMaterialRecord::WriteDocument({&elastic}));
}

TEST(MaterialRecord, WritingRefusesIntegersNoReaderTakes) {
  if (sizeof(long) == sizeof(std::int32_t)) GTEST_SKIP() << "long holds 32 bits";
  // The conversion comes before the addition, so the sum 2147483648 is computed as a long and does
  // not overflow an int.
  const long beyond = static_cast<long>(INT32_MAX) + 1;
  try {
    // The reader takes integers of 32 bits only. The writer therefore refuses a larger one at
    // once, since otherwise the text would be written and could never be read.
    kvMaterialRecord::Write(kvMaterialElastic(0, 0, 0, 0, 0, beyond, 0));
    FAIL() << "no error";
  } catch (const kvMaterialRecordError& e) {
    EXPECT_EQ(e.Path(), "iyld");
  }
}

TEST(MaterialRecord, ThreadsWriteAndReadAtOnce) {
  const Materials materials = EdgeMaterials();
  const std::vector<const kvMaterial*> pointers = Pointers(materials);
  const std::string document = kvMaterialRecord::WriteDocument(pointers);
  // Each thread has its own element and the vector never grows, so the counts need no lock.
  std::vector<int> mismatches(4, 0);
  std::vector<std::thread> threads;
  for (std::size_t t = 0; t < mismatches.size(); ++t) {
    // The index is captured by value because the loop changes it while the thread runs. The
    // document is shared by reference and only read.
    threads.emplace_back([&, t] {
      for (int round = 0; round < 20; ++round) {
        const Materials read = kvMaterialRecord::ReadDocument(document);
        std::vector<const kvMaterial*> readPointers = Pointers(read);
        // Comparing the text covers all materials and their order in one step. A difference is
        // counted here and checked after the threads have ended.
        if (kvMaterialRecord::WriteDocument(readPointers) != document) ++mismatches[t];
        try {
          // Half a document must raise an error, so the threads also raise and catch errors at the
          // same time as others read. Coming past this call counts as a mismatch.
          kvMaterialRecord::ReadDocument(document.substr(0, document.size() / 2));
          ++mismatches[t];
        } catch (const kvMaterialRecordError&) {
        }
      }
    });
  }
  // All threads must have ended before their counts are read and before the document they share
  // goes out of scope.
  for (std::thread& thread : threads) thread.join();
  EXPECT_EQ(mismatches, std::vector<int>(4, 0));
}

}  // namespace
}  // namespace kvtest
