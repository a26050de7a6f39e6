#pragma once
// One running copy of a program per cockpit session. The claim is a socket name in the
// abstract namespace, carrying the session (the process's, `os.session()`): the system drops
// it when the holder ends in any way, so a crashed copy never blocks the next, and no file is
// left behind.

#include <string_view>

namespace platform {

class InstanceClaim {
 public:
  InstanceClaim() = default;
  ~InstanceClaim();
  InstanceClaim(InstanceClaim&& other) noexcept;
  InstanceClaim& operator=(InstanceClaim&& other) noexcept;
  InstanceClaim(const InstanceClaim&) = delete;
  InstanceClaim& operator=(const InstanceClaim&) = delete;

  // Claims `program` for the session. When the system cannot be asked (no sockets), the
  // claim is not held but no other copy is reported either: the program runs.
  static InstanceClaim claim(std::string_view session, std::string_view program);

  bool held() const { return fd_ >= 0; }
  // Another copy of the program holds the claim in this session.
  bool another_copy() const { return another_copy_; }
  void release();

 private:
  int fd_ = -1;
  bool another_copy_ = false;
};

}  // namespace platform
