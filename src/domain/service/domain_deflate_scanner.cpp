#include "domain/service/domain_deflate_scanner.h"

#include <cstring>

namespace {

// A table entry: how many bits the code and its extra bits take, and what
// the symbol is.  Zero marks a code that the block does not define.
constexpr std::uint32_t kBitsMask = 0xFF;
constexpr std::uint32_t kLiteral = 1u << 8;  // also: a distance or a code length symbol
constexpr std::uint32_t kEndOfBlock = 1u << 9;
constexpr std::uint32_t kLength = 1u << 10;  // a distance code follows
constexpr int kSymbolShift = 16;

enum class Alphabet { kLiteralLength, kDistance, kCodeLength };

constexpr unsigned char kDistanceExtraBits[30] = {0, 0, 0, 0, 1, 1, 2, 2,  3,  3,  4,  4,  5,  5,  6,
                                                  6, 7, 7, 8, 8, 9, 9, 10, 10, 11, 11, 12, 12, 13, 13};

std::uint32_t EntryFor(Alphabet alphabet, int symbol, int code_bits) {
  const std::uint32_t bits = static_cast<std::uint32_t>(code_bits);
  switch (alphabet) {
    case Alphabet::kLiteralLength:
      if (symbol < 256) return bits | kLiteral;
      if (symbol == 256) return bits | kEndOfBlock;
      if (symbol <= 285) return (bits + DomainDeflateScanner::kLengthExtraBits[symbol - 257]) | kLength;
      return 0;
    case Alphabet::kDistance:
      return symbol < 30 ? (bits + kDistanceExtraBits[symbol]) | kLiteral : 0;
    case Alphabet::kCodeLength:
      return bits | kLiteral | (static_cast<std::uint32_t>(symbol) << kSymbolShift);
  }
  return 0;
}

// A lookup table indexed by the next `*table_bits` bits of the stream (the
// canonical codes are stored bit-reversed, as deflate sends them).  False
// when the lengths describe more codes than fit.
bool BuildTable(const unsigned char* lengths, int count, Alphabet alphabet, std::vector<std::uint32_t>* table,
                int* table_bits) {
  unsigned codes[DomainDeflateScanner::kMaxSymbols];
  if (count > DomainDeflateScanner::kMaxSymbols || !DomainDeflateScanner::CanonicalCodes(lengths, count, codes))
    return false;
  int longest = 1;
  for (int symbol = 0; symbol < count; ++symbol)
    if (lengths[symbol] > longest) longest = lengths[symbol];
  table->assign(size_t{1} << longest, 0);
  *table_bits = longest;
  for (int symbol = 0; symbol < count; ++symbol) {
    const int bits = lengths[symbol];
    if (bits == 0) continue;
    const std::uint32_t entry = EntryFor(alphabet, symbol, bits);
    for (size_t index = codes[symbol]; index < table->size(); index += size_t{1} << bits) (*table)[index] = entry;
  }
  return true;
}

}  // namespace

// Least significant bit first, as deflate packs its bits.  Reads up to 8
// bytes at a time; past the end it reads zeros, which Overrun() reports
// once they are used.
class DomainDeflateScanner::BitReader {
 public:
  BitReader(const unsigned char* data, size_t length) : begin_(data), next_(data), end_(data + length) {}

  // At least 56 bits are buffered afterwards.
  void Refill() {
    if (count_ >= 56) return;
    if (end_ - next_ >= 8) {
      std::uint64_t word;
      std::memcpy(&word, next_, 8);
      bits_ |= word << count_;
      next_ += (63 - count_) >> 3;
      count_ |= 56;
      return;
    }
    while (count_ <= 56) {
      const std::uint64_t byte = next_ < end_ ? *next_ : 0;
      ++next_;
      bits_ |= byte << count_;
      count_ += 8;
    }
  }
  std::uint64_t Peek() const { return bits_; }
  void Drop(int count) {
    bits_ >>= count;
    count_ -= count;
  }
  unsigned Take(int count) {
    Refill();
    const unsigned value = static_cast<unsigned>(bits_ & ((std::uint64_t{1} << count) - 1));
    Drop(count);
    return value;
  }
  std::uint64_t BitPosition() const { return static_cast<std::uint64_t>(next_ - begin_) * 8 - count_; }
  bool Overrun() const { return BitPosition() > static_cast<std::uint64_t>(end_ - begin_) * 8; }
  // Skips to the next byte boundary and `bytes` more; false past the end.
  bool SkipBytes(size_t bytes) {
    const std::uint64_t position = (BitPosition() + 7) / 8 + bytes;
    if (position > static_cast<std::uint64_t>(end_ - begin_)) return false;
    next_ = begin_ + position;
    bits_ = 0;
    count_ = 0;
    return true;
  }

 private:
  const unsigned char* begin_;
  const unsigned char* next_;
  const unsigned char* end_;
  std::uint64_t bits_ = 0;
  int count_ = 0;
};

bool DomainDeflateScanner::CanonicalCodes(const unsigned char* lengths, int count, unsigned* codes) {
  unsigned per_length[16] = {};
  for (int symbol = 0; symbol < count; ++symbol) ++per_length[lengths[symbol]];
  per_length[0] = 0;
  unsigned next_code[16] = {};
  unsigned code = 0;
  for (int bits = 1; bits < 16; ++bits) {
    code = (code + per_length[bits - 1]) << 1;
    next_code[bits] = code;
    if (code + per_length[bits] > (1u << bits)) return false;
  }
  for (int symbol = 0; symbol < count; ++symbol) {
    const int bits = lengths[symbol];
    unsigned forward = bits != 0 ? next_code[bits]++ : 0;
    unsigned reversed = 0;
    for (int i = 0; i < bits; ++i, forward >>= 1) reversed = (reversed << 1) | (forward & 1);
    codes[symbol] = reversed;
  }
  return true;
}

DomainDeflateScanner::DomainDeflateScanner() {
  unsigned char lengths[288];
  std::memset(lengths, 8, 144);
  std::memset(lengths + 144, 9, 112);
  std::memset(lengths + 256, 7, 24);
  std::memset(lengths + 280, 8, 8);
  BuildTable(lengths, 288, Alphabet::kLiteralLength, &fixed_literals_, &fixed_literal_bits_);
  std::memset(lengths, 5, 30);
  BuildTable(lengths, 30, Alphabet::kDistance, &fixed_distances_, &fixed_distance_bits_);
}

bool DomainDeflateScanner::ScanSymbols(BitReader* reader, const std::vector<std::uint32_t>& literals,
                                       int literal_bits, const std::vector<std::uint32_t>& distances,
                                       int distance_bits) const {
  const std::uint64_t literal_mask = (std::uint64_t{1} << literal_bits) - 1;
  const std::uint64_t distance_mask = (std::uint64_t{1} << distance_bits) - 1;
  for (;;) {
    // 56 bits hold a length code with its extra bits (20) and a distance
    // code with its extra bits (28).
    reader->Refill();
    if (reader->Overrun()) return false;
    const std::uint32_t entry = literals[reader->Peek() & literal_mask];
    reader->Drop(static_cast<int>(entry & kBitsMask));
    if (entry & kLiteral) continue;
    if (entry & kEndOfBlock) return true;
    if (entry == 0) return false;
    const std::uint32_t distance = distances[reader->Peek() & distance_mask];
    if (distance == 0) return false;
    reader->Drop(static_cast<int>(distance & kBitsMask));
  }
}

bool DomainDeflateScanner::ScanDynamicBlock(BitReader* reader) {
  const int literal_count = static_cast<int>(reader->Take(5)) + 257;
  const int distance_count = static_cast<int>(reader->Take(5)) + 1;
  const int code_length_count = static_cast<int>(reader->Take(4)) + 4;
  unsigned char code_lengths[19] = {};
  for (int i = 0; i < code_length_count; ++i)
    code_lengths[DomainDeflateScanner::kCodeLengthOrder[i]] = static_cast<unsigned char>(reader->Take(3));
  int precode_bits = 0;
  if (!BuildTable(code_lengths, 19, Alphabet::kCodeLength, &precode_, &precode_bits)) return false;

  unsigned char lengths[286 + 32] = {};
  const int total = literal_count + distance_count;
  if (literal_count > 286 || distance_count > 30) return false;
  for (int i = 0; i < total;) {
    reader->Refill();
    const std::uint32_t entry = precode_[reader->Peek() & ((std::uint64_t{1} << precode_bits) - 1)];
    if (entry == 0) return false;
    reader->Drop(static_cast<int>(entry & kBitsMask));
    const int symbol = static_cast<int>(entry >> kSymbolShift);
    if (symbol < 16) {
      lengths[i++] = static_cast<unsigned char>(symbol);
      continue;
    }
    unsigned char value = 0;
    int repeat = 0;
    if (symbol == 16) {
      if (i == 0) return false;
      value = lengths[i - 1];
      repeat = 3 + static_cast<int>(reader->Take(2));
    } else if (symbol == 17) {
      repeat = 3 + static_cast<int>(reader->Take(3));
    } else {
      repeat = 11 + static_cast<int>(reader->Take(7));
    }
    if (i + repeat > total) return false;
    std::memset(lengths + i, value, static_cast<size_t>(repeat));
    i += repeat;
  }
  int literal_bits = 0;
  int distance_bits = 0;
  return BuildTable(lengths, literal_count, Alphabet::kLiteralLength, &literals_, &literal_bits) &&
         BuildTable(lengths + literal_count, distance_count, Alphabet::kDistance, &distances_, &distance_bits) &&
         ScanSymbols(reader, literals_, literal_bits, distances_, distance_bits);
}

bool DomainDeflateScanner::FindFinalBlock(const unsigned char* data, size_t length, FinalBlock* found) {
  BitReader reader(data, length);
  for (;;) {
    const std::uint64_t header = reader.BitPosition();
    const unsigned final = reader.Take(1);
    const unsigned type = reader.Take(2);
    bool scanned = false;
    if (type == 0) {
      reader.Drop(static_cast<int>(reader.BitPosition() % 8 == 0 ? 0 : 8 - reader.BitPosition() % 8));
      const unsigned stored = reader.Take(16);
      const unsigned complement = reader.Take(16);
      scanned = (stored ^ 0xFFFFu) == complement && reader.SkipBytes(stored);
    } else if (type == 1) {
      scanned = ScanSymbols(&reader, fixed_literals_, fixed_literal_bits_, fixed_distances_, fixed_distance_bits_);
    } else if (type == 2) {
      scanned = ScanDynamicBlock(&reader);
    }
    if (!scanned || reader.Overrun()) return false;
    if (final != 0) {
      found->header_bit = header;
      found->end_bit = reader.BitPosition();
      return true;
    }
  }
}
