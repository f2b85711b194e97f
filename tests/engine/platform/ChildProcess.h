#pragma once
// Runs a function in a forked child so a test can kill it mid-work and look at what it left behind.
// The child never returns into the test framework: it leaves through _exit (0 when the function
// returned, 3 when it threw), so only the parent reports results.
#include <cerrno>
#include <functional>
#include <stdexcept>

#include <signal.h>
#include <sys/types.h>
#include <sys/wait.h>
#include <unistd.h>

namespace engine::testsupport {

class ChildProcess {
public:
    explicit ChildProcess(const std::function<void()>& body) {
        pid_ = ::fork();
        if (pid_ < 0) throw std::runtime_error("fork failed");
        if (pid_ == 0) {
            int code = 0;
            try {
                body();
            } catch (...) {
                code = 3;
            }
            ::_exit(code);
        }
    }
    ~ChildProcess() {
        if (!waited_) {
            ::kill(pid_, SIGKILL);
            Wait();
        }
    }
    ChildProcess(const ChildProcess&) = delete;
    ChildProcess& operator=(const ChildProcess&) = delete;

    pid_t Pid() const { return pid_; }
    void Kill() { ::kill(pid_, SIGKILL); }
    // The raw waitpid status.
    int Wait() {
        if (!waited_) {
            while (::waitpid(pid_, &status_, 0) < 0 && errno == EINTR) {
            }
            waited_ = true;
        }
        return status_;
    }
    bool DiedOf(int signal) {
        const int status = Wait();
        return WIFSIGNALED(status) && WTERMSIG(status) == signal;
    }

private:
    pid_t pid_ = -1;
    int status_ = 0;
    bool waited_ = false;
};

}  // namespace engine::testsupport
