#pragma once
// Runs the test process as an unprivileged user while the object lives, so that the
// kernel's permission checks apply even where the tests run as root: the effective
// user and group become nobody's (65534) and are restored on destruction. The saved
// user stays root, which is what lets it return. Without root there is nothing to do:
// the test already runs unprivileged.
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <string>

class UnprivilegedUser {
  public:
    UnprivilegedUser() {
        if (::geteuid() != 0) {
            return;
        }
        if (::setegid(kNobody) != 0) {
            problem = std::string("setegid: ") + std::strerror(errno);
            return;
        }
        if (::seteuid(kNobody) != 0) {
            problem = std::string("seteuid: ") + std::strerror(errno);
            (void)::setegid(0);
            return;
        }
        switched = true;
    }
    ~UnprivilegedUser() {
        if (switched) {
            // Both succeed: the saved user is root.
            (void)::seteuid(0);
            (void)::setegid(0);
        }
    }
    UnprivilegedUser(const UnprivilegedUser&) = delete;
    UnprivilegedUser& operator=(const UnprivilegedUser&) = delete;

    // Empty when the process now runs unprivileged; otherwise why it could not.
    const std::string& Problem() const { return problem; }

  private:
    static constexpr uid_t kNobody = 65534;
    bool switched = false;
    std::string problem;
};
