// CCITT Group 4 (ITU-T T.6) coding of black-and-white rows, as TIFF stores
// it (compression 4, bits in the order they are read, a set bit black).
//
// Written here rather than taken from libtiff's codec: that one scans the
// pixels bit by bit to find where the colour changes and cost a black-and-
// white page as much processor time as drawing it.  This one finds the
// changes a 64-bit word at a time and codes each row from the lists of
// changes of it and the row above, so blank stretches cost next to nothing.
// libtiff still writes the file around the coded strips.
#ifndef TARNLY_DOMAIN_SERVICE_DOMAIN_FAX_ENCODER_H
#define TARNLY_DOMAIN_SERVICE_DOMAIN_FAX_ENCODER_H

#include <cstddef>
#include <cstdint>
#include <vector>

class DomainFaxEncoder {
 public:
  // Rows of `width` pixels; the first row is coded against a white one.
  explicit DomainFaxEncoder(int width);

  // Codes the next row: (width + 7) / 8 bytes, the first pixel in the top
  // bit of the first byte.  Bits past the width are ignored.
  void AddRow(const unsigned char* bits);
  // Ends the strip with the end-of-facsimile-block code, pads it to a whole
  // byte and returns its bytes; the encoder starts a new strip after that
  // (against a white row again).
  const std::vector<unsigned char>& Finish();
  // The bytes of the last finished strip.
  const std::vector<unsigned char>& Data() const { return out_; }

 private:
  // Where the colour changes in `bits`, after an imaginary white pixel
  // before the row, ending with three entries of `width_`.
  void FindChanges(const unsigned char* bits, std::vector<int>* changes);
  void CodeRow();
  void PutRun(int length, bool black);
  void Put(uint32_t code, int length);
  void Reserve(size_t bytes);
  void Flush();

  int width_;
  size_t words_;                         // 64-bit words of a row
  std::vector<unsigned char> padded_;    // the row, whole words, tail cleared
  std::vector<int> reference_;           // changes of the row above
  std::vector<int> coding_;              // changes of the row being coded
  std::vector<unsigned char> out_;
  size_t out_size_ = 0;
  uint64_t pending_ = 0;  // bits not yet in out_, the oldest highest
  int pending_bits_ = 0;
  bool finished_ = false;
};

#endif
