#include "domain/service/domain_png_deflate.h"

#include <cstring>

#include <libdeflate.h>

namespace {

// Level 5: with the encoder's row filters, files a little smaller than
// zlib's default level gives, in less time than zlib's fastest level took
// (docs/performance.md has the figures).
constexpr int kDeflateLevel = 5;
constexpr unsigned char kFilterUp = 2;
// Shorter runs of blank rows stay with libdeflate: every piece it starts
// afresh costs a block header and the matches it could have found earlier.
constexpr int kMinBlankRows = 4;
constexpr size_t kMinBlankBytes = 8192;

// The shortest length of each of deflate's length symbols (257 to 285).
constexpr unsigned short kLengthBase[29] = {3,  4,  5,  6,  7,  8,  9,  10, 11,  13,  15,  17,  19,  23, 27,
                                            31, 35, 43, 51, 59, 67, 83, 99, 115, 131, 163, 195, 227, 258};
constexpr int kLiteralCodes = 286;
constexpr int kDistanceCodes = 2;
constexpr int kLongestMatch = 258;
constexpr int kLongestMatchSymbol = 285;
constexpr int kEndOfBlock = 256;

// End of a blank run: the first row at or after `from` that is not blank.
int RunEnd(const std::vector<bool>& blank, int from, int height) {
  while (from < height && blank[static_cast<size_t>(from)]) ++from;
  return from;
}

bool LongEnough(int rows, size_t row_bytes) {
  return rows >= kMinBlankRows && static_cast<size_t>(rows) * (row_bytes + 1) >= kMinBlankBytes;
}

// The first long run of blank rows at or after `from`: [*start, *end), or
// both `height` when there is none.
void FindLongRun(const std::vector<bool>& blank, size_t row_bytes, int from, int height, int* start, int* end) {
  for (int y = from; y < height;) {
    if (!blank[static_cast<size_t>(y)]) {
      ++y;
      continue;
    }
    const int run_end = RunEnd(blank, y, height);
    if (LongEnough(run_end - y, row_bytes)) {
      *start = y;
      *end = run_end;
      return;
    }
    y = run_end;
  }
  *start = height;
  *end = height;
}

// Writes the zeros of the blank rows in [from, to), which libdeflate is
// about to read.
void ZeroBlankRows(unsigned char* rows, size_t row_bytes, const std::vector<bool>& blank, int from, int to) {
  const size_t stride = row_bytes + 1;
  for (int y = from; y < to; ++y)
    if (blank[static_cast<size_t>(y)]) std::memset(rows + static_cast<size_t>(y) * stride + 1, 0, row_bytes);
}

// Continues the Adler-32 checksum `adler` over `count` blank rows without
// reading them: the filter byte adds 2 to the sum of bytes, and it and
// each zero after it add that sum to the second sum.
std::uint32_t AdlerOfBlankRows(std::uint32_t adler, size_t row_bytes, int count) {
  constexpr std::uint64_t kAdlerBase = 65521;
  std::uint64_t sum = adler & 0xFFFF;
  std::uint64_t sum_of_sums = adler >> 16;
  const std::uint64_t bytes_per_row = (row_bytes + 1) % kAdlerBase;
  for (int row = 0; row < count; ++row) {
    sum = (sum + kFilterUp) % kAdlerBase;
    sum_of_sums = (sum_of_sums + sum * bytes_per_row) % kAdlerBase;
  }
  return static_cast<std::uint32_t>(sum_of_sums << 16 | sum);
}

}  // namespace

// Appends bits to a byte vector, least significant bit first.
class DomainPngDeflate::BitWriter {
 public:
  explicit BitWriter(std::vector<unsigned char>* out) : out_(out) {}

  void Put(std::uint32_t value, int count) {
    pending_ |= static_cast<std::uint64_t>(value) << pending_count_;
    pending_count_ += count;
    while (pending_count_ >= 8) {
      out_->push_back(static_cast<unsigned char>(pending_));
      pending_ >>= 8;
      pending_count_ -= 8;
    }
  }
  void PadToByte() {
    if (pending_count_ > 0) Put(0, 8 - pending_count_);
  }
  // Appends the first `bit_count` bits of `data`; the writer must be at a
  // byte boundary.
  void AppendBits(const unsigned char* data, std::uint64_t bit_count) {
    const size_t whole = static_cast<size_t>(bit_count / 8);
    out_->insert(out_->end(), data, data + whole);
    pending_count_ = static_cast<int>(bit_count % 8);
    pending_ = pending_count_ > 0 ? data[whole] & ((1u << pending_count_) - 1) : 0;
  }

 private:
  std::vector<unsigned char>* out_;
  std::uint64_t pending_ = 0;
  int pending_count_ = 0;
};

namespace {

// One dynamic block holding `rows` blank rows: each the Up filter byte and
// `row_bytes` zeros, sent as a literal 2, a literal 0 and matches one byte
// back.  Its codes: 1 bit for the longest match, 3 bits for the two
// literals, the end of block and the match that finishes a row.
template <typename Writer>
void PutBlankRowsBlock(Writer* writer, int rows, size_t row_bytes, bool last) {
  const size_t tail = row_bytes - 1;  // zeros after the literal one
  const size_t full_matches = tail / kLongestMatch;
  const unsigned rest = static_cast<unsigned>(tail % kLongestMatch);
  const bool rest_is_match = rest >= 3;
  int rest_index = 0;  // a length symbol is needed for a complete code even when unused
  if (rest_is_match)
    while (rest_index + 1 < 28 && kLengthBase[rest_index + 1] <= rest) ++rest_index;
  const int rest_symbol = 257 + rest_index;

  unsigned char lengths[kLiteralCodes + kDistanceCodes] = {};
  lengths[0] = 3;
  lengths[kFilterUp] = 3;
  lengths[kEndOfBlock] = 3;
  lengths[rest_symbol] = 3;
  lengths[kLongestMatchSymbol] = 1;
  lengths[kLiteralCodes] = 1;  // distance code 0 (one byte back)
  lengths[kLiteralCodes + 1] = 1;
  unsigned codes[kLiteralCodes];
  DomainDeflateScanner::CanonicalCodes(lengths, kLiteralCodes, codes);

  // The code lengths are sent with a code of their own: lengths 0, 1, 3
  // and runs of zeros (17: 3 to 10, 18: 11 to 138).
  unsigned char precode_lengths[19] = {};
  precode_lengths[0] = 2;
  precode_lengths[1] = 2;
  precode_lengths[3] = 2;
  precode_lengths[17] = 3;
  precode_lengths[18] = 3;
  unsigned precode[19];
  DomainDeflateScanner::CanonicalCodes(precode_lengths, 19, precode);

  writer->Put(last ? 1 : 0, 1);
  writer->Put(2, 2);  // dynamic Huffman codes
  writer->Put(kLiteralCodes - 257, 5);
  writer->Put(kDistanceCodes - 1, 5);
  writer->Put(18 - 4, 4);  // code length codes sent, up to the one for length 1
  for (int i = 0; i < 18; ++i) writer->Put(precode_lengths[DomainDeflateScanner::kCodeLengthOrder[i]], 3);
  const int total = kLiteralCodes + kDistanceCodes;
  for (int i = 0; i < total;) {
    int zeros = 0;
    while (i + zeros < total && lengths[i + zeros] == 0 && zeros < 138) ++zeros;
    if (zeros >= 11) {
      writer->Put(precode[18], precode_lengths[18]);
      writer->Put(static_cast<std::uint32_t>(zeros - 11), 7);
      i += zeros;
    } else if (zeros >= 3) {
      writer->Put(precode[17], precode_lengths[17]);
      writer->Put(static_cast<std::uint32_t>(zeros - 3), 3);
      i += zeros;
    } else {
      writer->Put(precode[lengths[i]], precode_lengths[lengths[i]]);
      ++i;
    }
  }

  const unsigned one_back = 0;  // distance code 0, one bit
  for (int row = 0; row < rows; ++row) {
    writer->Put(codes[kFilterUp], 3);
    writer->Put(codes[0], 3);
    for (size_t i = 0; i < full_matches; ++i) writer->Put(codes[kLongestMatchSymbol] | (one_back << 1), 2);
    if (rest_is_match) {
      writer->Put(codes[rest_symbol], 3);
      writer->Put(rest - kLengthBase[rest_index], DomainDeflateScanner::kLengthExtraBits[rest_index]);
      writer->Put(one_back, 1);
    } else {
      for (unsigned i = 0; i < rest; ++i) writer->Put(codes[0], 3);
    }
  }
  writer->Put(codes[kEndOfBlock], 3);
}

}  // namespace

DomainPngDeflate::DomainPngDeflate() : compressor_(libdeflate_alloc_compressor(kDeflateLevel)) {}

DomainPngDeflate::~DomainPngDeflate() { libdeflate_free_compressor(compressor_); }

size_t DomainPngDeflate::Compress(unsigned char* rows, size_t row_bytes, int height, const std::vector<bool>& blank,
                                  std::vector<unsigned char>* out) {
  if (compressor_ == nullptr || height <= 0 || row_bytes == 0 || blank.size() != static_cast<size_t>(height))
    return 0;
  if (Splice(rows, row_bytes, height, blank, out)) return out->size();
  return CompressWhole(rows, row_bytes, height, blank, out);
}

size_t DomainPngDeflate::CompressWhole(unsigned char* rows, size_t row_bytes, int height,
                                       const std::vector<bool>& blank, std::vector<unsigned char>* out) {
  pieces_ = 1;
  ZeroBlankRows(rows, row_bytes, blank, 0, height);
  const size_t length = (row_bytes + 1) * static_cast<size_t>(height);
  // Pages shrink to a fraction of their pixels: half their size is room
  // enough nearly always, and the worst case is tried only when it is not.
  // The buffer is resized only when shorter than that (a page joined from
  // pieces leaves it at that page's stream length).
  if (out->size() < length / 2 + 1024) out->resize(length / 2 + 1024);
  size_t compressed = libdeflate_zlib_compress(compressor_, rows, length, out->data(), out->size());
  if (compressed == 0) {
    out->resize(libdeflate_zlib_compress_bound(compressor_, length));
    compressed = libdeflate_zlib_compress(compressor_, rows, length, out->data(), out->size());
  }
  return compressed;
}

bool DomainPngDeflate::Splice(unsigned char* rows, size_t row_bytes, int height,
                              const std::vector<bool>& blank, std::vector<unsigned char>* out) {
  int run_start = height;
  int run_end = height;
  FindLongRun(blank, row_bytes, 0, height, &run_start, &run_end);
  if (run_start == height) return false;  // nothing to gain: one call packs the page

  const size_t stride = row_bytes + 1;
  out->clear();
  out->push_back(0x78);  // deflate with a 32 KiB window
  out->push_back(0x9C);  // default level, header check bits
  BitWriter writer(out);
  pieces_ = 0;
  // The checksum is taken piece by piece, while libdeflate's piece is
  // still in the cache; the runs of blank rows are not read at all.
  std::uint32_t adler = 1;
  for (int y = 0; y < height; FindLongRun(blank, row_bytes, y, height, &run_start, &run_end)) {
    // Rows y to run_start go to libdeflate, the run [run_start, run_end)
    // into a block of its own.
    if (run_start > y) {
      const bool last = run_start == height;
      ZeroBlankRows(rows, row_bytes, blank, y, run_start);
      const unsigned char* piece = rows + static_cast<size_t>(y) * stride;
      const size_t piece_length = static_cast<size_t>(run_start - y) * stride;
      if (!AppendDeflated(piece, piece_length, last, &writer)) return false;
      adler = libdeflate_adler32(adler, piece, piece_length);
      ++pieces_;
    }
    if (run_start == height) break;
    const bool last = run_end == height;
    PutBlankRowsBlock(&writer, run_end - run_start, row_bytes, last);
    adler = AdlerOfBlankRows(adler, row_bytes, run_end - run_start);
    ++pieces_;
    if (!last) {
      // An empty stored block brings the stream to a byte boundary, where
      // libdeflate's next piece can be appended as it is.
      writer.Put(0, 3);
      writer.PadToByte();
      writer.Put(0x0000, 16);
      writer.Put(0xFFFF, 16);
    }
    y = run_end;
  }
  writer.PadToByte();
  for (int shift = 24; shift >= 0; shift -= 8) out->push_back(static_cast<unsigned char>(adler >> shift));
  return true;
}

bool DomainPngDeflate::AppendDeflated(const unsigned char* data, size_t length, bool last, BitWriter* writer) {
  const size_t bound = libdeflate_deflate_compress_bound(compressor_, length);
  if (piece_.size() < bound) piece_.resize(bound);
  const size_t compressed = libdeflate_deflate_compress(compressor_, data, length, piece_.data(), piece_.size());
  if (compressed == 0) return false;
  std::uint64_t end_bit = static_cast<std::uint64_t>(compressed) * 8;
  if (!last) {
    // The piece ends with a block marked final: unmark it and let the
    // next block follow straight after its end.
    DomainDeflateScanner::FinalBlock block{};
    if (!scanner_.FindFinalBlock(piece_.data(), compressed, &block)) return false;
    piece_[static_cast<size_t>(block.header_bit / 8)] &= static_cast<unsigned char>(~(1u << (block.header_bit % 8)));
    end_bit = block.end_bit;
  }
  writer->AppendBits(piece_.data(), end_bit);
  return true;
}
