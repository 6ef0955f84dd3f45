// The PNG deflate stream joined from libdeflate's pieces and blocks of our
// own, checked by inflating it with zlib.
#include <gtest/gtest.h>
#include <libdeflate.h>
#include <zlib.h>

#include <algorithm>
#include <cctype>
#include <cstddef>
#include <cstdint>
#include <random>
#include <string>
#include <vector>

#include "domain/service/domain_deflate_scanner.h"
#include "domain/service/domain_png_deflate.h"

namespace {

std::vector<unsigned char> Inflate(const std::vector<unsigned char>& stream, size_t expected, int window_bits) {
  std::vector<unsigned char> out(expected + 16);
  z_stream z{};
  if (inflateInit2(&z, window_bits) != Z_OK) return {};
  z.next_in = const_cast<unsigned char*>(stream.data());
  z.avail_in = static_cast<uInt>(stream.size());
  z.next_out = out.data();
  z.avail_out = static_cast<uInt>(out.size());
  const int result = inflate(&z, Z_FINISH);
  const bool whole = result == Z_STREAM_END && z.avail_in == 0;
  out.resize(z.total_out);
  inflateEnd(&z);
  return whole ? out : std::vector<unsigned char>{};
}

// Bytes that deflate packs well (repeated phrases) or not at all (noise).
std::vector<unsigned char> Sample(size_t length, bool noise, std::mt19937* random) {
  std::vector<unsigned char> bytes(length);
  const std::string phrase = "glyph rows recur all over the page ";
  for (size_t i = 0; i < length; ++i)
    bytes[i] = noise ? static_cast<unsigned char>((*random)()) : static_cast<unsigned char>(phrase[i % phrase.size()]);
  if (!noise)
    for (size_t i = 0; i < length; i += 97) bytes[i] = static_cast<unsigned char>((*random)());
  return bytes;
}

// Deflate streams of every block type: stored (level 0 and noise), fixed
// codes (tiny inputs), dynamic codes, one block or many.
TEST(DeflateScanner, FindsTheLastBlockOfStreamsOfEveryKind) {
  std::mt19937 random(7);
  const struct {
    size_t length;
    bool noise;
  } inputs[] = {{0, false}, {1, false}, {40, false}, {5000, false}, {300000, false},
                {2000000, false}, {70000, true}, {400000, true}};
  DomainDeflateScanner scanner;
  for (const auto& input : inputs) {
    const std::vector<unsigned char> data = Sample(input.length, input.noise, &random);
    for (int level : {0, 1, 5, 12}) {
      SCOPED_TRACE("length " + std::to_string(input.length) + (input.noise ? " noise" : "") + " level " +
                   std::to_string(level));
      libdeflate_compressor* compressor = libdeflate_alloc_compressor(level);
      ASSERT_NE(nullptr, compressor);
      std::vector<unsigned char> stream(libdeflate_deflate_compress_bound(compressor, data.size()));
      stream.resize(libdeflate_deflate_compress(compressor, data.data(), data.size(), stream.data(), stream.size()));
      libdeflate_free_compressor(compressor);
      ASSERT_FALSE(stream.empty());

      DomainDeflateScanner::FinalBlock block{};
      ASSERT_TRUE(scanner.FindFinalBlock(stream.data(), stream.size(), &block));
      ASSERT_LE(block.end_bit, stream.size() * 8);
      EXPECT_GT(block.end_bit + 8, stream.size() * 8);  // only padding after the block
      ASSERT_EQ(1, (stream[block.header_bit / 8] >> (block.header_bit % 8)) & 1);

      // Unmarked and followed by an empty final block (fixed codes: final
      // bit, type 01, end-of-block code 0000000) right at its end, the
      // stream must still inflate to the data: both positions were exact.
      std::vector<unsigned char> continued(stream.begin(), stream.begin() + (block.end_bit + 7) / 8);
      continued[block.header_bit / 8] &= static_cast<unsigned char>(~(1u << (block.header_bit % 8)));
      const int used = static_cast<int>(block.end_bit % 8);
      if (used != 0) continued.back() &= static_cast<unsigned char>((1u << used) - 1);
      std::uint32_t bits = 0b011u << used;  // final, then type 1 (sent low bit first)
      if (used == 0) continued.push_back(0);
      continued.back() |= static_cast<unsigned char>(bits);
      bits >>= 8;
      for (int filled = 8 - used; filled < 3 + 7; filled += 8) {
        continued.push_back(static_cast<unsigned char>(bits));
        bits >>= 8;
      }
      EXPECT_EQ(data, Inflate(continued, data.size(), -15));

      // Cut short anywhere, the stream is refused.
      for (size_t cut : {stream.size() - 1, stream.size() / 2}) {
        if (cut == 0) continue;
        EXPECT_FALSE(scanner.FindFinalBlock(stream.data(), cut, &block)) << "cut at " << cut;
      }
    }
  }
  const unsigned char reserved_type[] = {0x07, 0, 0, 0};
  DomainDeflateScanner::FinalBlock block{};
  EXPECT_FALSE(scanner.FindFinalBlock(reserved_type, sizeof reserved_type, &block));
  EXPECT_FALSE(scanner.FindFinalBlock(reserved_type, 0, &block));
}

// Filtered PNG rows: 'b' a blank row (Up, all zeros), 't' a row of text-like
// bytes, 'n' a row of noise.  Each letter may be followed by a count.  The
// deflater is handed blank rows that still hold the pixels they repeat
// (`bytes`); the stream must inflate to `filtered`, with their zeros.
struct Rows {
  std::vector<unsigned char> bytes;
  std::vector<unsigned char> filtered;
  std::vector<bool> blank;
  int height = 0;
};

Rows MakeRows(size_t row_bytes, const std::string& pattern, std::mt19937* random) {
  Rows rows;
  for (size_t i = 0; i < pattern.size();) {
    const char kind = pattern[i++];
    size_t digits = 0;
    const int count = i < pattern.size() && std::isdigit(static_cast<unsigned char>(pattern[i]))
                          ? std::stoi(pattern.substr(i), &digits)
                          : 1;
    i += digits;
    for (int r = 0; r < count; ++r) {
      const bool blank = kind == 'b' && rows.height > 0;
      const unsigned char filter = blank ? 2 : 0;
      const std::vector<unsigned char> row = Sample(row_bytes, kind == 'n', random);
      rows.bytes.push_back(filter);
      rows.bytes.insert(rows.bytes.end(), row.begin(), row.end());
      rows.filtered.push_back(filter);
      rows.filtered.insert(rows.filtered.end(), row.begin(), row.end());
      if (blank) std::fill(rows.filtered.end() - static_cast<std::ptrdiff_t>(row_bytes), rows.filtered.end(), 0);
      rows.blank.push_back(blank);
      ++rows.height;
    }
  }
  return rows;
}

// Row widths put the end of a blank row on every case of the last match
// (a full 258 bytes, a shorter match, one or two literal zeros); runs sit
// at the top, in the middle and at the bottom, around incompressible rows
// (stored blocks) and single rows (fixed codes) that libdeflate packs as
// pieces of their own.
TEST(PngDeflate, BlankRunsAnywhereInflateToTheSameRows) {
  const struct {
    size_t width;  // pixels of 3 bytes
    const char* pattern;
    int pieces;  // 1: no run long enough to leave libdeflate
  } cases[] = {
      {1275, "tb200t30b3t20b40", 4},        // a page: top margin, a gap, bottom margin
      {1275, "t1b99", 2},                   // all blank but the first row
      {1275, "tb2tb3tb2t5b3t", 1},          // runs too short to leave libdeflate
      {1275, "tb9nb9t1b9n3", 7},            // noise rows and a single row between runs
      {1, "tb3000t", 3},                    // one pixel wide: two literal zeros end each row
      {87, "nb200tb200", 4},                // row ends in two literal zeros
      {88, "tb150t3b150t", 5},              // a 5-byte match ends each row
      {100, "tb120t", 3},
      {2000, "b4t9b4t9", 3},                // the first row is never blank
  };
  std::mt19937 random(11);
  DomainPngDeflate deflate;
  std::vector<unsigned char> out;
  for (const auto& c : cases) {
    SCOPED_TRACE(std::to_string(c.width) + " " + c.pattern);
    const size_t row_bytes = c.width * 3;
    Rows rows = MakeRows(row_bytes, c.pattern, &random);
    const size_t length = deflate.Compress(rows.bytes.data(), row_bytes, rows.height, rows.blank, &out);
    ASSERT_GT(length, 0u);
    EXPECT_EQ(c.pieces, deflate.pieces());
    out.resize(length);
    EXPECT_EQ(rows.filtered, Inflate(out, rows.filtered.size(), 15));  // zlib checks the Adler-32 too
  }
}

}  // namespace
