// A run of the engine whose base comes from the test through standard input
// (/dev/stdin), as slowly as the test likes: the run cannot end before the
// test closes that input, so a test can hold it in its join phase for as
// many of the progress reporter's ticks as it needs, whatever the machine's
// speed. Standard output and standard error each go to a pseudo-terminal or
// to a pipe of their own; the progress channel is on kChannelFd. The test
// can wait for given bytes on the terminal and stop the run with a signal
// while it is held.
#pragma once

#include <fcntl.h>
#include <pty.h>
#include <signal.h>
#include <sys/ioctl.h>
#include <sys/wait.h>
#include <termios.h>
#include <unistd.h>

#include <cerrno>
#include <condition_variable>
#include <mutex>
#include <stdexcept>
#include <string>
#include <string_view>
#include <thread>
#include <vector>

#include "channel_pipe.h"
#include "engine_process.h"

namespace tabweld::testing {

enum class Stream { kTerminal, kPipe };

class SlowRun {
public:
    // args: the engine's arguments, base "/dev/stdin". env: NAME=value
    // settings for the child. columns: the terminal's width (0: none set,
    // as a pseudo-terminal starts).
    SlowRun(std::vector<std::string> args, Stream output, Stream error, const std::vector<std::string>& env,
            unsigned short columns = 0) {
        ::signal(SIGPIPE, SIG_IGN);
        int terminal = -1;
        if (output == Stream::kTerminal || error == Stream::kTerminal) {
            int master = -1;
            if (::openpty(&master, &terminal, nullptr, nullptr, nullptr) != 0) throw std::runtime_error("openpty");
            // Bytes as written: no line feed turned into CR LF.
            struct termios raw {};
            ::tcgetattr(terminal, &raw);
            ::cfmakeraw(&raw);
            ::tcsetattr(terminal, TCSANOW, &raw);
            if (columns > 0) {
                struct winsize size {};
                size.ws_row = 24;
                size.ws_col = columns;
                if (::ioctl(terminal, TIOCSWINSZ, &size) != 0) throw std::runtime_error("TIOCSWINSZ");
            }
            ::fcntl(master, F_SETFD, FD_CLOEXEC);
            ::fcntl(terminal, F_SETFD, FD_CLOEXEC);
            terminal_.start(master);
        }
        int in[2];
        if (::pipe2(in, O_CLOEXEC) != 0) throw std::runtime_error("pipe2");
        int outPipe[2] = {-1, -1};
        int errPipe[2] = {-1, -1};
        if (output == Stream::kPipe && ::pipe2(outPipe, O_CLOEXEC) != 0) throw std::runtime_error("pipe2");
        if (error == Stream::kPipe && ::pipe2(errPipe, O_CLOEXEC) != 0) throw std::runtime_error("pipe2");

        args.insert(args.begin(), enginePath());
        std::vector<char*> argv;
        for (std::string& a : args) argv.push_back(a.data());
        argv.push_back(nullptr);
        pid_ = ::fork();
        if (pid_ < 0) throw std::runtime_error("fork");
        if (pid_ == 0) {
            ::signal(SIGPIPE, SIG_DFL);
            ::dup2(in[0], STDIN_FILENO);
            ::dup2(output == Stream::kTerminal ? terminal : outPipe[1], STDOUT_FILENO);
            ::dup2(error == Stream::kTerminal ? terminal : errPipe[1], STDERR_FILENO);
            if (!channel.handOver()) ::_exit(kSetupFailed);
            for (const std::string& setting : env) ::putenv(const_cast<char*>(setting.c_str()));
            ::execv(argv[0], argv.data());
            ::_exit(kExecFailed);
        }
        ::close(in[0]);
        input_ = in[1];
        if (terminal >= 0) ::close(terminal);
        channel.closeWriteEnd();
        if (outPipe[1] >= 0) {
            ::close(outPipe[1]);
            output_.start(outPipe[0]);
        }
        if (errPipe[1] >= 0) {
            ::close(errPipe[1]);
            error_.start(errPipe[0]);
        }
    }
    ~SlowRun() {
        if (pid_ > 0 && !waited_) {
            ::kill(pid_, SIGKILL);
            finish();
        }
    }
    SlowRun(const SlowRun&) = delete;
    SlowRun& operator=(const SlowRun&) = delete;

    bool feed(const std::string& bytes) {
        size_t done = 0;
        while (done < bytes.size()) {
            const ssize_t n = ::write(input_, bytes.data() + done, bytes.size() - done);
            if (n < 0 && errno == EINTR) continue;
            if (n <= 0) return false;
            done += static_cast<size_t>(n);
        }
        return true;
    }

    // Waits until the terminal has shown `bytes` (true), or has ended or
    // kept silent for kPatience without them (false).
    bool waitForTerminal(std::string_view bytes) { return terminal_.waitFor(bytes); }

    // Sends the signal while the input is still held open, so the run can
    // only end by it, and waits for the engine: its exit status.
    int stop(int signal) {
        ::kill(pid_, signal);
        return end(false);
    }

    // Ends the input and waits for the engine: its exit status.
    int finish() { return end(true); }

    // Everything written to the terminal, standard output's pipe and
    // standard error's pipe (after finish).
    const std::string& terminalText() const { return terminal_.text; }
    const std::string& outputText() const { return output_.text; }
    const std::string& errorText() const { return error_.text; }

    ChannelPipe channel;

private:
    // Reads a descriptor to its end on a thread of its own (a terminal's
    // master side ends with EIO once no one holds the terminal).
    struct Collector {
        std::thread thread;
        std::string text;  // read freely once joined, else under the lock
        bool ended = false;
        std::mutex mutex;
        std::condition_variable grown;
        void start(int fd) {
            thread = std::thread([this, fd] {
                char buffer[4096];
                for (;;) {
                    const ssize_t n = ::read(fd, buffer, sizeof buffer);
                    if (n < 0 && errno == EINTR) continue;
                    if (n <= 0) break;
                    const std::lock_guard<std::mutex> lock(mutex);
                    text.append(buffer, static_cast<size_t>(n));
                    grown.notify_all();
                }
                ::close(fd);
                const std::lock_guard<std::mutex> lock(mutex);
                ended = true;
                grown.notify_all();
            });
        }
        bool waitFor(std::string_view bytes) {
            std::unique_lock<std::mutex> lock(mutex);
            return grown.wait_for(lock, kPatience,
                                  [&] { return ended || text.find(bytes) != std::string::npos; }) &&
                   text.find(bytes) != std::string::npos;
        }
        void join() {
            if (thread.joinable()) thread.join();
        }
    };

    int end(bool closeInputFirst) {
        if (closeInputFirst && input_ >= 0) {
            ::close(input_);
            input_ = -1;
        }
        int wstatus = 0;
        while (::waitpid(pid_, &wstatus, 0) < 0 && errno == EINTR) {
        }
        waited_ = true;
        if (input_ >= 0) ::close(input_);
        input_ = -1;
        terminal_.join();
        output_.join();
        error_.join();
        return WIFEXITED(wstatus) ? WEXITSTATUS(wstatus) : -WTERMSIG(wstatus);
    }

    pid_t pid_ = -1;
    bool waited_ = false;
    int input_ = -1;
    Collector terminal_;
    Collector output_;
    Collector error_;
};

}  // namespace tabweld::testing
