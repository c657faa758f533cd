// The desktop's side of the platform services: store pages through xdg-open, files durable as
// written, decode workers on the spare cores, whether there is a graphics device.
#include <sched.h>
#include <spawn.h>
#include <sys/wait.h>

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <filesystem>
#include <system_error>
#include <thread>

#include "engine/core/Log.h"
#include "engine/platform/Paths.h"
#include "engine/platform/Platform.h"

extern char** environ;

namespace engine {

bool Platform::launch(const std::string& url) {
    // No shell: the address is one argument of xdg-open, whatever characters it holds.
    std::string arg = url;
    char prog[] = "xdg-open";
    char* argv[] = {prog, arg.data(), nullptr};
    pid_t pid = 0;
    int rc = posix_spawnp(&pid, prog, nullptr, nullptr, argv, environ);
    if (rc != 0) {
        log("cannot open %s: %s", url.c_str(), std::strerror(rc));
        return false;
    }
    // Reap it without holding up the game.
    std::thread([pid] {
        int status = 0;
        while (waitpid(pid, &status, 0) < 0 && errno == EINTR) {
        }
    }).detach();
    return true;
}

unsigned pictureDecodeWorkers() {
    // A few workers leave the game thread and the audio thread their cores: the cores this
    // process may run on (taskset, a container's share), not all the machine has.
    unsigned cores = std::thread::hardware_concurrency();
    cpu_set_t allowed;
    if (sched_getaffinity(0, sizeof allowed, &allowed) == 0) cores = unsigned(CPU_COUNT(&allowed));
    return std::clamp(cores > 2 ? cores - 2 : 1u, 1u, 4u);
}

bool graphicsDevicePresent(const std::string& devices) {
#if defined(__linux__) && !defined(__ANDROID__)  // Android's /dev is closed to apps; its GL is the GPU's
    // Whether the process may open the node does not matter: under X the server opens it and
    // hands the GL its descriptor.
    namespace fs = std::filesystem;
    std::error_code ec;
    if (fs::exists(fs::path(devices) / "nvidiactl", ec)) return true;
    for (fs::directory_iterator it(fs::path(devices) / "dri", ec), end; !ec && it != end; it.increment(ec)) {
        const std::string name = it->path().filename().string();
        if (name.rfind("card", 0) == 0 || name.rfind("renderD", 0) == 0) return true;
    }
    return false;
#else
    (void)devices;
    return true;
#endif
}

void syncWritablePath() {}

}  // namespace engine
