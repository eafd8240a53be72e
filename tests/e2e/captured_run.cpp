/*
 * Runs programs for the tests and hands back what they printed and how they ended. run_captured
 * opens a pseudo-terminal and two pipes, forks a child that exec_child wires to them, lets collect
 * gather the output, then reaps the child and compares the terminal's modes with those read before
 * the fork. The parent keeps its own slave descriptor open until the end, so the modes can still
 * be read once the child is gone.
 */
#include "e2e/captured_run.hpp"
#include "e2e/harness.hpp"

#include <fcntl.h>
#include <poll.h>
#include <pty.h>
#include <sys/ioctl.h>
#include <sys/wait.h>
#include <termios.h>
#include <unistd.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <sstream>

namespace {

constexpr int RUN_TIMEOUT_MS = 10000;

bool same_modes(const termios &a, const termios &b)
{
    return a.c_iflag == b.c_iflag && a.c_oflag == b.c_oflag && a.c_cflag == b.c_cflag &&
           a.c_lflag == b.c_lflag && memcmp(a.c_cc, b.c_cc, sizeof a.c_cc) == 0;
}

[[noreturn]] void exec_child(const CapturedRunOptions &o, int slave, int out_fd, int err_fd)
{
    // Only a session leader without a controlling terminal can take one, so setsid has to come
    // before TIOCSCTTY.
    setsid();
    ioctl(slave, TIOCSCTTY, 0);
    dup2(slave, STDIN_FILENO);
    dup2(o.output_to_tty ? slave : out_fd, STDOUT_FILENO);
    dup2(err_fd, STDERR_FILENO);
    if (!o.dir.empty() && chdir(o.dir.c_str()) != 0) _exit(126);
    std::vector<std::string> env;
    const char *path = getenv("PATH");
    env.push_back(std::string("PATH=") + (path != nullptr ? path : "/usr/bin:/bin"));
    env.push_back("ASAN_OPTIONS=detect_leaks=0");
    for (const auto &[name, value] : o.env) env.push_back(name + "=" + value);
    exec_editor_binary(o.binary, o.args, std::move(env));
}

// Reads the pipes (and the terminal) until both pipes are closed or time runs out.
void collect(int out_fd, int err_fd, int master, CapturedRun *run)
{
    auto start = std::chrono::steady_clock::now();
    bool out_open = true, err_open = true;
    char buffer[4096];
    while (out_open || err_open) {
        int left = RUN_TIMEOUT_MS - static_cast<int>(std::chrono::duration_cast<std::chrono::milliseconds>(
                                                         std::chrono::steady_clock::now() - start)
                                                         .count());
        if (left <= 0) return;
        // poll skips negative descriptors, so a closed pipe is no longer watched; otherwise its
        // end-of-file would wake the loop at once every time.
        pollfd p[3] = {{out_open ? out_fd : -1, POLLIN, 0}, {err_open ? err_fd : -1, POLLIN, 0}, {master, POLLIN, 0}};
        if (poll(p, 3, left) <= 0) continue;
        struct Stream {
            int fd;
            bool *open;
            std::string *text;
            short events;
        } streams[] = {{out_fd, &out_open, &run->out, p[0].revents}, {err_fd, &err_open, &run->err, p[1].revents}};
        for (Stream &st : streams) {
            // A hang-up without data counts as an event too: read then returns 0 and the stream is
            // marked closed.
            if (!*st.open || st.events == 0) continue;
            ssize_t n = read(st.fd, buffer, sizeof buffer);
            if (n > 0) st.text->append(buffer, static_cast<size_t>(n));
            else *st.open = false;
        }
        if (p[2].revents & POLLIN) {
            ssize_t n = read(master, buffer, sizeof buffer);
            if (n > 0) run->tty_output.append(buffer, static_cast<size_t>(n));
        }
    }
}

}  // namespace

CapturedRun run_captured(const CapturedRunOptions &o)
{
    CapturedRun run;
    int master = -1, slave = -1;
    winsize size{24, 80, 0, 0};
    if (openpty(&master, &slave, nullptr, nullptr, &size) != 0) return run;
    termios before;
    tcgetattr(slave, &before);
    int out_pipe[2], err_pipe[2];
    if (pipe(out_pipe) != 0 || pipe(err_pipe) != 0) return run;
    pid_t child = fork();
    if (child == 0) {
        close(master);
        close(out_pipe[0]);
        close(err_pipe[0]);
        exec_child(o, slave, out_pipe[1], err_pipe[1]);
    }
    // If the parent kept these write ends, the pipes would never reach end-of-file and collect
    // would run for its full ten seconds.
    close(out_pipe[1]);
    close(err_pipe[1]);
    // The drain after the run depends on this: with the slave still open here, a blocking read on
    // an empty terminal would not return.
    fcntl(master, F_SETFL, fcntl(master, F_GETFL) | O_NONBLOCK);
    collect(out_pipe[0], err_pipe[0], master, &run);
    int status = 0;
    // The child may close its pipes a moment before it exits, so it gets 200 ms more before
    // SIGKILL. The -1 then keeps run.status at its default.
    if (waitpid(child, &status, WNOHANG) == 0) {
        usleep(200000);
        if (waitpid(child, &status, WNOHANG) == 0) {
            kill(child, SIGKILL);
            waitpid(child, &status, 0);
            status = -1;
        }
    }
    if (status != -1) run.status = WIFEXITED(status) ? WEXITSTATUS(status) : 128 + WTERMSIG(status);
    char buffer[4096];
    for (ssize_t n; (n = read(master, buffer, sizeof buffer)) > 0;) run.tty_output.append(buffer, static_cast<size_t>(n));
    termios after;
    run.tty_unchanged = tcgetattr(slave, &after) == 0 && same_modes(before, after);
    close(out_pipe[0]);
    close(err_pipe[0]);
    close(master);
    close(slave);
    return run;
}

int run_shell(const std::string &command, std::string *output)
{
    output->clear();
    // The braces make 2>&1 cover a whole list such as "a; b", and the line break ends the last
    // command so that the closing brace is recognised.
    FILE *p = popen(("{ " + command + "\n} 2>&1").c_str(), "r");
    if (p == nullptr) return -1;
    char buffer[4096];
    for (size_t n; (n = fread(buffer, 1, sizeof buffer, p)) > 0;) output->append(buffer, n);
    int status = pclose(p);
    return WIFEXITED(status) ? WEXITSTATUS(status) : 128 + (WIFSIGNALED(status) ? WTERMSIG(status) : 0);
}

TempDir::TempDir()
{
    // mkdtemp fills in the X's in place. On failure path stays empty, which the destructor takes
    // as nothing to remove.
    std::string pattern = (std::filesystem::temp_directory_path() / "velmo-run-XXXXXX").string();
    if (mkdtemp(pattern.data()) != nullptr) path = pattern;
}

TempDir::~TempDir()
{
    if (path.empty()) return;
    std::error_code ignored;
    std::filesystem::remove_all(path, ignored);
}

std::string read_whole_file(const std::string &path)
{
    std::ifstream in(path, std::ios::binary);
    std::ostringstream text;
    text << in.rdbuf();
    return text.str();
}
