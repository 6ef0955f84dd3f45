#include "domain/service/domain_deflate_scanner.h"

#include <algorithm>
#include <cstring>
#include <iterator>

namespace {

// A table entry: how many bits the code and its extra bits take, and what
// the symbol is.  Zero marks a code that the block does not define.
constexpr std::uint32_t kBitsMask = 0xFF;
constexpr std::uint32_t kLiteral = 1u << 8;  // also: a distance or a code length symbol
constexpr std::uint32_t kEndOfBlock = 1u << 9;
constexpr std::uint32_t kLength = 1u << 10;  // a distance code follows
constexpr int kSymbolShift = 16;

constexpr unsigned char kDistanceExtraBits[30] = {0, 0, 0, 0, 1, 1, 2, 2,  3,  3,  4,  4,  5,  5,  6,
                                                  6, 7, 7, 8, 8, 9, 9, 10, 10, 11, 11, 12, 12, 13, 13};

// What an entry holds for each symbol of an alphabet, less its code's
// length: the kind of symbol and its extra bits.
enum class Alphabet { kLiteralLength, kDistance, kCodeLength };
struct SymbolKinds {
  std::uint32_t kind[DomainDeflateScanner::kMaxSymbols];
  constexpr explicit SymbolKinds(Alphabet alphabet) : kind() {
    for (int symbol = 0; symbol < DomainDeflateScanner::kMaxSymbols; ++symbol) {
      switch (alphabet) {
        case Alphabet::kLiteralLength:
          if (symbol < 256)
            kind[symbol] = kLiteral;
          else if (symbol == 256)
            kind[symbol] = kEndOfBlock;
          else if (symbol <= 285)
            kind[symbol] = DomainDeflateScanner::kLengthExtraBits[symbol - 257] | kLength;
          break;
        case Alphabet::kDistance:
          if (symbol < 30) kind[symbol] = kDistanceExtraBits[symbol] | kLiteral;
          break;
        case Alphabet::kCodeLength:
          kind[symbol] = kLiteral | (static_cast<std::uint32_t>(symbol) << kSymbolShift);
          break;
      }
    }
  }
};
constexpr SymbolKinds kLiteralLengthEntries(Alphabet::kLiteralLength);
constexpr SymbolKinds kDistanceEntries(Alphabet::kDistance);
constexpr SymbolKinds kCodeLengthEntries(Alphabet::kCodeLength);

// Codes of up to this many bits are read with one look-up; longer ones
// (rare symbols, by the nature of Huffman codes) are decoded bit by bit.
constexpr int kPrimaryBits = 10;

// Bit-reversed bytes, for turning canonical codes into the order deflate
// sends their bits in.
struct ReversedBytes {
  unsigned char table[256];
  constexpr ReversedBytes() : table() {
    for (int byte = 0; byte < 256; ++byte) {
      int reversed = 0;
      for (int bit = 0; bit < 8; ++bit)
        if (byte & (1 << bit)) reversed |= 0x80 >> bit;
      table[byte] = static_cast<unsigned char>(reversed);
    }
  }
};
constexpr ReversedBytes kReversedBytes;

// `value`'s lowest `bits` bits (up to 16) in reverse order.
unsigned Reversed(unsigned value, int bits) {
  return ((unsigned{kReversedBytes.table[value & 0xFF]} << 8) | kReversedBytes.table[(value >> 8) & 0xFF]) >>
         (16 - bits);
}

}  // namespace

// A decoding table: a direct look-up for codes of up to kPrimaryBits bits
// (indexed by the next bits of the stream), and the entries of every
// symbol in canonical order for the longer codes.  Zero marks a code that
// the block does not define (or, in the look-up, a longer code).
struct DomainDeflateScanner::Table {
  std::uint32_t primary[1u << kPrimaryBits];
  std::uint64_t primary_mask = 0;
  unsigned short per_length[16] = {};
  std::uint32_t canonical[kMaxSymbols];

  // Fills the table; false when the lengths describe more codes than fit.
  // Symbols are taken in canonical order (by code length, then by value),
  // in which each length's codes are consecutive numbers.
  bool Build(const unsigned char* lengths, int count, const std::uint32_t* kinds) {
    if (count > kMaxSymbols) return false;
    std::fill(std::begin(per_length), std::end(per_length), static_cast<unsigned short>(0));
    for (int symbol = 0; symbol < count; ++symbol) ++per_length[lengths[symbol]];
    const int unused = per_length[0];
    per_length[0] = 0;
    int codes_left = 1;
    int longest = 1;
    for (int bits = 1; bits < 16; ++bits) {
      codes_left = (codes_left << 1) - per_length[bits];
      if (codes_left < 0) return false;
      if (per_length[bits] != 0) longest = bits;
    }
    // Unused symbols are sorted after the others, out of the way.
    unsigned short next[16];
    next[0] = static_cast<unsigned short>(count - unused);
    next[1] = 0;
    for (int bits = 2; bits < 16; ++bits) next[bits] = static_cast<unsigned short>(next[bits - 1] + per_length[bits - 1]);
    std::uint32_t sorted[kMaxSymbols];
    for (int symbol = 0; symbol < count; ++symbol) {
      const int bits = lengths[symbol];
      const std::uint32_t kind = kinds[symbol];
      sorted[next[bits]++] = kind == 0 ? 0 : kind + static_cast<std::uint32_t>(bits);
    }
    std::copy(sorted, sorted + (count - unused), canonical);

    const int primary_bits = std::min(longest, kPrimaryBits);
    const unsigned size = 1u << primary_bits;
    primary_mask = size - 1;
    // A complete code covers every entry, with a short code or the start
    // of a long one (set to zero below), so the clearing is spared.
    if (codes_left != 0) std::fill(primary, primary + size, 0);
    unsigned code = 0;
    int index = 0;
    for (int bits = 1; bits < 16; ++bits) {
      for (int i = 0; i < per_length[bits]; ++i, ++code, ++index) {
        const std::uint32_t entry = bits <= primary_bits ? canonical[index] : 0;
        const unsigned start = bits <= primary_bits ? code : code >> (bits - primary_bits);
        const int start_bits = std::min(bits, primary_bits);
        for (unsigned slot = Reversed(start, start_bits); slot < size; slot += 1u << start_bits) primary[slot] = entry;
      }
      code <<= 1;
    }
    return true;
  }

  // The entry of the code at the start of `bits` (the stream's next bits).
  std::uint32_t Lookup(std::uint64_t bits) const {
    const std::uint32_t entry = primary[bits & primary_mask];
    return entry != 0 ? entry : LongCode(bits);
  }

  // Canonical decoding, one bit at a time: the codes of each length are
  // consecutive numbers, sent most significant bit first.
  std::uint32_t LongCode(std::uint64_t bits) const {
    int code = 0;
    int first = 0;
    int index = 0;
    for (int length = 1; length < 16; ++length, bits >>= 1) {
      code |= static_cast<int>(bits & 1);
      const int count = per_length[length];
      if (code - first < count) return canonical[index + code - first];
      index += count;
      first = (first + count) << 1;
      code <<= 1;
    }
    return 0;
  }
};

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
      RefillWord();
      return;
    }
    while (count_ <= 56) {
      const std::uint64_t byte = next_ < end_ ? *next_ : 0;
      ++next_;
      bits_ |= byte << count_;
      count_ += 8;
    }
  }
  // The next byte to read always starts at bit `count_` of the buffer, so a
  // word loaded there may be merged in whatever the count: the bits it
  // sets above the count are those the stream holds there.
  bool CanRefillWord() const { return end_ - next_ >= 8; }
  void RefillWord() {
    std::uint64_t word;
    std::memcpy(&word, next_, 8);
    bits_ |= word << count_;
    next_ += (63 - count_) >> 3;
    count_ |= 56;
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
    codes[symbol] = bits != 0 ? Reversed(next_code[bits]++, bits) : 0;
  }
  return true;
}

DomainDeflateScanner::DomainDeflateScanner()
    : fixed_literals_(new Table),
      fixed_distances_(new Table),
      literals_(new Table),
      distances_(new Table),
      precode_(new Table) {
  unsigned char lengths[288];
  std::memset(lengths, 8, 144);
  std::memset(lengths + 144, 9, 112);
  std::memset(lengths + 256, 7, 24);
  std::memset(lengths + 280, 8, 8);
  fixed_literals_->Build(lengths, 288, kLiteralLengthEntries.kind);
  std::memset(lengths, 5, 30);
  fixed_distances_->Build(lengths, 30, kDistanceEntries.kind);
}

DomainDeflateScanner::~DomainDeflateScanner() = default;

// Literals and matches come in no predictable order, so a symbol is read
// without branching on its kind: the distance code that would follow a
// length is looked up every time and its bits dropped only after a length.
// The reader is worked on in a local copy, which stays in registers.
bool DomainDeflateScanner::ScanSymbols(BitReader* reader, const Table& literals, const Table& distances) const {
  BitReader in = *reader;
  bool ended = false;
  for (;;) {
    // 56 bits hold a length code with its extra bits (20) and a distance
    // code with its extra bits (28).
    if (in.CanRefillWord()) {
      in.RefillWord();
    } else {
      in.Refill();
      if (in.Overrun()) break;  // the zeros read past the end were used
    }
    const std::uint64_t bits = in.Peek();
    const std::uint32_t entry = literals.Lookup(bits);
    if ((entry & (kLiteral | kLength)) == 0) {
      in.Drop(static_cast<int>(entry & kBitsMask));
      ended = (entry & kEndOfBlock) != 0;
      break;
    }
    const int code_bits = static_cast<int>(entry & kBitsMask);
    const std::uint64_t after = bits >> code_bits;
    std::uint32_t distance = distances.primary[after & distances.primary_mask];
    const std::uint32_t is_length = (entry & kLength) != 0 ? ~0u : 0u;
    if ((is_length & (distance == 0 ? 1u : 0u)) != 0) {
      distance = distances.LongCode(after);
      if (distance == 0) break;
    }
    in.Drop(code_bits + static_cast<int>(distance & kBitsMask & is_length));
  }
  *reader = in;
  return ended;
}

bool DomainDeflateScanner::ScanDynamicBlock(BitReader* reader) {
  const int literal_count = static_cast<int>(reader->Take(5)) + 257;
  const int distance_count = static_cast<int>(reader->Take(5)) + 1;
  const int code_length_count = static_cast<int>(reader->Take(4)) + 4;
  unsigned char code_lengths[19] = {};
  for (int i = 0; i < code_length_count; ++i)
    code_lengths[DomainDeflateScanner::kCodeLengthOrder[i]] = static_cast<unsigned char>(reader->Take(3));
  if (!precode_->Build(code_lengths, 19, kCodeLengthEntries.kind)) return false;

  unsigned char lengths[286 + 32] = {};
  const int total = literal_count + distance_count;
  if (literal_count > 286 || distance_count > 30) return false;
  for (int i = 0; i < total;) {
    reader->Refill();
    const std::uint32_t entry = precode_->Lookup(reader->Peek());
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
  return literals_->Build(lengths, literal_count, kLiteralLengthEntries.kind) &&
         distances_->Build(lengths + literal_count, distance_count, kDistanceEntries.kind) &&
         ScanSymbols(reader, *literals_, *distances_);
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
      scanned = ScanSymbols(&reader, *fixed_literals_, *fixed_distances_);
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
