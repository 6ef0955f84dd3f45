/*
 * Writes JPEG files through libjpeg, either a whole image at once (Write, via Compress) or band by
 * band through the row writer that OpenRows returns. Both paths share Configure for size, gray or
 * RGB input, quality and dots-per-inch density. Both send libjpeg's fatal errors through
 * JumpOnError, which longjmps back to the setjmp in whichever function made the failing call.
 * Library messages are dropped.
 */
#include "domain/service/domain_jpeg_encoder.h"

#include <csetjmp>
#include <cstdio>

#include <jpeglib.h>

namespace {

// manager must stay the first member: libjpeg holds only a pointer to it, and JumpOnError casts
// that pointer back to the whole trap.
struct JpegErrorTrap {
  jpeg_error_mgr manager;
  std::jmp_buf jump;
};

[[noreturn]] void JumpOnError(j_common_ptr info) {
  JpegErrorTrap* trap = reinterpret_cast<JpegErrorTrap*>(info->err);
  std::longjmp(trap->jump, 1);
}

void IgnoreMessage(j_common_ptr) {}

void Configure(jpeg_compress_struct* info, const DomainImageView& image, int quality) {
  info->image_width = static_cast<JDIMENSION>(image.width);
  info->image_height = static_cast<JDIMENSION>(image.height);
  // Any channel count other than 1 is fed to libjpeg as three-component RGB rows.
  const bool gray = image.channels == 1;
  info->input_components = gray ? 1 : 3;
  info->in_color_space = gray ? JCS_GRAYSCALE : JCS_RGB;
  jpeg_set_defaults(info);
  jpeg_set_quality(info, quality, TRUE);
  info->density_unit = 1;  // dots per inch
  // The resolution is stored as a 16-bit density.
  info->X_density = static_cast<UINT16>(image.dpi);
  info->Y_density = static_cast<UINT16>(image.dpi);
}

// Kept apart from C++ objects: longjmp must not skip destructors.
bool Compress(const DomainImageView& image, int quality, FILE* file) {
  jpeg_compress_struct info;
  JpegErrorTrap trap;
  info.err = jpeg_std_error(&trap.manager);
  trap.manager.error_exit = JumpOnError;
  trap.manager.output_message = IgnoreMessage;
  // setjmp returns nonzero when JumpOnError fires during a later libjpeg call here; the compressor
  // is then destroyed and the write reported as failed.
  if (setjmp(trap.jump)) {
    jpeg_destroy_compress(&info);
    return false;
  }
  jpeg_create_compress(&info);
  jpeg_stdio_dest(&info, file);
  Configure(&info, image, quality);
  jpeg_start_compress(&info, TRUE);
  while (info.next_scanline < info.image_height) {
    // A stop request abandons the image between scanlines, leaving a partial file that Write still
    // closes.
    if (image.Stopped()) {
      jpeg_destroy_compress(&info);
      return false;
    }
    JSAMPROW row = const_cast<JSAMPROW>(image.Row(static_cast<int>(info.next_scanline)));
    jpeg_write_scanlines(&info, &row, 1);
  }
  jpeg_finish_compress(&info);
  jpeg_destroy_compress(&info);
  return true;
}

// A JPEG written band by band.  Every call into libjpeg sits behind its own
// error trap: the library leaves by longjmp, which must land in the
// function that called it.
class JpegRowWriter : public DomainRowWriter {
 public:
  JpegRowWriter() {
    info_.err = jpeg_std_error(&trap_.manager);
    trap_.manager.error_exit = JumpOnError;
    trap_.manager.output_message = IgnoreMessage;
  }
  ~JpegRowWriter() override {
    if (created_) jpeg_destroy_compress(&info_);
    if (file_ != nullptr) std::fclose(file_);
  }

  // Takes `file` over.
  bool Start(const DomainImageView& shape, int quality, FILE* file) {
    // The file is held from here on, even when a later step fails, so the destructor closes it.
    file_ = file;
    if (file_ == nullptr) return false;
    if (setjmp(trap_.jump)) return false;
    jpeg_create_compress(&info_);
    created_ = true;
    jpeg_stdio_dest(&info_, file_);
    Configure(&info_, shape, quality);
    jpeg_start_compress(&info_, TRUE);
    return true;
  }

  bool WriteRows(const DomainImageView& rows) override {
    if (setjmp(trap_.jump)) return false;
    for (int y = 0; y < rows.height; ++y) {
      JSAMPROW row = const_cast<JSAMPROW>(rows.Row(y));
      jpeg_write_scanlines(&info_, &row, 1);
    }
    return true;
  }

  bool Finish() override {
    if (setjmp(trap_.jump)) return false;
    // A file that is missing scanlines is not finished; the destructor then destroys the
    // compressor and closes the file.
    if (info_.next_scanline < info_.image_height) return false;
    jpeg_finish_compress(&info_);
    FILE* file = file_;
    // Cleared before closing so the destructor does not close the file a second time.
    file_ = nullptr;
    return DomainImageEncoder::CloseChecked(file);
  }

 private:
  jpeg_compress_struct info_;
  JpegErrorTrap trap_;
  bool created_ = false;
  FILE* file_ = nullptr;
};

}  // namespace

std::unique_ptr<DomainRowWriter> DomainJpegEncoder::OpenRows(const DomainImageView& shape,
                                                             const std::string& path_utf8) const {
  // Oversized shapes are refused before any file is opened.
  if (shape.width > JPEG_MAX_DIMENSION || shape.height > JPEG_MAX_DIMENSION) return nullptr;
  auto writer = std::make_unique<JpegRowWriter>();
  if (!writer->Start(shape, quality_, OpenForWriting(path_utf8))) return nullptr;
  return writer;
}

DomainJpegEncoder::DomainJpegEncoder(int quality)
    : quality_(quality >= kMinQuality && quality <= kMaxQuality ? quality : kDefaultQuality) {}

bool DomainJpegEncoder::Write(const DomainImageView& image, const std::string& path_utf8) const {
  if (image.width > JPEG_MAX_DIMENSION || image.height > JPEG_MAX_DIMENSION) return false;
  FILE* file = OpenForWriting(path_utf8);
  if (file == nullptr) return false;
  const bool compressed = Compress(image, quality_, file);
  // The file is closed whether or not compression succeeded; a failure of either step makes the
  // write fail.
  return CloseChecked(file) && compressed;
}
