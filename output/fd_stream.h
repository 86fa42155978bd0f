// SPDX-License-Identifier: MIT
#pragma once
// A buffered output stream on a file descriptor, written through the one write loop: it waits
// through a full non-blocking output and keeps the error that stopped it, to be named.

#include <array>
#include <ostream>
#include <streambuf>

namespace output {

class FdStreamBuffer final : public std::streambuf {
 public:
  explicit FdStreamBuffer(int fd);
  FdStreamBuffer(const FdStreamBuffer&) = delete;
  FdStreamBuffer& operator=(const FdStreamBuffer&) = delete;

  // 0, or the errno of the write that failed; after one, everything else is dropped.
  int error() const { return error_; }

 protected:
  int_type overflow(int_type c) override;
  int sync() override;

 private:
  bool writeBuffered();

  int fd_;
  int error_ = 0;
  std::array<char, 65536> buffer_;
};

// std::ostream on an FdStreamBuffer that it owns.
class FdStream final : public std::ostream {
 public:
  explicit FdStream(int fd);
  int error() const { return buffer_.error(); }

 private:
  FdStreamBuffer buffer_;
};

}  // namespace output
