// SPDX-License-Identifier: MIT
#include "output/fd_stream.h"

#include <string_view>

#include "output/write_all.h"

namespace output {

// Collects characters in a fixed array that overflow() and sync() pass to writeAll(); the first
// error sticks and later bytes are dropped. Destruction does not flush, so flush before reading
// error().
FdStreamBuffer::FdStreamBuffer(int fd) : fd_(fd) {
  setp(buffer_.data(), buffer_.data() + buffer_.size());
}

bool FdStreamBuffer::writeBuffered() {
  const std::string_view bytes(pbase(), static_cast<std::size_t>(pptr() - pbase()));
  setp(buffer_.data(), buffer_.data() + buffer_.size());
  if (error_ == 0) error_ = writeAll(fd_, bytes, -1);
  return error_ == 0;
}

FdStreamBuffer::int_type FdStreamBuffer::overflow(int_type c) {
  if (!writeBuffered()) return traits_type::eof();
  if (traits_type::eq_int_type(c, traits_type::eof())) return traits_type::not_eof(c);
  *pptr() = traits_type::to_char_type(c);
  pbump(1);
  return c;
}

int FdStreamBuffer::sync() {
  return writeBuffered() ? 0 : -1;
}

FdStream::FdStream(int fd) : std::ostream(nullptr), buffer_(fd) {
  // The base is built before buffer_, so it starts on nullptr; attaching here also clears the
  // badbit that set.
  rdbuf(&buffer_);
}

}  // namespace output
