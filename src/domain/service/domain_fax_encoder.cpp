#include "domain/service/domain_fax_encoder.h"

#include <algorithm>
#include <cstdlib>
#include <cstring>
#include <utility>

namespace {

struct Code {
  uint16_t bits;
  uint8_t length;
};

// Run length codes of ITU-T T.4, tables 2 and 3: the terminating codes of
// runs 0 to 63, then the make-up codes of 64, 128, ... 1728.
constexpr Code kWhiteRuns[] = {
    {0x35, 8}, {0x07, 6}, {0x07, 4}, {0x08, 4}, {0x0B, 4}, {0x0C, 4}, {0x0E, 4}, {0x0F, 4},
    {0x13, 5}, {0x14, 5}, {0x07, 5}, {0x08, 5}, {0x08, 6}, {0x03, 6}, {0x34, 6}, {0x35, 6},
    {0x2A, 6}, {0x2B, 6}, {0x27, 7}, {0x0C, 7}, {0x08, 7}, {0x17, 7}, {0x03, 7}, {0x04, 7},
    {0x28, 7}, {0x2B, 7}, {0x13, 7}, {0x24, 7}, {0x18, 7}, {0x02, 8}, {0x03, 8}, {0x1A, 8},
    {0x1B, 8}, {0x12, 8}, {0x13, 8}, {0x14, 8}, {0x15, 8}, {0x16, 8}, {0x17, 8}, {0x28, 8},
    {0x29, 8}, {0x2A, 8}, {0x2B, 8}, {0x2C, 8}, {0x2D, 8}, {0x04, 8}, {0x05, 8}, {0x0A, 8},
    {0x0B, 8}, {0x52, 8}, {0x53, 8}, {0x54, 8}, {0x55, 8}, {0x24, 8}, {0x25, 8}, {0x58, 8},
    {0x59, 8}, {0x5A, 8}, {0x5B, 8}, {0x4A, 8}, {0x4B, 8}, {0x32, 8}, {0x33, 8}, {0x34, 8},
    // 64 to 1728
    {0x1B, 5}, {0x12, 5}, {0x17, 6}, {0x37, 7}, {0x36, 8}, {0x37, 8}, {0x64, 8}, {0x65, 8},
    {0x68, 8}, {0x67, 8}, {0xCC, 9}, {0xCD, 9}, {0xD2, 9}, {0xD3, 9}, {0xD4, 9}, {0xD5, 9},
    {0xD6, 9}, {0xD7, 9}, {0xD8, 9}, {0xD9, 9}, {0xDA, 9}, {0xDB, 9}, {0x98, 9}, {0x99, 9},
    {0x9A, 9}, {0x18, 6}, {0x9B, 9},
};

constexpr Code kBlackRuns[] = {
    {0x37, 10}, {0x02, 3},  {0x03, 2},  {0x02, 2},  {0x03, 3},  {0x03, 4},  {0x02, 4},  {0x03, 5},
    {0x05, 6},  {0x04, 6},  {0x04, 7},  {0x05, 7},  {0x07, 7},  {0x04, 8},  {0x07, 8},  {0x18, 9},
    {0x17, 10}, {0x18, 10}, {0x08, 10}, {0x67, 11}, {0x68, 11}, {0x6C, 11}, {0x37, 11}, {0x28, 11},
    {0x17, 11}, {0x18, 11}, {0xCA, 12}, {0xCB, 12}, {0xCC, 12}, {0xCD, 12}, {0x68, 12}, {0x69, 12},
    {0x6A, 12}, {0x6B, 12}, {0xD2, 12}, {0xD3, 12}, {0xD4, 12}, {0xD5, 12}, {0xD6, 12}, {0xD7, 12},
    {0x6C, 12}, {0x6D, 12}, {0xDA, 12}, {0xDB, 12}, {0x54, 12}, {0x55, 12}, {0x56, 12}, {0x57, 12},
    {0x64, 12}, {0x65, 12}, {0x52, 12}, {0x53, 12}, {0x24, 12}, {0x37, 12}, {0x38, 12}, {0x27, 12},
    {0x28, 12}, {0x58, 12}, {0x59, 12}, {0x2B, 12}, {0x2C, 12}, {0x5A, 12}, {0x66, 12}, {0x67, 12},
    // 64 to 1728
    {0x0F, 10}, {0xC8, 12}, {0xC9, 12}, {0x5B, 12}, {0x33, 12}, {0x34, 12}, {0x35, 12}, {0x6C, 13},
    {0x6D, 13}, {0x4A, 13}, {0x4B, 13}, {0x4C, 13}, {0x4D, 13}, {0x72, 13}, {0x73, 13}, {0x74, 13},
    {0x75, 13}, {0x76, 13}, {0x77, 13}, {0x52, 13}, {0x53, 13}, {0x54, 13}, {0x55, 13}, {0x5A, 13},
    {0x5B, 13}, {0x64, 13}, {0x65, 13},
};

// Make-up codes both colours share (T.4 table 4): 1792, 1856, ... 2560.
constexpr Code kLongRuns[] = {
    {0x08, 11}, {0x0C, 11}, {0x0D, 11}, {0x12, 12}, {0x13, 12}, {0x14, 12}, {0x15, 12},
    {0x16, 12}, {0x17, 12}, {0x1C, 12}, {0x1D, 12}, {0x1E, 12}, {0x1F, 12},
};

// Mode codes of T.4 table 1: vertical by a1 - b1 from -3 to 3.
constexpr Code kVertical[] = {{0x02, 7}, {0x02, 6}, {0x02, 3}, {0x01, 1}, {0x03, 3}, {0x03, 6}, {0x03, 7}};
constexpr Code kPass = {0x01, 4};
constexpr Code kHorizontal = {0x01, 3};
constexpr Code kEndOfLine = {0x001, 12};

constexpr int kMaxMakeUp = 1728;
constexpr int kLongestCode = 2560;
// Bits of one coding step at most: a horizontal mode code and two runs of
// a make-up and a terminating code each; longer runs add kLongestCode codes.
constexpr size_t kStepBits = 3 + 2 * (13 + 12);

}  // namespace

DomainFaxEncoder::DomainFaxEncoder(int width)
    : width_(std::max(0, width)),
      words_((static_cast<size_t>(width_) + 63) / 64),
      padded_(words_ * 8, 0),
      reference_(3, width_) {}

void DomainFaxEncoder::AddRow(const unsigned char* bits) {
  if (finished_) {
    finished_ = false;
    out_size_ = 0;
    reference_.assign(3, width_);
  }
  FindChanges(bits, &coding_);
  CodeRow();
  std::swap(reference_, coding_);
}

const std::vector<unsigned char>& DomainFaxEncoder::Finish() {
  if (!finished_) {
    Reserve(8);
    Put(kEndOfLine.bits, kEndOfLine.length);
    Put(kEndOfLine.bits, kEndOfLine.length);
    Flush();
    if (pending_bits_ > 0) out_[out_size_++] = static_cast<unsigned char>(pending_ << (8 - pending_bits_));
    pending_ = 0;
    pending_bits_ = 0;
    out_.resize(out_size_);
    finished_ = true;
  }
  return out_;
}

void DomainFaxEncoder::FindChanges(const unsigned char* bits, std::vector<int>* changes) {
  changes->clear();
  const size_t row_bytes = (static_cast<size_t>(width_) + 7) / 8;
  if (row_bytes > 0) {
    std::memcpy(padded_.data(), bits, row_bytes);
    if (width_ % 8 != 0) padded_[row_bytes - 1] &= static_cast<unsigned char>(0xFF00 >> (width_ % 8));
  }
  uint64_t previous_last = 0;  // the imaginary white pixel before the row
  for (size_t word = 0; word < words_; ++word) {
    uint64_t pixels;
    std::memcpy(&pixels, padded_.data() + word * 8, 8);
    pixels = __builtin_bswap64(pixels);  // the first pixel in the top bit
    // A set bit where a pixel differs from the one before it.
    uint64_t flips = pixels ^ ((pixels >> 1) | (previous_last << 63));
    previous_last = pixels & 1;
    const int base = static_cast<int>(word * 64);
    while (flips != 0) {
      const int offset = __builtin_clzll(flips);
      // Past the width only the return to white after a black last pixel
      // can show, and the end of the row stands for it anyway.
      if (base + offset >= width_) break;
      changes->push_back(base + offset);
      flips ^= (uint64_t{1} << 63) >> offset;
    }
  }
  changes->insert(changes->end(), 3, width_);
}

// T.6 section 2.2: every change of the row is coded by its distance from
// the matching change of the row above (vertical mode), or the row above
// is skipped past (pass mode), or two runs are given (horizontal mode).
// A change at an even index turns to black, at an odd one back to white.
void DomainFaxEncoder::CodeRow() {
  const std::vector<int>& above = reference_;
  const std::vector<int>& row = coding_;
  Reserve(((row.size() + above.size()) * kStepBits + (width_ / kLongestCode + 2) * 24) / 8 + 16);
  int a0 = -1;  // before the first pixel
  bool black = false;  // the colour at a0
  size_t next = 0;     // row[next] is a1, the first change after a0
  size_t first_above = 0;
  while (a0 < width_) {
    while (above[first_above] <= a0) ++first_above;
    // b1: the first change above, after a0, to the colour opposite a0's.
    const size_t b = first_above + ((first_above & 1) != (black ? 1u : 0u) ? 1 : 0);
    const int b1 = above[b];
    const int b2 = above[b + 1];
    const int a1 = row[next];
    if (b2 < a1) {
      Put(kPass.bits, kPass.length);
      a0 = b2;
    } else if (std::abs(a1 - b1) <= 3) {
      const Code& code = kVertical[a1 - b1 + 3];
      Put(code.bits, code.length);
      a0 = a1;
      black = !black;
      ++next;
    } else {
      const int a2 = row[next + 1];
      Put(kHorizontal.bits, kHorizontal.length);
      PutRun(a1 - std::max(a0, 0), black);
      PutRun(a2 - a1, !black);
      a0 = a2;
      next += 2;
    }
  }
}

void DomainFaxEncoder::PutRun(int length, bool black) {
  const Code* runs = black ? kBlackRuns : kWhiteRuns;
  while (length >= kLongestCode + 64) {
    Put(kLongRuns[12].bits, kLongRuns[12].length);
    length -= kLongestCode;
  }
  if (length >= 64) {
    const int make_up = length / 64;
    const Code& code = make_up * 64 <= kMaxMakeUp ? runs[63 + make_up] : kLongRuns[make_up - kMaxMakeUp / 64 - 1];
    Put(code.bits, code.length);
    length -= make_up * 64;
  }
  Put(runs[length].bits, runs[length].length);
}

void DomainFaxEncoder::Put(uint32_t code, int length) {
  pending_ = (pending_ << length) | code;
  pending_bits_ += length;
  if (pending_bits_ >= 32) Flush();
}

// Moves whole bytes of the pending bits into out_ (room reserved).
void DomainFaxEncoder::Flush() {
  while (pending_bits_ >= 8) {
    pending_bits_ -= 8;
    out_[out_size_++] = static_cast<unsigned char>(pending_ >> pending_bits_);
  }
}

void DomainFaxEncoder::Reserve(size_t bytes) {
  if (out_.size() < out_size_ + bytes) out_.resize(std::max(out_size_ + bytes, out_.size() * 2));
}
