// Finds where the last block of a raw deflate stream begins and ends, so
// that the stream can be continued by further blocks: its "final" bit is
// cleared and the next block is written right after its end.  Reading the
// block boundaries takes decoding every symbol (without producing output).
#ifndef TARNLY_DOMAIN_SERVICE_DOMAIN_DEFLATE_SCANNER_H
#define TARNLY_DOMAIN_SERVICE_DOMAIN_DEFLATE_SCANNER_H

#include <cstddef>
#include <cstdint>
#include <memory>

class DomainDeflateScanner {
 public:
  struct FinalBlock {
    std::uint64_t header_bit;  // the block's first bit (its "final" flag)
    std::uint64_t end_bit;     // the first bit after the block
  };

  // The most symbols an alphabet of deflate has (literals and lengths).
  static constexpr int kMaxSymbols = 288;
  // Extra bits of the length symbols 257 to 285.
  static constexpr unsigned char kLengthExtraBits[29] = {0, 0, 0, 0, 0, 0, 0, 0, 1, 1, 1, 1, 2, 2, 2,
                                                         2, 3, 3, 3, 3, 4, 4, 4, 4, 5, 5, 5, 5, 0};
  // The order in which a dynamic block sends the code length code's lengths.
  static constexpr unsigned char kCodeLengthOrder[19] = {16, 17, 18, 0, 8, 7, 9, 6, 10,
                                                         5,  11, 4,  12, 3, 13, 2, 14, 1, 15};

  DomainDeflateScanner();
  ~DomainDeflateScanner();

  // Deflate's canonical Huffman codes for code lengths `lengths` (0 to 15),
  // bit-reversed as they are sent.  False when the lengths describe more
  // codes than fit.
  static bool CanonicalCodes(const unsigned char* lengths, int count, unsigned* codes);

  // False when `data` is not a complete, valid raw deflate stream.
  bool FindFinalBlock(const unsigned char* data, size_t length, FinalBlock* found);

 private:
  class BitReader;
  struct Table;

  bool ScanSymbols(BitReader* reader, const Table& literals, const Table& distances) const;
  bool ScanDynamicBlock(BitReader* reader);

  std::unique_ptr<Table> fixed_literals_;
  std::unique_ptr<Table> fixed_distances_;
  // Tables of the current dynamic block, kept from block to block.
  std::unique_ptr<Table> literals_;
  std::unique_ptr<Table> distances_;
  std::unique_ptr<Table> precode_;
};

#endif
