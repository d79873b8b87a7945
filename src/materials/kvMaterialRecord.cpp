/*
 * Moves material records between memory, streams and files. Writing builds the whole text in a
 * string through detail::WriteDocument or WriteRecord and only then hands it to a stream or file.
 * Reading goes the other way: the whole input is gathered into a string and then parsed by
 * detail::ReadDocument. Failures to open, read or write raise kvMaterialRecordError, and a null
 * names pointer stands for a document handled without names.
 */
#include "materials/kvMaterialRecord.h"

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <istream>
#include <iterator>
#include <memory>
#include <ostream>
#include <string>

#include "detail/kvIdentical.h"
#include "detail/kvRecordFormat.h"
#include "detail/kvRecordReader.h"
#include "detail/kvRecordWriter.h"

namespace Nelvar {
namespace Kivo {
namespace Materials {
namespace {

// The C library need not set errno on a failure, so 0 gets a general text.
std::string SystemReason(int error) {
  return error != 0 ? std::strerror(error) : "an input or output error";
}

struct FileCloser {
  void operator()(std::FILE* file) const { std::fclose(file); }
};
typedef std::unique_ptr<std::FILE, FileCloser> File;

// The bytes of a file.
std::string Contents(const std::string& path) {
  // Cleared so that an error left by an earlier call is not reported as the reason.
  errno = 0;
  // Binary mode keeps the bytes untranslated, so offsets in parse errors match the file.
  const File file(std::fopen(path.c_str(), "rb"));
  if (!file) throw kvMaterialRecordError(path, "cannot be opened: " + SystemReason(errno));
  std::string text;
  char buffer[1 << 16];
  std::size_t read = 0;
  while ((read = std::fread(buffer, 1, sizeof buffer, file.get())) != 0) text.append(buffer, read);
  // fread returns 0 both at the end of the file and on an error; ferror tells them apart.
  if (std::ferror(file.get())) {
    throw kvMaterialRecordError(path, "cannot be read: " + SystemReason(errno));
  }
  return text;
}

// Opening with "wb" empties an existing file, so the text must be complete beforehand.
// WriteDocumentFile builds it as the argument, and a failure while building leaves the file
// untouched.
void Replace(const std::string& path, const std::string& text) {
  errno = 0;
  File file(std::fopen(path.c_str(), "wb"));
  if (!file) throw kvMaterialRecordError(path, "cannot be opened: " + SystemReason(errno));
  const bool written = std::fwrite(text.data(), 1, text.size(), file.get()) == text.size();
  // Buffered bytes may reach the file only on closing, so the result of fclose counts as part of
  // the write. release() keeps FileCloser from closing the file a second time, and the separate
  // statement closes it even after a short write.
  const bool closed = std::fclose(file.release()) == 0;
  if (!written || !closed) {
    throw kvMaterialRecordError(path, "cannot be written: " + SystemReason(errno));
  }
}

std::vector<std::unique_ptr<kvMaterial>> ReadFile(const std::string& path, kvMaterialNames* names) {
  const std::string text = Contents(path);
  try {
    return detail::ReadDocument(text.data(), text.size(), names);
  } catch (const kvMaterialRecordError& e) {
    // The parser sees only text and cannot name the file, so the error is raised again with the
    // file's path added and its place and reason kept.
    throw kvMaterialRecordError(path, e.Path(), e.Offset(), e.Reason());
  }
}

std::string StreamContents(std::istream& in) {
  // The extra parentheses keep this from being parsed as a function declaration. The buffer
  // iterators do not skip white space, so offsets count every byte.
  std::string text((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
  if (in.bad()) {
    throw kvMaterialRecordError(std::string(), text.size(), "the stream cannot be read");
  }
  return text;
}

void Put(std::ostream& out, const std::string& text) {
  out.write(text.data(), static_cast<std::streamsize>(text.size()));
  // There is no position in a record to report here, hence the empty path and offset 0.
  if (!out) throw kvMaterialRecordError(std::string(), 0, "the stream cannot be written");
}

}  // namespace

const char* kvMaterialRecord::FormatName() {
  return detail::kFormatName;
}

int kvMaterialRecord::VersionMajor() {
  return detail::kVersionMajor;
}

int kvMaterialRecord::VersionMinor() {
  return detail::kVersionMinor;
}

std::string kvMaterialRecord::Write(const kvMaterial& material) {
  std::string text;
  detail::WriteRecord(material, text);
  return text;
}

std::string kvMaterialRecord::WriteDocument(const kvMaterial* const* materials, std::size_t count) {
  std::string text;
  detail::WriteDocument(kvMaterialList(materials, count), nullptr, text);
  return text;
}

void kvMaterialRecord::WriteDocument(const kvMaterial* const* materials, std::size_t count,
                                     std::string& text) {
  detail::WriteDocument(kvMaterialList(materials, count), nullptr, text);
}

std::string kvMaterialRecord::WriteDocument(const kvMaterialList& materials) {
  std::string text;
  detail::WriteDocument(materials, nullptr, text);
  return text;
}

std::string kvMaterialRecord::WriteDocument(const kvMaterialList& materials,
                                            const kvMaterialNames& names) {
  std::string text;
  detail::WriteDocument(materials, &names, text);
  return text;
}

void kvMaterialRecord::WriteDocument(const kvMaterialList& materials, const kvMaterialNames& names,
                                     std::string& text) {
  detail::WriteDocument(materials, &names, text);
}

void kvMaterialRecord::WriteDocument(std::ostream& out, const kvMaterialList& materials) {
  // The text is finished before the stream is touched, so an error while building it writes
  // nothing to out.
  Put(out, WriteDocument(materials));
}

void kvMaterialRecord::WriteDocument(std::ostream& out, const kvMaterialList& materials,
                                     const kvMaterialNames& names) {
  Put(out, WriteDocument(materials, names));
}

void kvMaterialRecord::WriteDocumentFile(const std::string& path, const kvMaterialList& materials) {
  Replace(path, WriteDocument(materials));
}

void kvMaterialRecord::WriteDocumentFile(const std::string& path, const kvMaterialList& materials,
                                         const kvMaterialNames& names) {
  Replace(path, WriteDocument(materials, names));
}

// Takes one bare record, not a document: a "name" member is refused as an unknown field, and only
// white space may follow the record.
std::unique_ptr<kvMaterial> kvMaterialRecord::Read(const char* text, std::size_t size) {
  return detail::ReadRecord(text, size);
}

std::vector<std::unique_ptr<kvMaterial>> kvMaterialRecord::ReadDocument(const char* text,
                                                                        std::size_t size) {
  return detail::ReadDocument(text, size, nullptr);
}

// names is replaced only after the whole document has been read; when reading throws, it keeps its
// former contents.
std::vector<std::unique_ptr<kvMaterial>> kvMaterialRecord::ReadDocument(const char* text,
                                                                        std::size_t size,
                                                                        kvMaterialNames& names) {
  return detail::ReadDocument(text, size, &names);
}

std::vector<std::unique_ptr<kvMaterial>> kvMaterialRecord::ReadDocument(std::istream& in) {
  const std::string text = StreamContents(in);
  return detail::ReadDocument(text.data(), text.size(), nullptr);
}

// Consumes the stream to its end, so anything but white space after the document is an error.
std::vector<std::unique_ptr<kvMaterial>> kvMaterialRecord::ReadDocument(std::istream& in,
                                                                        kvMaterialNames& names) {
  const std::string text = StreamContents(in);
  return detail::ReadDocument(text.data(), text.size(), &names);
}

std::vector<std::unique_ptr<kvMaterial>> kvMaterialRecord::ReadDocumentFile(
    const std::string& path) {
  return ReadFile(path, nullptr);
}

std::vector<std::unique_ptr<kvMaterial>> kvMaterialRecord::ReadDocumentFile(
    const std::string& path, kvMaterialNames& names) {
  return ReadFile(path, &names);
}

bool kvMaterialRecord::Identical(const kvMaterial& a, const kvMaterial& b) {
  return detail::Identical(a, b);
}

}  // namespace Materials
}  // namespace Kivo
}  // namespace Nelvar
