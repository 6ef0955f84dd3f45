/*
 * Builds PDF files by hand, object by object, including page trees that misstate their size and
 * pages meant to exhaust time or memory. ObjectList numbers objects in the order they are added
 * and writes them with a matching cross-reference table and trailer. HostilePdf::Bytes reserves
 * the catalog and page tree first, then adds the shared resource forms, each page's content,
 * optional picture and page object, and fills the two reserved slots last. The page builders
 * return only content text and optional image streams that use names from the shared resources.
 */
#include "support/hostile_pdf.h"

#include <cstdint>
#include <cstdio>
#include <random>
#include <string>
#include <vector>

#include "support/temp_home.h"

namespace testsupport {
namespace {

std::string Number(double value) {
  char text[32];
  // %g keeps whole numbers without a decimal point: 595 gives "595", 0.5 gives "0.5".
  std::snprintf(text, sizeof text, "%g", value);
  return text;
}

std::string Stream(const std::string& dictionary_entries, const std::string& data) {
  // /Length is the exact byte count of data, so binary streams such as deflated zeros are measured
  // correctly.
  return "<< " + dictionary_entries + " /Length " + std::to_string(data.size()) + " >>\nstream\n" + data +
         "\nendstream";
}

// Objects are numbered from 1 in the order added.
class ObjectList {
 public:
  int Add(const std::string& body) {
    bodies_.push_back(body);
    // Numbers are 1-based: the first Add returns 1, matching the numbers File writes.
    return static_cast<int>(bodies_.size());
  }
  // An empty placeholder gives the catalog and tree low numbers before their bodies, which refer
  // to later objects, are known.
  int Reserve() { return Add(std::string()); }
  // number must be one returned by Add or Reserve.
  void Set(int number, const std::string& body) { bodies_[number - 1] = body; }

  std::string File(const std::string& header, int root) const {
    std::string out = header;
    std::vector<size_t> offsets;
    for (size_t i = 0; i < bodies_.size(); ++i) {
      // Offsets count from the first byte of the file, header included, as the xref table
      // requires.
      offsets.push_back(out.size());
      out += std::to_string(i + 1) + " 0 obj\n" + bodies_[i] + "\nendobj\n";
    }
    const size_t xref = out.size();
    // Entry 0 is the head of the free list, so 7 objects give the subsection "0 8".
    out += "xref\n0 " + std::to_string(bodies_.size() + 1) + "\n0000000000 65535 f \n";
    for (size_t offset : offsets) {
      char line[24];
      // Each entry is exactly 20 bytes: ten-digit offset, space, five-digit generation, space, n,
      // space, newline.
      std::snprintf(line, sizeof line, "%010zu 00000 n \n", offset);
      out += line;
    }
    out += "trailer\n<< /Size " + std::to_string(bodies_.size() + 1) + " /Root " + std::to_string(root) +
           " 0 R >>\nstartxref\n" + std::to_string(xref) + "\n%%EOF\n";
    return out;
  }

 private:
  std::vector<std::string> bodies_;
};

std::string Ref(int number) { return std::to_string(number) + " 0 R"; }

// Forms that draw each other: "/Thousand Do" draws 10 x 100 squares;
// "/Nest Do" draws four transparency groups inside each other.
std::string AddResources(ObjectList* objects) {
  const int font = objects->Add("<< /Type /Font /Subtype /Type1 /BaseFont /Helvetica >>");
  const int half = objects->Add("<< /Type /ExtGState /ca 0.5 /BM /Multiply >>");

  std::string squares = "/Half gs\n";
  for (int i = 0; i < 100; ++i) {
    // The squares land at x from 20 to 569 and y from 20 to 819, inside the A4 box.
    squares += Number(20 + (i * 37) % 550) + " " + Number(20 + (i * 53) % 800) + " 2 2 re f\n";
  }
  const int inner = objects->Add(Stream("/Type /XObject /Subtype /Form /BBox [0 0 595 842] /Resources << /ExtGState << /Half " +
                                      Ref(half) + " >> >>",
                                  squares));
  std::string ten;
  // Ten draws of the 100-square form give 1000 squares per /Thousand Do.
  for (int i = 0; i < 10; ++i) ten += "/Inner Do\n";
  const int thousand = objects->Add(Stream(
      "/Type /XObject /Subtype /Form /BBox [0 0 595 842] /Resources << /XObject << /Inner " + Ref(inner) + " >> >>",
      ten));

  int nested = 0;
  // Built innermost first: depth 3 has no /Next, and each later form draws the previous one, so
  // after the loop nested is the depth 0 form with three more levels inside it.
  for (int depth = 3; depth >= 0; --depth) {
    const std::string inset = Number(depth * 10);
    // Depth 3 gives inset 30 and size 4740; depth 0 gives inset 0 and size 4800.
    const std::string size = Number(4800 - depth * 20);
    // The inner group first: the pictures are all asked for at once.
    const std::string draw = std::string(nested != 0 ? "/Next Do\n" : "") + "/Half gs 0 0 1 rg " + inset + " " +
                             inset + " " + size + " " + size + " re f\n";
    std::string resources = "<< /ExtGState << /Half " + Ref(half) + " >>";
    if (nested != 0) resources += " /XObject << /Next " + Ref(nested) + " >>";
    resources += " >>";
    nested = objects->Add(Stream("/Type /XObject /Subtype /Form /BBox [0 0 4800 4800] /Group << /S /Transparency "
                                 "/I true /K true >> /Resources " + resources,
                                 draw));
  }
  // Bytes later finds the text "/XObject << " in this dictionary to add /Picture; it is the only
  // such entry in the string.
  return "<< /Font << /F1 " + Ref(font) + " >> /ExtGState << /Half " + Ref(half) + " >> /XObject << /Thousand " +
         Ref(thousand) + " /Nest " + Ref(nested) + " >> >>";
}

std::string PageObject(const HostilePage& page, int parent, int content, const std::string& resources) {
  return "<< /Type /Page /Parent " + Ref(parent) + " /MediaBox [0 0 " + Number(page.width_pt) + " " +
         Number(page.height_pt) + "] /Contents " + Ref(content) + " /Resources " + resources + " >>";
}

// A zlib stream of `length` zero bytes, written by hand with fixed codes: a
// literal zero, then matches of 258 bytes at distance 1 (13 bits each), so
// that gigabytes take milliseconds to make.
std::string DeflatedZeros(uint64_t length) {
  std::string out = "\x78\x01";
  uint32_t bits = 0;
  int filled = 0;
  // Deflate packs bits least significant first; bits beyond a whole byte wait in `bits` until
  // eight are filled.
  auto put = [&](uint32_t value, int count) {  // least significant bit first
    bits |= value << filled;
    filled += count;
    while (filled >= 8) {
      out += static_cast<char>(bits & 0xFF);
      bits >>= 8;
      filled -= 8;
    }
  };
  auto put_code = [&](uint32_t code, int count) {  // Huffman codes go most significant bit first
    for (int i = count - 1; i >= 0; --i) put((code >> i) & 1, 1);
  };
  put(1, 1);           // last block
  put(1, 2);           // fixed codes
  put_code(0x30, 8);   // literal 0
  // length must be at least 1, since the first zero is sent as a literal. For 1000: one literal,
  // three matches of 258 (774 bytes), then 225 literals.
  uint64_t left = length - 1;
  for (; left >= 258; left -= 258) {
    put_code(0xC5, 8);  // length 258 (code 285)
    put_code(0, 5);     // distance 1
  }
  for (; left > 0; --left) put_code(0x30, 8);
  put_code(0, 7);  // end of block
  // Pads to a byte boundary before the Adler-32 trailer.
  if (filled > 0) put(0, 8 - filled);
  // For zeros a stays 1 and b grows by one per byte; the trailer is b then a, big-endian, so 1000
  // gives 03 E8 00 01.
  const uint32_t sum = static_cast<uint32_t>(length % 65521);  // Adler-32 of zeros: a = 1, b = length
  for (int shift = 24; shift >= 0; shift -= 8) out += static_cast<char>((((sum << 16) | 1) >> shift) & 0xFF);
  return out;
}

}  // namespace

HostilePage PlainPage(int number, double width_pt) {
  return HostilePage{"0 g BT /F1 48 Tf 40 760 Td (Page " + std::to_string(number) + ") Tj ET\n", width_pt, 842, ""};
}

HostilePage SlowPage(int thousands) {
  std::string content;
  // Each /Thousand Do draws 1000 squares, so the default 2000 gives two million.
  for (int i = 0; i < thousands; ++i) content += "/Thousand Do\n";
  return HostilePage{content, 595, 842, ""};
}

HostilePage GreedyPage() { return HostilePage{"/Nest Do\n", 4800, 4800, ""}; }

HostilePage HugeImagePage(int side) {
  // Computed in 64 bits: a side of 30000 gives 2.7 billion bytes, more than an int holds.
  const uint64_t bytes = static_cast<uint64_t>(side) * side * 3;
  const std::string picture = Stream("/Type /XObject /Subtype /Image /Width " + std::to_string(side) + " /Height " +
                                         std::to_string(side) +
                                         " /ColorSpace /DeviceRGB /BitsPerComponent 8 /Filter /FlateDecode",
                                     DeflatedZeros(bytes));
  // The cm matrix stretches the unit image to 500 x 700 points at (50, 70).
  return HostilePage{"q 500 0 0 700 50 70 cm /Picture Do Q\n", 595, 842, picture};
}

HostilePage NoisyPage() {
  constexpr int kSide = 512;
  // A fixed seed makes every run write the same bytes.
  std::mt19937 random(7);
  std::string noise(static_cast<size_t>(kSide) * kSide * 3, '\0');
  for (char& byte : noise) byte = static_cast<char>(random() & 0xFF);
  // No filter: the 786432 noise bytes are stored as they are.
  const std::string picture = Stream("/Type /XObject /Subtype /Image /Width 512 /Height 512 /ColorSpace /DeviceRGB "
                                     "/BitsPerComponent 8",
                                     noise);
  return HostilePage{"q 4800 0 0 4800 0 0 cm /Picture Do Q\n", 4800, 4800, picture};
}

std::string HostilePdf::Bytes() const {
  ObjectList objects;
  // The catalog becomes object 1 and the page tree object 2.
  const int catalog = objects.Reserve();
  const int tree = objects.Reserve();
  const std::string resources = AddResources(&objects);
  std::vector<int> page_objects;
  for (const HostilePage& page : pages) {
    const int content = objects.Add(Stream("", page.content));
    std::string page_resources = resources;
    if (!page.picture.empty()) {
      // The shared dictionary with one more name in its /XObject entry.
      const std::string key = "/XObject << ";
      // The picture object is added before its page, and its reference is inserted right after
      // "/XObject << ".
      page_resources.insert(page_resources.find(key) + key.size(), "/Picture " + Ref(objects.Add(page.picture)) + " ");
    }
    page_objects.push_back(objects.Add(PageObject(page, tree, content, page_resources)));
  }
  objects.Set(catalog, "<< /Type /Catalog /Pages " + Ref(tree) + " >>");

  std::string kids;
  int count = static_cast<int>(page_objects.size());
  if (tangled_tree && page_objects.size() >= 2) {
    // Root: [node(all pages but the last, claiming 3 more), last page,
    // node again, the root itself, a missing object].
    std::string node_kids;
    // Every page but the last goes under the inner node.
    for (size_t i = 0; i + 1 < page_objects.size(); ++i) node_kids += Ref(page_objects[i]) + " ";
    const int node = objects.Add("<< /Type /Pages /Parent " + Ref(tree) + " /Kids [" + node_kids + "] /Count " +
                                 std::to_string(page_objects.size() - 1 + 3) + " >>");
    // With 3 pages the node holds pages 1 and 2 yet claims 5, and the root claims 6.
    kids = Ref(node) + " " + Ref(page_objects.back()) + " " + Ref(node) + " " + Ref(tree) + " 9999 0 R";
    count += 3;
  } else {
    for (int page : page_objects) kids += Ref(page) + " ";
  }
  // claimed_pages is written verbatim, so it may be huge or not a number at all.
  const std::string claimed = claimed_pages.empty() ? std::to_string(count) : claimed_pages;
  objects.Set(tree, "<< /Type /Pages /Kids [" + kids + "] /Count " + claimed + " >>");
  return objects.File(header, catalog);
}

bool HostilePdf::Write(const std::string& path) const {
  const std::string bytes = Bytes();
  WriteWholeFile(path, bytes);
  // Reading the file back tells whether all of it reached the disk.
  return ReadWholeFile(path) == bytes;
}

}  // namespace testsupport
