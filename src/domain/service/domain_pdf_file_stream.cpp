/*
 * Wraps a POSIX file descriptor as a MuPDF stream. Open creates per-stream state with a 16 KiB
 * buffer, and MuPDF calls NextBuffer to refill it, SeekTo to reposition and DropState to close the
 * descriptor. Each refill first checks the context's interruption flag.
 */
#include "domain/service/domain_pdf_file_stream.h"

#include <fcntl.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <new>

#include "domain/service/domain_pdf_context.h"

namespace {

struct FileState {
  int fd;
  DomainPdfContext* guard;  // null: never stops
  unsigned char buffer[16384];
};

int NextBuffer(fz_context* ctx, fz_stream* stream, size_t) {
  auto* state = static_cast<FileState*>(stream->state);
  // The check runs once per refill, so reading stops within one 16384-byte buffer of an
  // interruption.
  if (state->guard != nullptr && state->guard->IsInterrupted()) fz_throw(ctx, FZ_ERROR_ABORT, "stopped");
  ssize_t got = 0;
  do {
    // A read cut short by a signal is retried rather than reported as an error.
    got = ::read(state->fd, state->buffer, sizeof state->buffer);
  } while (got < 0 && errno == EINTR);
  if (got < 0) fz_throw(ctx, FZ_ERROR_GENERIC, "read error: %s", std::strerror(errno));
  stream->rp = state->buffer;
  stream->wp = state->buffer + got;
  stream->pos += got;
  // At end of file rp equals wp, so the buffer reads as empty.
  if (got == 0) return EOF;
  // Hands back the first byte and advances past it.
  return *stream->rp++;
}

void SeekTo(fz_context* ctx, fz_stream* stream, int64_t offset, int whence) {
  auto* state = static_cast<FileState*>(stream->state);
  const off_t at = ::lseek(state->fd, static_cast<off_t>(offset), whence);
  if (at < 0) fz_throw(ctx, FZ_ERROR_GENERIC, "cannot seek: %s", std::strerror(errno));
  stream->pos = at;
  stream->rp = state->buffer;
  // With rp equal to wp, the next read refills from the new offset.
  stream->wp = state->buffer;
}

void DropState(fz_context*, void* opaque) {
  auto* state = static_cast<FileState*>(opaque);
  ::close(state->fd);
  delete state;
}

}  // namespace

fz_stream* DomainPdfFileStream::Open(fz_context* ctx, const std::string& path) {
  const int fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC);
  if (fd < 0) fz_throw(ctx, FZ_ERROR_GENERIC, "cannot open the file: %s", std::strerror(errno));
  auto* state = new (std::nothrow) FileState{fd, DomainPdfContext::Of(ctx), {}};
  if (state == nullptr) {
    ::close(fd);
    fz_throw(ctx, FZ_ERROR_MEMORY, "no memory for the file");
  }
  // fz_new_stream drops the state itself when it fails.
  fz_stream* stream = fz_new_stream(ctx, state, NextBuffer, DropState);
  stream->seek = SeekTo;
  return stream;
}
