#include "Shrink.h"

#include <fcntl.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstring>
#include <stdexcept>
#include <vector>

#include "FileBytes.h"

extern char** environ;

namespace fs = std::filesystem;

namespace artgen {

namespace {

// Runs a program without a shell (names come from the build, not from anyone's input), its
// standard output and errors into `out`; returns its exit status.
int run(const std::vector<std::string>& args, const fs::path& out) {
    // The generator already keeps every core busy with one picture each: pngquant's own
    // threads would only spin against one another (ten times the CPU time on a loaded machine).
    std::vector<std::string> env;
    for (char** e = environ; *e; ++e)
        if (std::strncmp(*e, "OMP_NUM_THREADS=", 16) != 0) env.emplace_back(*e);
    env.emplace_back("OMP_NUM_THREADS=1");
    std::vector<char*> argv, envp;
    for (const auto& a : args) argv.push_back(const_cast<char*>(a.c_str()));
    argv.push_back(nullptr);
    for (auto& e : env) envp.push_back(e.data());
    envp.push_back(nullptr);

    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_addopen(&actions, STDIN_FILENO, "/dev/null", O_RDONLY, 0);
    posix_spawn_file_actions_addopen(&actions, STDOUT_FILENO, out.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
    posix_spawn_file_actions_adddup2(&actions, STDOUT_FILENO, STDERR_FILENO);
    pid_t pid;
    int rc = posix_spawn(&pid, argv[0], &actions, nullptr, argv.data(), envp.data());
    posix_spawn_file_actions_destroy(&actions);
    if (rc != 0) throw std::runtime_error("cannot run " + args[0] + ": " + std::strerror(rc));
    int status = 0;
    while (waitpid(pid, &status, 0) < 0)
        if (errno != EINTR) throw std::runtime_error("lost " + args[0] + ": " + std::strerror(errno));
    if (!WIFEXITED(status)) throw std::runtime_error(args[0] + " was killed by signal " + std::to_string(WTERMSIG(status)));
    return WEXITSTATUS(status);
}

}  // namespace

Shrunk shrinkPicture(const std::string& drawn, const std::string& pngquant, const fs::path& scratch) {
    fs::create_directories(scratch);
    const fs::path in = scratch / "drawn.png", out = scratch / "palette.png", log = scratch / "pngquant.log";
    writeFile(in, drawn);
    fs::remove(out);
    // Dithered: a soft shadow keeps its smooth fall-off instead of showing bands. Its own
    // quality floor refuses a picture a palette cannot come near (status 99).
    int status = run({pngquant, "--quality=85-100", "--speed=3", "--strip", "--force", "--output", out.string(), "--",
                      in.string()},
                     log);
    Shrunk s;
    s.png = drawn;
    if (status == 99 || status == 98) return s;
    if (status != 0) {
        std::string said;
        try {
            said = readFile(log);
        } catch (...) {
        }
        while (!said.empty() && said.back() == '\n') said.pop_back();
        throw std::runtime_error("pngquant failed (status " + std::to_string(status) + "): " + said);
    }
    std::string palette = readFile(out);
    s.attempted = true;
    s.diff = comparePictures(decodePng(drawn), decodePng(palette));
    if (s.diff.sameSize && s.diff.largest <= kShrinkLargestDifference && s.diff.psnr >= kShrinkLowestPsnr &&
        palette.size() < drawn.size()) {
        s.png = std::move(palette);
        s.palette = true;
    }
    return s;
}

std::string pngquantVersion(const std::string& pngquant, const fs::path& scratch) {
    fs::create_directories(scratch);
    const fs::path out = scratch / "version.txt";
    if (run({pngquant, "--version"}, out) != 0) throw std::runtime_error(pngquant + " --version failed");
    std::string v = readFile(out);
    while (!v.empty() && (v.back() == '\n' || v.back() == ' ')) v.pop_back();
    return v;
}

}  // namespace artgen
