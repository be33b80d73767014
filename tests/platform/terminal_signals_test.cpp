// The terminal's restore, reached without a terminal: the bytes it sends against those that entered
// the game's modes, and its sending, which never blocks on an output that takes nothing and gives up
// at its deadline.
#include <fcntl.h>
#include <gtest/gtest.h>
#include <unistd.h>

#include <chrono>
#include <ctime>
#include <string>
#include <thread>
#include <vector>

#include "platform/terminal_signals.h"

namespace {

using namespace std::chrono_literals;

// The private modes ("ESC [ ? N h" or "... l") a byte string sets or resets, in order.
std::vector<std::string> Modes(std::string_view bytes, char final) {
    std::vector<std::string> modes;
    for (std::size_t at = bytes.find("\x1b[?"); at != std::string_view::npos; at = bytes.find("\x1b[?", at + 1)) {
        std::size_t end = bytes.find_first_not_of("0123456789", at + 3);
        if (end != std::string_view::npos && bytes[end] == final)
            modes.emplace_back(bytes.substr(at + 3, end - at - 3));
    }
    return modes;
}

TEST(TerminalRestore, LeavesEveryModeTheGameEnteredInTheOtherOrder) {
    std::string_view enter = plat::terminal::enter_bytes();
    std::string_view restore = plat::terminal::restore_bytes();
    std::vector<std::string> entered = Modes(enter, 'h');
    std::vector<std::string> left = Modes(restore, 'l');
    ASSERT_EQ(entered, (std::vector<std::string>{"1049", "1000", "1006"}));  // alternate screen, mouse, SGR form
    EXPECT_EQ(left, std::vector<std::string>(entered.rbegin(), entered.rend()));
    EXPECT_TRUE(Modes(enter, 'l').empty());
    // Colours reset and the cursor shown, both before the main screen comes back.
    std::size_t main_screen = restore.find("\x1b[?1049l");
    EXPECT_LT(restore.find("\x1b[0m"), main_screen);
    EXPECT_LT(restore.find("\x1b[?25h"), main_screen);
    EXPECT_EQ(Modes(restore, 'h'), std::vector<std::string>{"25"});
}

timespec FromNow(std::chrono::milliseconds ms) {
    timespec at{};
    clock_gettime(CLOCK_MONOTONIC, &at);
    long long ns = at.tv_nsec + static_cast<long long>(ms.count()) * 1'000'000;
    at.tv_sec += static_cast<time_t>(ns / 1'000'000'000);
    at.tv_nsec = static_cast<long>(ns % 1'000'000'000);
    return at;
}

// A pipe standing for the terminal: the game writes at [1], the terminal reads at [0].
struct Pipe {
    int fd[2] = {-1, -1};
    Pipe() { EXPECT_EQ(pipe(fd), 0); }
    ~Pipe() {
        close(fd[0]);
        close(fd[1]);
    }
    // Fills it until it takes no more, as a terminal that has stopped reading.
    void fill() {
        int flags = fcntl(fd[1], F_GETFL);
        fcntl(fd[1], F_SETFL, flags | O_NONBLOCK);
        char block[4096] = {};
        for (std::size_t size = sizeof block; size > 0; size /= 2)
            while (write(fd[1], block, size) > 0) {
            }
        fcntl(fd[1], F_SETFL, flags);
    }
    std::string drain(std::size_t most) {
        std::string got(most, '\0');
        ssize_t n = read(fd[0], got.data(), most);
        got.resize(n > 0 ? static_cast<std::size_t>(n) : 0);
        return got;
    }
};

TEST(TerminalRestore, AnOutputWithRoomTakesTheBytesWhole) {
    Pipe out;
    int flags = fcntl(out.fd[1], F_GETFL);
    std::string_view bytes = plat::terminal::restore_bytes();
    EXPECT_EQ(plat::terminal::offer(out.fd[1], flags, bytes, FromNow(500ms)), bytes.size());
    EXPECT_EQ(out.drain(4096), bytes);
    EXPECT_EQ(fcntl(out.fd[1], F_GETFL), flags);  // blocking again, as it was
}

TEST(TerminalRestore, AnOutputThatTakesNothingIsGivenUpAtTheDeadline) {
    Pipe out;
    out.fill();
    int flags = fcntl(out.fd[1], F_GETFL);
    auto start = std::chrono::steady_clock::now();
    EXPECT_EQ(plat::terminal::offer(out.fd[1], flags, plat::terminal::restore_bytes(), FromNow(150ms)), 0u);
    auto took = std::chrono::steady_clock::now() - start;
    EXPECT_GE(took, 140ms);
    EXPECT_LT(took, 2s);
    EXPECT_EQ(fcntl(out.fd[1], F_GETFL), flags);
}

// A terminal that starts reading again before the deadline gets every byte: the sending waits for room
// instead of giving up at the first refusal.
TEST(TerminalRestore, AnOutputThatMakesRoomInTimeGetsEveryByte) {
    Pipe out;
    out.fill();
    int flags = fcntl(out.fd[1], F_GETFL);
    std::thread reader([&out] {
        std::this_thread::sleep_for(50ms);
        out.drain(1 << 20);
    });
    std::string_view bytes = plat::terminal::restore_bytes();
    EXPECT_EQ(plat::terminal::offer(out.fd[1], flags, bytes, FromNow(5000ms)), bytes.size());
    reader.join();
    EXPECT_EQ(fcntl(out.fd[1], F_GETFL), flags);
}

}  // namespace
