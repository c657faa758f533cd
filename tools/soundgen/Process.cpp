/*
 * Starts a child process with empty input and both output streams sent to one log file, waits for
 * it to end, and turns failure into an exception. The log is read back only after a bad exit, to
 * quote its end in the message.
 */
#include "Process.h"

#include <fcntl.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <fstream>
#include <sstream>
#include <stdexcept>

extern char** environ;

namespace soundgen {
namespace {

std::string tail(const std::string& file, size_t maxBytes) {
    std::ifstream in(file, std::ios::binary);
    std::stringstream ss;
    ss << in.rdbuf();
    std::string s = ss.str();
    return s.size() > maxBytes ? s.substr(s.size() - maxBytes) : s;
}

}  // namespace

void run(const std::vector<std::string>& argv, const std::string& logFile) {
    // These pointers borrow the strings in `argv`, so that vector must stay unchanged until the
    // spawn returns.
    std::vector<char*> args;
    for (const auto& a : argv) args.push_back(const_cast<char*>(a.c_str()));
    args.push_back(nullptr);

    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_addopen(&actions, STDIN_FILENO, "/dev/null", O_RDONLY, 0);
    posix_spawn_file_actions_addopen(&actions, STDOUT_FILENO, logFile.c_str(), O_WRONLY | O_CREAT | O_TRUNC,
                                     0644);
    // The actions run in order: stderr copies stdout only once stdout is the log.
    posix_spawn_file_actions_adddup2(&actions, STDOUT_FILENO, STDERR_FILENO);
    pid_t pid = 0;
    const int err = posix_spawnp(&pid, args[0], &actions, nullptr, args.data(), environ);
    posix_spawn_file_actions_destroy(&actions);
    if (err != 0) throw std::runtime_error("cannot start " + argv[0] + ": " + std::strerror(err));

    int status = 0;
    // A signal may interrupt the wait, which is then simply repeated.
    while (waitpid(pid, &status, 0) < 0) {
        if (errno != EINTR) throw std::runtime_error("lost " + argv[0] + ": " + std::strerror(errno));
    }
    if (!WIFEXITED(status) || WEXITSTATUS(status) != 0) {
        std::string cmd;
        for (const auto& a : argv) cmd += " '" + a + "'";
        throw std::runtime_error("failed:" + cmd + "\n" + tail(logFile, 2000));
    }
}

}  // namespace soundgen
