/*
 * Starts the editor on a pseudo-terminal and lets a test type to it, read its screen and learn how
 * it ended. The constructor forks a supervisor, which forks the editor and sends its pid back
 * through a pipe. Output takes one path: pump() reads the master side, appends the bytes to
 * output_ and feeds them to libvterm, whose cells row(), screen() and the cursor calls read.
 * pump() also reaps the supervisor, so the screen and exited_ catch up with the editor only while
 * a call such as wait_for(), settle() or a held-up send() is pumping.
 */
#include "e2e/harness.hpp"
#include "support/key_notation.hpp"

#include <fcntl.h>
#include <poll.h>
#include <pty.h>
#include <signal.h>
#include <sys/ioctl.h>
#include <sys/wait.h>
#include <termios.h>
#include <unistd.h>
#include <vterm.h>

#include <cerrno>
#include <chrono>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <map>
#include <sstream>

namespace {

using Clock = std::chrono::steady_clock;

// Measured on the steady clock, so setting the system time cannot stretch or cut short a wait.
int elapsed_ms(Clock::time_point since)
{
    return static_cast<int>(
        std::chrono::duration_cast<std::chrono::milliseconds>(Clock::now() - since).count());
}

std::string make_private_dir()
{
    std::string pattern = (std::filesystem::temp_directory_path() / "velmo-e2e-XXXXXX").string();
    // mkdtemp() writes the chosen name over the XXXXXX in place, so it needs a writable,
    // NUL-terminated copy. An empty result means that it failed.
    std::vector<char> name(pattern.begin(), pattern.end());
    name.push_back('\0');
    if (mkdtemp(name.data()) == nullptr) return "";
    return name.data();
}

// The environment of the child, as "NAME=value" strings.
std::vector<std::string> child_environment(const SessionOptions &o, const std::string &dir)
{
    // Later steps override earlier ones: defaults, then inherited values, then the locale, then
    // o.env. The erasing comes last, so a name in both o.env and o.unset_env ends up unset.
    std::map<std::string, std::string> env;
    env["TERM"] = "xterm";
    env["HOME"] = dir;
    env["SHELL"] = "/bin/sh";
    env["ASAN_OPTIONS"] = "detect_leaks=0";
    for (const char *name : {"PATH", "USER", "LOGNAME"})
        if (const char *value = getenv(name)) env[name] = value;
    if (env.find("PATH") == env.end()) env["PATH"] = "/usr/bin:/bin";
    if (o.utf8) env["LC_ALL"] = "C.UTF-8";
    for (const auto &[name, value] : o.env) env[name] = value;
    for (const auto &name : o.unset_env) env.erase(name);
    std::vector<std::string> out;
    for (const auto &[name, value] : env) out.push_back(name + "=" + value);
    return out;
}

[[noreturn]] void exec_editor(const SessionOptions &o, const std::string &dir)
{
    // A process group of its own, in the foreground of the terminal, as a
    // job-control shell would start it.
    setpgid(0, 0);
    ::signal(SIGTTOU, SIG_IGN);
    // The new process group is still in the background here, and tcsetpgrp() from the background
    // raises SIGTTOU, which would stop the process if it were not ignored.
    tcsetpgrp(STDIN_FILENO, getpid());
    termios t;
    if (tcgetattr(STDIN_FILENO, &t) == 0) {
        if (o.flow_control)
            t.c_iflag |= IXON | IXOFF | IXANY;
        else
            t.c_iflag &= ~(IXON | IXOFF | IXANY);
        tcsetattr(STDIN_FILENO, TCSANOW, &t);
    }
    // Ignored signals stay ignored across execve(), and the supervisor ignored most of these
    // before the fork. Without the reset the editor would not react to a stop or hang-up signal by
    // default.
    for (int signo : {SIGTTOU, SIGTTIN, SIGPIPE, SIGHUP, SIGINT, SIGQUIT, SIGTERM, SIGTSTP})
        ::signal(signo, SIG_DFL);
    // The mask of blocked signals survives execve() too, so it is emptied.
    sigset_t none;
    sigemptyset(&none);
    sigprocmask(SIG_SETMASK, &none, nullptr);
    // Failures before the editor runs show up as exit codes: 125 for the supervisor's fork or
    // wait, 126 for the directory, 127 for execve().
    if (chdir(dir.c_str()) != 0) _exit(126);
    exec_editor_binary(o.binary, o.args, child_environment(o, dir));
}

// The session leader on the pseudo-terminal. It starts the editor in its own
// process group (so that the group is not orphaned and a stop signal really
// stops the editor), reports the editor's pid through `report_fd`, and exits
// with the editor's status: its code, or 128 + the signal that killed it.
[[noreturn]] void run_supervisor(const SessionOptions &o, const std::string &dir, int report_fd)
{
    // The supervisor has to outlive signals meant for the terminal's processes, or nobody would be
    // left to report the editor's status. Ignoring SIGTTOU also lets its tcsetpgrp() below work
    // once the editor's group holds the foreground.
    for (int signo : {SIGHUP, SIGINT, SIGQUIT, SIGTERM, SIGTSTP, SIGTTOU, SIGTTIN}) ::signal(signo, SIG_IGN);
    pid_t editor = fork();
    if (editor == 0) {
        close(report_fd);
        exec_editor(o, dir);
    }
    if (editor < 0) _exit(125);
    // The editor's side makes the same two calls. Whichever process runs first, the group exists
    // and holds the foreground before either goes on.
    setpgid(editor, editor);
    tcsetpgrp(STDIN_FILENO, editor);
    ssize_t ignored = write(report_fd, &editor, sizeof editor);
    (void)ignored;
    close(report_fd);
    for (;;) {
        int status;
        // Without WUNTRACED this returns for an ended editor but not for a stopped one, so a
        // suspension keeps the supervisor waiting. An editor killed by SIGKILL (9) gives 137.
        pid_t r = waitpid(editor, &status, 0);
        if (r < 0 && errno == EINTR) continue;
        if (r < 0) _exit(125);
        if (WIFEXITED(status)) _exit(WEXITSTATUS(status));
        if (WIFSIGNALED(status)) _exit(128 + WTERMSIG(status));
    }
}

// Reads the editor's pid from the supervisor, waiting at most timeout_ms.
pid_t read_editor_pid(int fd, int timeout_ms)
{
    pollfd p{fd, POLLIN, 0};
    pid_t editor = -1;
    // A timeout, a short read and end of file all give -1. End of file comes at once when the
    // supervisor dies before writing, provided the caller has closed its own write end.
    if (poll(&p, 1, timeout_ms) > 0 && read(fd, &editor, sizeof editor) != sizeof editor) editor = -1;
    return editor;
}

// Appends the UTF-8 form of code point c.
void append_utf8(std::string &out, uint32_t c)
{
    if (c < 0x80) {
        out += static_cast<char>(c);
    } else if (c < 0x800) {
        // For example 0xE9 becomes 0xC3 0xA9: 0xE9 >> 6 is 3, and the low six bits are 0x29.
        out += static_cast<char>(0xC0 | (c >> 6));
        out += static_cast<char>(0x80 | (c & 0x3F));
    } else if (c < 0x10000) {
        out += static_cast<char>(0xE0 | (c >> 12));
        out += static_cast<char>(0x80 | ((c >> 6) & 0x3F));
        out += static_cast<char>(0x80 | (c & 0x3F));
    } else {
        out += static_cast<char>(0xF0 | (c >> 18));
        out += static_cast<char>(0x80 | ((c >> 12) & 0x3F));
        out += static_cast<char>(0x80 | ((c >> 6) & 0x3F));
        out += static_cast<char>(0x80 | (c & 0x3F));
    }
}

// The emulator answers terminal queries through this callback. The answers are dropped, so they
// never reach the editor as keys.
void discard_output(const char *, size_t, void *) {}

}  // namespace

std::string key_bytes(std::string_view notation) { return key_notation::bytes(notation); }

// rows_ and cols_ read options_ after the move from o, which works because the class declares
// options_ before them. A failed start sets exited_ and leaves status_ at -1, so later waits end
// early instead of running to their timeout.
Session::Session(SessionOptions o) : options_(std::move(o)), rows_(options_.rows), cols_(options_.cols)
{
    dir_ = make_private_dir();
    // Written before the fork, so that start-up files and arguments are in place when the editor
    // looks for them.
    for (const auto &[name, content] : options_.files) write_file(name, content);

    vt_ = vterm_new(rows_, cols_);
    vterm_set_utf8(vt_, 1);  // fed Latin-1 turned into UTF-8 (see pump)
    vterm_output_set_callback(vt_, discard_output, nullptr);
    screen_ = vterm_obtain_screen(vt_);
    vterm_screen_enable_altscreen(screen_, 1);
    vterm_screen_reset(screen_, 1);

    winsize ws{};
    ws.ws_row = static_cast<unsigned short>(rows_);
    ws.ws_col = static_cast<unsigned short>(cols_);
    int report[2];
    if (pipe(report) != 0) {
        exited_ = true;
        return;
    }
    // Passing the size here means the terminal has it before the editor's first query, with no
    // size signal at start.
    supervisor_ = forkpty(&master_, nullptr, nullptr, &ws);
    if (supervisor_ == 0) {
        close(report[0]);
        // Does not return, so everything below runs in the test process only.
        run_supervisor(options_, dir_, report[1]);
    }
    // While this copy of the write end stayed open, a dead supervisor would not show as end of
    // file and the read would wait its full five seconds.
    close(report[1]);
    if (supervisor_ > 0) pid_ = read_editor_pid(report[0], 5000);
    close(report[0]);
    if (supervisor_ < 0 || pid_ < 0) {
        if (supervisor_ > 0) kill(supervisor_, SIGKILL), waitpid(supervisor_, nullptr, 0);
        exited_ = true;
        return;
    }
    // pump() reads until EAGAIN and send() must get control back when the terminal's input queue
    // is full; on a blocking descriptor both could hang.
    fcntl(master_, F_SETFL, fcntl(master_, F_GETFL) | O_NONBLOCK);
    // Keys sent before the editor is in raw mode would be echoed by the
    // line discipline, so wait until it is (or until it has exited).
    wait_for([this] { return !tty_canonical(); });
}

Session::~Session()
{
    if (supervisor_ > 0 && !exited_) {
        // pid_ is positive here because the constructor sets exited_ when it got no pid. That
        // matters: kill() with -1 would signal every process it may. The supervisor cannot pass
        // SIGKILL on, so each process gets its own.
        kill(pid_, SIGKILL);
        kill(supervisor_, SIGKILL);
        waitpid(supervisor_, nullptr, 0);
    }
    if (master_ >= 0) close(master_);
    if (vt_ != nullptr) vterm_free(vt_);
    if (!dir_.empty()) {
        // The error_code form reports a failed removal without throwing out of the destructor.
        std::error_code ignored;
        std::filesystem::remove_all(dir_, ignored);
    }
}

const std::string &Session::dir() const { return dir_; }

void Session::write_file(const std::string &name, const std::string &content)
{
    std::filesystem::path path = std::filesystem::path(dir_) / name;
    // Lets a name contain directories, as in "sub/a.txt".
    std::filesystem::create_directories(path.parent_path());
    std::ofstream(path, std::ios::binary) << content;
}

std::string Session::read_file(const std::string &name) const
{
    std::ifstream in(std::filesystem::path(dir_) / name, std::ios::binary);
    std::ostringstream text;
    text << in.rdbuf();
    return text.str();
}

bool Session::file_exists(const std::string &name) const
{
    return std::filesystem::exists(std::filesystem::path(dir_) / name);
}

void Session::send(std::string_view bytes)
{
    // The five seconds cover the whole call, not one write. Bytes left over then, or after the
    // editor has gone, are dropped without notice.
    auto start = Clock::now();
    while (!bytes.empty() && master_ >= 0 && elapsed_ms(start) < 5000) {
        ssize_t n = write(master_, bytes.data(), bytes.size());
        if (n > 0) {
            bytes.remove_prefix(static_cast<size_t>(n));
        } else if (n < 0 && errno != EAGAIN && errno != EINTR) {
            break;  // the editor has gone
        } else {
            // An editor blocked on writing output reads no keys, so waiting here without reading
            // its output could leave both sides stuck.
            pump(10);  // the editor is busy: keep its output flowing
        }
    }
}

void Session::keys(std::string_view key_notation)
{
    send(key_bytes(key_notation));
}

void Session::keys_one_by_one(std::string_view key_notation, int quiet_ms)
{
    for (const auto &k : key_notation::split(key_notation)) {
        send(k);
        settle(quiet_ms);
    }
}

// False means only that no bytes came; callers look at exited_ to tell a quiet editor from an
// ended one.
bool Session::pump(int wait_ms)
{
    if (master_ < 0) return false;
    pollfd p{master_, POLLIN, 0};
    if (poll(&p, 1, wait_ms) <= 0) {
        // Checked on silence as well, since an editor may end without writing anything more.
        reap();
        return false;
    }
    bool got = false;
    char buffer[4096];
    for (;;) {
        ssize_t n = read(master_, buffer, sizeof buffer);
        if (n <= 0) break;  // EAGAIN: drained; EIO: the editor has closed the terminal
        output_.append(buffer, static_cast<size_t>(n));
        if (options_.utf8) {
            vterm_input_write(vt_, buffer, static_cast<size_t>(n));
        } else {
            std::string latin1;
            // Each byte is converted by itself, so the boundary between two reads cannot split a
            // character.
            for (ssize_t i = 0; i < n; ++i) append_utf8(latin1, static_cast<unsigned char>(buffer[i]));
            vterm_input_write(vt_, latin1.data(), latin1.size());
        }
        got = true;
    }
    if (!got) {
        reap();
        if (exited_) return false;
        usleep(static_cast<useconds_t>(1000) * 5);  // POLLHUP without data: do not spin
    }
    return got;
}

void Session::reap()
{
    // The supervisor can be reaped only once, so later calls keep the first result.
    if (exited_ || supervisor_ <= 0) return;
    int status;
    if (waitpid(supervisor_, &status, WNOHANG) != supervisor_) return;
    exited_ = true;
    // An editor killed by a signal arrives here as a normal exit, already coded by the supervisor;
    // the second case is for a supervisor that was itself killed.
    status_ = WIFEXITED(status) ? WEXITSTATUS(status) : 128 + WTERMSIG(status);
}

bool Session::wait_for(std::function<bool()> pred, int timeout_ms)
{
    auto start = Clock::now();
    for (;;) {
        // Tested before the time is checked, so even a timeout of 0 looks once.
        if (pred()) return true;
        int left = timeout_ms - elapsed_ms(start);
        if (left <= 0) return false;
        // Slices of at most 20 ms make sure that conditions that change without output, such as
        // terminal modes or a stopped process, are tested again soon.
        if (!pump(left < 20 ? left : 20) && exited_) {
            pump(0);  // the last bytes before the exit
            return pred();
        }
    }
}

bool Session::wait_for_text(std::string_view text, int timeout_ms)
{
    // Rows are joined by '\n' with their trailing spaces cut, so a text that wraps on screen or
    // ends in padding does not match.
    return wait_for([&] { return screen().find(text) != std::string::npos; }, timeout_ms);
}

bool Session::wait_for_row(int r, std::string_view text, int timeout_ms)
{
    return wait_for([&] { return row(r) == text; }, timeout_ms);
}

void Session::settle(int quiet_ms, int timeout_ms)
{
    auto start = Clock::now();
    auto last = Clock::now();
    // Each arrival of bytes restarts the quiet period, while the timeout ends the wait under
    // endless output. With quiet_ms at 2, one silent pump(5) is enough to finish.
    while (elapsed_ms(start) < timeout_ms && elapsed_ms(last) < quiet_ms) {
        if (pump(5)) last = Clock::now();
        if (exited_) {
            pump(0);
            return;
        }
    }
}

std::string Session::cell_text(int r, int c) const
{
    VTermScreenCell cell;
    VTermPos pos{r, c};
    if (!vterm_screen_get_cell(screen_, pos, &cell)) return " ";
    // An empty cell counts as a space, which keeps later text in its column.
    if (cell.chars[0] == 0) return " ";
    if (cell.chars[0] == static_cast<uint32_t>(-1)) return "";  // right half of a wide character
    std::string out;
    for (int i = 0; i < VTERM_MAX_CHARS_PER_CELL && cell.chars[i] != 0; ++i) append_utf8(out, cell.chars[i]);
    return out;
}

std::string Session::row(int r) const
{
    std::string out;
    if (r < 0 || r >= rows_) return out;
    for (int c = 0; c < cols_; ++c) out += cell_text(r, c);
    // On a blank row find_last_not_of() gives npos, and npos + 1 wraps to 0, so the whole string
    // is erased.
    out.erase(out.find_last_not_of(' ') + 1);
    return out;
}

std::string Session::screen() const
{
    std::string out;
    for (int r = 0; r < rows_; ++r) {
        if (r > 0) out += '\n';
        out += row(r);
    }
    return out;
}

int Session::rows() const { return rows_; }
int Session::cols() const { return cols_; }

int Session::cursor_row() const
{
    VTermPos pos;
    vterm_state_get_cursorpos(vterm_obtain_state(vt_), &pos);
    return pos.row;
}

int Session::cursor_col() const
{
    VTermPos pos;
    vterm_state_get_cursorpos(vterm_obtain_state(vt_), &pos);
    return pos.col;
}

bool Session::reverse(int r, int c) const
{
    VTermScreenCell cell;
    VTermPos pos{r, c};
    return vterm_screen_get_cell(screen_, pos, &cell) && cell.attrs.reverse;
}

bool Session::italic(int r, int c) const
{
    VTermScreenCell cell;
    VTermPos pos{r, c};
    return vterm_screen_get_cell(screen_, pos, &cell) && cell.attrs.italic;
}

bool Session::row_reverse(int r) const
{
    for (int c = 0; c < cols_; ++c)
        if (!reverse(r, c)) return false;
    return true;
}

void Session::resize(int rows, int cols)
{
    rows_ = rows;
    cols_ = cols;
    // The emulator changes size before the kernel is told, so the redraw that SIGWINCH sets off
    // meets a grid of the new size.
    vterm_set_size(vt_, rows, cols);
    // A terminal that changes size gives up its scroll region, as xterm
    // does; the emulator would keep one that now reaches past the last row
    // and corrupt its own memory scrolling it. The cursor stays where it was.
    static const char reset_region[] = "\x1b" "7" "\x1b[r" "\x1b" "8";
    // The literal is split after \x1b because a hex escape takes in every hex digit that follows,
    // and 7 or 8 would join it. The - 1 leaves out the final NUL.
    vterm_input_write(vt_, reset_region, sizeof reset_region - 1);
    winsize ws{};
    ws.ws_row = static_cast<unsigned short>(rows);
    ws.ws_col = static_cast<unsigned short>(cols);
    if (master_ >= 0) ioctl(master_, TIOCSWINSZ, &ws);
}

void Session::signal(int signo)
{
    if (pid_ > 0 && !exited_) kill(pid_, signo);
}

bool Session::wait_exit(int *status, int timeout_ms)
{
    bool done = wait_for([this] { return exited_; }, timeout_ms);
    // On a timeout *status keeps the caller's value.
    if (done && status != nullptr) *status = status_;
    return done;
}

bool Session::exited() const { return exited_; }

bool Session::stopped() const
{
    if (pid_ <= 0 || exited_) return false;
    std::ifstream in("/proc/" + std::to_string(pid_) + "/stat");
    std::string stat((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    // The process name stands in parentheses and may itself contain spaces or ')', so the last ')'
    // is the reliable mark. In "123 (velmo) T 1" it is at index 10 and the state at 12.
    size_t close_paren = stat.rfind(')');
    if (close_paren == std::string::npos || close_paren + 2 >= stat.size()) return false;
    char state = stat[close_paren + 2];
    return state == 'T' || state == 't';
}

bool Session::wait_stopped(bool want, int timeout_ms)
{
    // An ended editor counts as not stopped, so waiting for false also succeeds after an exit.
    return wait_for([&] { return stopped() == want; }, timeout_ms);
}
pid_t Session::pid() const { return pid_; }

bool Session::tty_echo() const
{
    termios t;
    return master_ >= 0 && tcgetattr(master_, &t) == 0 && (t.c_lflag & ECHO);
}

bool Session::tty_canonical() const
{
    termios t;
    // Linux lets the master side read the modes that the editor set on its own side. A failed
    // query gives false, which also ends the constructor's wait.
    return master_ >= 0 && tcgetattr(master_, &t) == 0 && (t.c_lflag & ICANON);
}

bool Session::tty_flow_control() const
{
    termios t;
    return master_ >= 0 && tcgetattr(master_, &t) == 0 && (t.c_iflag & (IXON | IXOFF | IXANY));
}

const std::string &Session::output() const { return output_; }

void exec_editor_binary(const std::string &binary_option, const std::vector<std::string> &arguments,
                        std::vector<std::string> env)
{
    std::vector<char *> envp;
    // These pointers lead into the strings of env, so env must not change before execve().
    for (auto &e : env) envp.push_back(e.data());
    envp.push_back(nullptr);
    std::string binary = binary_option.empty() ? VELMO_BINARY : binary_option;
    std::vector<std::string> args{binary};
    args.insert(args.end(), arguments.begin(), arguments.end());
    std::vector<char *> argv;
    for (auto &a : args) argv.push_back(a.data());
    argv.push_back(nullptr);
    // execve() does not search PATH, so the binary must be given as a path.
    execve(binary.c_str(), argv.data(), envp.data());
    // Reached only when execve() fails. _exit() skips the exit handlers and buffered output that
    // the fork copied from the test process.
    _exit(127);
}
