// The benchmark: bytes sent and CPU time per flush for fixed sessions, our renderer beside a curses
// peer fed the same screens; key-to-screen latency and start-up of the real game in a
// pseudo-terminal. `--self-test` checks the harness itself and is what ctest runs.
#include <benchmark/benchmark.h>
#include <poll.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <clocale>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <map>
#include <random>
#include <string>
#include <thread>
#include <vector>

#include "curses_term.h"
#include "ptyio.h"
#include "session.h"
#include "support/scratch.h"
#include "support/vt.h"

namespace {

using namespace bench;

// The self-test and the measured run build their sessions from this one seed, so both work on the
// same normal game.
constexpr long kSeed = 1'700'000'000;
constexpr int kPracticeMoves = 1000;

// ---- Scenarios: a run of flushes, and what the terminal showed before them ----

struct Scenario {
    std::string name;
    // screens and frames run in parallel: frames[i] holds the cells of screens[i] after
    // curses_peer::prepare. Our renderer is timed on the first and curses on the second.
    std::vector<plat::Screen> screens;
    std::vector<FrameCells> frames;
    bool has_base = false;  // false: the terminal's contents are unknown before the first flush
    // The screen shown just before the first flush of the range. The timing loops draw it with the
    // clock paused, so that the first timed flush costs only its difference from it.
    plat::Screen base_screen;
    FrameCells base_frame;
    std::size_t ours = 0;  // bytes, measured in the continuous session
    std::size_t curses = 0;
    // Counts flushes that sent at least one byte. ours_replay rejects a flush that takes more than
    // one send, so for our renderer this is also the number of writes.
    std::size_t writes_ours = 0;
    std::size_t writes_curses = 0;
};

// Cuts the half-open range [first, last) out of a recorded session. curses_bytes must have one
// entry for each flush of the whole session, as curses_replay fills it, because it is indexed by
// the session's flush number and not by the position in the range.
Scenario make_scenario(const std::string& name, const std::vector<Flush>& flushes, Session::Range range,
                       const std::vector<std::size_t>& curses_bytes) {
    Scenario s;
    s.name = name;
    for (std::size_t i = range.first; i < range.last; ++i) {
        s.screens.push_back(flushes[i].screen);
        // Preparing the blanks here keeps that work out of the timed curses loop.
        s.frames.push_back(curses_peer::prepare(FrameCells::of(flushes[i].screen)));
        s.ours += flushes[i].bytes;
        s.writes_ours += flushes[i].bytes > 0 ? 1 : 0;
        s.curses += curses_bytes[i];
        s.writes_curses += curses_bytes[i] > 0 ? 1 : 0;
    }
    // A range starting at 0 has no earlier flush, so has_base stays false and the first flush is a
    // full paint. A range starting at 12 takes flush 11 as its base.
    if (range.first > 0) {
        s.has_base = true;
        s.base_screen = flushes[range.first - 1].screen;
        s.base_frame = curses_peer::prepare(FrameCells::of(s.base_screen));
    }
    return s;
}

// Replays a whole session through curses, flush by flush, as the game made them; the bytes of each
// update. With check, every screen is also drawn by the emulator from curses' bytes and compared.
bool curses_replay(const std::vector<Flush>& flushes, std::vector<std::size_t>& counts, std::string* failure) {
    CursesTerminal term;
    if (!term.open(CursesTerminal::Mode::kCounting)) {
        if (failure) *failure = "curses could not start on a pseudo-terminal";
        return false;
    }
    Vt vt;
    // The emulator must see what curses sent while starting, or it would not be in the terminal
    // state that the later bytes build on.
    vt.feed(term.start_bytes());
    // Marks the terminal as unknown, so the first update clears and repaints everything. The count
    // for flush 0 is therefore that of a full paint, like the first flush of a fresh renderer of
    // ours.
    term.forget();
    counts.clear();
    FrameCells prev;
    for (std::size_t i = 0; i < flushes.size(); ++i) {
        FrameCells now = curses_peer::prepare(FrameCells::of(flushes[i].screen));
        std::string bytes;
        // The first update puts every cell into curses' screen. Later ones put only the cells that
        // differ from the previous prepared frame, so prev must be the frame of the update just
        // before.
        counts.push_back(term.update(i == 0 ? nullptr : &prev, now, &bytes));
        vt.feed(bytes);
        std::string why;
        // Only the first mismatch is recorded, and the loop goes on, so counts still gets an entry
        // for every flush. With a null failure nothing is compared.
        if (failure && failure->empty() && !vt.shows(flushes[i].screen, true, &why))
            *failure = "curses flush " + std::to_string(i) + " differs: " + why;
        prev = now;
    }
    if (failure && failure->empty() && vt.unknown_sequences() > 0)
        *failure = "curses sent " + std::to_string(vt.unknown_sequences()) + " sequences the emulator does not know";
    return failure == nullptr || failure->empty();
}

// Renders the session again through our renderer: the same bytes as recorded, and the emulator
// shows every screen from them.
bool ours_replay(const std::vector<Flush>& flushes, std::string* failure) {
    // failure must not be null here, unlike in curses_replay: each way out with false writes its
    // reason through it. The first mismatch ends the replay.
    CountingSink sink;
    plat::Renderer renderer(sink);
    Vt vt;
    for (std::size_t i = 0; i < flushes.size(); ++i) {
        // The sink's counters run over the whole session, so one flush's share is the difference
        // taken around it.
        std::size_t before = sink.total;
        std::size_t sends = sink.sends;
        renderer.flush(flushes[i].screen);
        std::size_t sent = sink.total - before;
        if (sent != flushes[i].bytes) {
            *failure = "flush " + std::to_string(i) + " sent " + std::to_string(sent) + " bytes, the session " +
                       std::to_string(flushes[i].bytes);
            return false;
        }
        // Only sink.last is fed to the emulator below, so a flush split over several sends would
        // lose its earlier parts there.
        if (sink.sends > sends + 1) {
            *failure = "flush " + std::to_string(i) + " was more than one write";
            return false;
        }
        // After a flush that sent nothing, sink.last still belongs to an earlier one and must not
        // be fed again.
        if (sent > 0) vt.feed(sink.last);
        std::string why;
        if (!vt.shows(flushes[i].screen, true, &why)) {
            *failure = "our flush " + std::to_string(i) + " differs: " + why;
            return false;
        }
    }
    if (vt.unknown_sequences() > 0) {
        *failure = "our renderer sent sequences the emulator does not know";
        return false;
    }
    return true;
}

// ---- Timing ----

// Our renderer's bytes written to a pseudo-terminal whose other side a thread empties, as curses'.
class PtySink final : public plat::Sink {
public:
    PtySink() {
        // Without a reader on the master side the terminal's buffer would fill up and write would
        // block in the middle of a timed flush.
        if (pty_.open()) drain_.start(pty_.master);
    }
    // The drain thread reads from the master, so it is stopped before the descriptors are closed.
    ~PtySink() override {
        drain_.stop();
        pty_.close();
    }
    void send(std::string_view bytes) override {
        // write may take only part of the bytes, so the loop sends the remainder. An error or a
        // zero result ends the send and drops what is left.
        while (!bytes.empty()) {
            ssize_t n = write(pty_.slave, bytes.data(), bytes.size());
            if (n <= 0) return;
            bytes.remove_prefix(static_cast<std::size_t>(n));
        }
    }

private:
    PtyPair pty_;
    PtyDrain drain_;
};

void time_ours(benchmark::State& state, const Scenario* sc, plat::Sink* sink) {
    plat::Renderer renderer(*sink);
    for (auto _ : state) {
        state.PauseTiming();
        // Every iteration has to start from the same state. Without this the renderer would
        // compare the first screen with the last one of the previous iteration and send a
        // different amount.
        renderer.forget();
        // With a base, the full repaint that follows forget falls here, in the paused part.
        // Without one it belongs to the first timed flush, as in scenarios that start at flush 0.
        if (sc->has_base) renderer.flush(sc->base_screen);
        state.ResumeTiming();
        for (const plat::Screen& s : sc->screens) renderer.flush(s);
    }
    state.counters["flushes"] = static_cast<double>(sc->screens.size());
}

void time_curses(benchmark::State& state, const Scenario* sc, CursesTerminal* term) {
    for (auto _ : state) {
        state.PauseTiming();
        // forget makes curses clear and repaint at its next update. That is the untimed base
        // update if there is one, otherwise the first timed frame.
        term->forget();
        if (sc->has_base) term->update(nullptr, sc->base_frame);
        state.ResumeTiming();
        // prev points into the scenario, first at the base and then at each frame in turn. With a
        // null prev, draw puts in every cell.
        const FrameCells* prev = sc->has_base ? &sc->base_frame : nullptr;
        for (const FrameCells& f : sc->frames) {
            term->update(prev, f);
            prev = &f;
        }
    }
    state.counters["flushes"] = static_cast<double>(sc->frames.size());
}

// Keeps each benchmark's CPU time per iteration (microseconds) while printing as usual.
class Collecting final : public benchmark::ConsoleReporter {
public:
    // Aggregate rows and runs with errors are left out. The time is in the unit the benchmark was
    // registered with, which main sets to microseconds for all of them. A later run under the same
    // name replaces the earlier value.
    void ReportRuns(const std::vector<Run>& runs) override {
        for (const Run& r : runs)
            if (r.run_type == Run::RT_Iteration && !r.error_occurred)
                cpu_us[r.benchmark_name()] = r.GetAdjustedCPUTime();
        ConsoleReporter::ReportRuns(runs);
    }
    std::map<std::string, double> cpu_us;
};

// ---- The real game in a pseudo-terminal ----

struct Stats {
    double median = 0, p99 = 0, max = 0;
    std::size_t n = 0;
};

// Takes a copy because it sorts. An empty input gives all zeros, and an even count gives the mean
// of the two middle values. The 99th percentile is the nearest rank: for 20 values ceil(19.8) - 1
// = 19, the largest, and for 300 values index 296, the fourth largest.
Stats stats(std::vector<double> v) {
    Stats s;
    s.n = v.size();
    if (v.empty()) return s;
    std::sort(v.begin(), v.end());
    s.median = v.size() % 2 ? v[v.size() / 2] : (v[v.size() / 2 - 1] + v[v.size() / 2]) / 2;
    std::size_t k = static_cast<std::size_t>(std::ceil(0.99 * static_cast<double>(v.size()))) - 1;
    s.p99 = v[std::min(k, v.size() - 1)];
    s.max = v.back();
    return s;
}

struct Latency {
    Stats cells;   // key written -> last byte of the changed cells
    Stats prompt;  // key written -> the next prompt (after the move's tone)
    // Moves whose changed cells were seen in time. If only the following prompt fails to come, the
    // move counts here and in missed as well.
    int moves = 0;
    int missed = 0;
    std::string failure;
};

// The text "MOVE? " fills columns 1 to 6, so a visible cursor in column 7 means that the prompt is
// complete and nothing has been typed after it.
bool at_prompt(const Vt& vt) {
    return vt.row_text(22).rfind("MOVE? ", 0) == 0 && vt.cursor_visible() && vt.cursor_col() == 7 &&
           vt.cursor_row() == 22;
}

Latency measure_latency(int moves) {
    Latency out;
    support::Scratch scratch{"quendar-latency"};  // removed on every way out of the measurement
    const std::string& dir = scratch.directory();
    PtyChild game;
    if (!game.start({QUENDAR_BINARY}, dir)) {
        out.failure = "could not start the game";
        return out;
    }
    auto row_has = [&](int row, const char* text) { return game.vt.row_text(row).find(text) != std::string::npos; };
    if (!game.read_until([&] { return row_has(9, "DELUXE QUENDAR") && row_has(25, "Press ENTER"); }, 5000)) {
        out.failure = "no title screen";
        return out;
    }
    game.send("\r");
    if (!game.read_until([&] { return row_has(6, "2 - Play a practice game"); }, 5000)) {
        out.failure = "no menu";
        return out;
    }
    // Reads what is still arriving, so that the key is not sent while the menu is being drawn.
    game.read_quiet(100, 2000);
    game.send("2");
    if (!game.read_until([&] { return at_prompt(game.vt) && row_has(8, "Hint: "); }, 5000)) {
        out.failure = "no practice board";
        return out;
    }
    game.read_quiet(100, 2000);

    // A fixed seed gives the same series of numbers in each run. The keys also depend on the
    // hints, since a number that picks the hint is drawn again.
    std::minstd_rand random(12345);
    std::vector<double> cells, prompt;
    static const char kLabels[] = "ABCDEFGHIJKLMNOPQRSTUVWXYZ0123456789";
    for (int m = 0; m < moves; ++m) {
        char hint = static_cast<char>(game.vt.at(69, 8).ch);
        int n;
        do n = static_cast<int>(random() % 36);
        while (kLabels[n] == hint);  // never the hint: the board stays unsolved, no level pause
        // The labels fill a 6 x 6 grid row by row. For 'O', index 14, y = 14 / 6 + 1 = 3 and x =
        // 14 % 6 + 1 = 3, which puts its first screen column at 6 * 3 + 19 = 37 and its row at 2 *
        // 3 + 5 = 11.
        int y = n / 6 + 1, x = n % 6 + 1;
        struct Place {
            int col, row, fg;
        };
        // The pressed cell and its neighbours, each with the colour it has before the key is sent.
        // The move counts as drawn once all of these colours have changed.
        std::vector<Place> touched;
        const int dy[] = {0, 1, -1, 0, 0}, dx[] = {0, 0, 0, 1, -1};
        for (int k = 0; k < 5; ++k) {
            int yy = y + dy[k], xx = x + dx[k];
            // Neighbours outside the grid are skipped: 'A' in the corner touches three cells, 'O'
            // touches five.
            if (yy < 1 || yy > 6 || xx < 1 || xx > 6) continue;
            int col = 6 * xx + 19, row = 2 * yy + 5;
            touched.push_back({col, row, game.vt.at(col, row).fg});
        }
        // Remembered because the old prompt is still on the screen when the key goes out.
        // at_prompt alone would hold at once; a changed counter shows that the prompt belongs to
        // the next move.
        std::string counter = game.vt.row_text(2).substr(66, 6);
        // Taken before the send, so the time of writing the key is part of the latency.
        auto sent = Clock::now();
        game.send(std::string(1, kLabels[n]));
        Clock::time_point when;
        bool ok = game.read_until(
            [&] {
                // Both the first column and the one two further right must have left the old
                // colour, so a cell that is only partly repainted does not count. The full block
                // must be there too, which rules out a cell that is blank for the moment.
                for (const Place& p : touched)
                    if (game.vt.at(p.col, p.row).ch != U'\u2588' || game.vt.at(p.col + 2, p.row).fg == p.fg ||
                        game.vt.at(p.col, p.row).fg == p.fg)
                        return false;
                return true;
            },
            3000, &when);
        // A move whose cells did not change in time adds no sample. The output is left to settle
        // first, so that late bytes do not disturb the next move.
        if (!ok) {
            ++out.missed;
            game.read_quiet(200, 3000);
            continue;
        }
        cells.push_back(ms_since(sent, when));
        // Measured from the same start as the cells, so this time includes theirs. Waiting here
        // also keeps the next key from being sent before the game asks for it.
        if (game.read_until([&] { return at_prompt(game.vt) && game.vt.row_text(2).substr(66, 6) != counter; }, 3000,
                            &when))
            prompt.push_back(ms_since(sent, when));
        else
            ++out.missed;
        ++out.moves;
    }
    out.cells = stats(cells);
    out.prompt = stats(prompt);
    // The figures are already complete; the rest only walks the game to its own end. '.' leaves
    // the practice game, ENTER leads back to the menu, 0 quits, and the last ENTER closes the
    // farewell screen. None of these waits changes the result.
    game.send(".");
    game.read_until([&] { return row_has(25, "Press ENTER"); }, 3000);
    game.send("\r");
    game.read_until([&] { return row_has(20, "0 - Quit"); }, 3000);
    game.read_quiet(100, 1000);
    game.send("0");
    game.read_until([&] { return row_has(12, "Thank you for playing"); }, 3000);
    game.read_quiet(100, 1000);
    game.send("\r");
    game.wait(3000, nullptr, nullptr);
    return out;
}

struct Startup {
    Stats quendar_ms, peer_ms, true_ms;
    // The largest peak over all runs, not a mean.
    long quendar_kb = 0, peer_kb = 0, true_kb = 0;
    std::string failure;
};

// Each program is started through the launcher, which reports the moment of its exec and its own
// peak memory; the start-up is from that exec to the moment the emulator shows the whole title
// screen, cursor included (for true, to its end).
Startup measure_startup(int runs) {
    Startup out;
    support::Scratch scratch{"quendar-startup"};
    const std::string& dir = scratch.directory();
    plat::Screen title = title_screen();
    std::string frame_file = dir + "/title.frame";
    // The peer loads this file at each start and prepares the blanks itself, so the cells are
    // saved as the game shows them.
    FrameCells::of(title).save(frame_file);
    std::vector<double> q, p, t;
    // Waits for the complete title and appends one sample to times. On failure it sets
    // out.failure, which also ends the loop over the runs.
    auto title_run = [&](PtyChild& child, const char* who, std::vector<double>& times) {
        Clock::time_point exec, shown;
        if (!child.read_until([&] { return child.vt.shows(title, true); }, 5000, &shown) || !child.exec_time(&exec)) {
            // The condition above asks only yes or no, so the comparison is made once more to get
            // the text of the first difference.
            std::string why;
            child.vt.shows(title, true, &why);
            out.failure = std::string("the title screen of ") + who + " did not arrive: " + why;
            return false;
        }
        times.push_back(ms_since(exec, shown));
        return true;
    };
    // The three programs take turns in each round, so a slow change in the machine's load falls on
    // all of them and not on one.
    for (int i = 0; i < runs && out.failure.empty(); ++i) {
        {
            PtyChild game;
            if (!game.start({QUENDAR_BINARY}, dir, QUENDAR_SPAWN) || !title_run(game, "quendar", q)) break;
            game.send("\r");
            game.read_until([&] { return game.vt.row_text(20).find("0 - Quit") != std::string::npos; }, 3000);
            game.read_quiet(50, 1000);
            game.send("0");
            game.read_until([&] { return game.vt.row_text(12).find("Thank you") != std::string::npos; }, 3000);
            game.read_quiet(50, 1000);
            game.send("\r");
            game.wait(3000, nullptr, nullptr);
            // Read after the wait, when the program has gone through its normal exit.
            out.quendar_kb = std::max(out.quendar_kb, game.peak_kib());
        }
        {
            PtyChild peer;
            if (!peer.start({QUENDAR_CURSES_PEER, frame_file}, dir, QUENDAR_SPAWN) ||
                !title_run(peer, "the curses peer", p))
                break;
            // The peer sits in getch after drawing, so any key ends it.
            peer.send("\r");
            peer.wait(3000, nullptr, nullptr);
            out.peer_kb = std::max(out.peer_kb, peer.peak_kib());
        }
        {
            PtyChild nothing;
            Clock::time_point exec, ended;
            // There is no title to wait for here: the sample is the time from exec to exit. A
            // failed start only skips this sample, and the rounds go on.
            if (!nothing.start({"/bin/true"}, dir, QUENDAR_SPAWN)) continue;
            nothing.wait(3000, nullptr, nullptr);
            if (nothing.exec_time(&exec) && nothing.exit_time(&ended)) t.push_back(ms_since(exec, ended));
            out.true_kb = std::max(out.true_kb, nothing.peak_kib());
        }
    }
    out.quendar_ms = stats(q);
    out.peer_ms = stats(p);
    out.true_ms = stats(t);
    return out;
}

// ---- The machine ----

std::string first_line_with(const char* path, const char* key) {
    // Returns the value of the first line that begins with key, or "unknown" if the file cannot be
    // read or has no such line.
    std::ifstream in(path);
    std::string line;
    while (std::getline(in, line))
        if (line.rfind(key, 0) == 0) {
            // The value starts after the first ':' or '='. If the line has neither, npos + 1 wraps
            // round to 0 and the whole line is kept.
            std::string v = line.substr(line.find_first_of(":=") + 1);
            // Strips blanks and quotes on both sides, so PRETTY_NAME="Some Linux" gives Some
            // Linux.
            v.erase(0, v.find_first_not_of(" \t\""));
            while (!v.empty() && (v.back() == '"' || v.back() == ' ')) v.pop_back();
            return v;
        }
    return "unknown";
}

// ---- Self-test ----

int self_test() {
    int failures = 0;
    // A failed check is counted and the test goes on, so one run lists all the failures. The count
    // decides the exit status.
    auto check = [&](bool ok, const std::string& what) {
        std::printf("%s %s\n", ok ? "ok  " : "FAIL", what.c_str());
        if (!ok) ++failures;
    };

    Session normal = normal_session(kSeed);
    check(normal.level.last > normal.level.first && normal.one_move.last > normal.one_move.first &&
              normal.first_screen.last > normal.first_screen.first,
          "the normal session reaches its measured level and move");
    std::size_t first = 0;
    for (std::size_t i = normal.first_screen.first; i < normal.first_screen.last; ++i) first += normal.flushes[i].bytes;
    check(first > 0, "the first board screen sends bytes (" + std::to_string(first) + ")");

    // The measured move: the frame before it and the frame after its cells changed differ in
    // exactly the five cells of the press (O and its four neighbours) among the grid's cells.
    if (normal.one_move.first > 0 && normal.one_move.last > normal.one_move.first) {
        const plat::Screen& before = normal.flushes[normal.one_move.first - 1].screen;
        const plat::Screen& after = normal.flushes[normal.one_move.last - 1].screen;
        // One column stands for each grid cell: (1, 1) is read at column 25, row 7 and (6, 6) at
        // column 55, row 17. The comparison covers character and colour.
        int changed = 0;
        for (int y = 1; y <= 6; ++y)
            for (int x = 1; x <= 6; ++x)
                changed += before.at(6 * x + 19, 2 * y + 5) == after.at(6 * x + 19, 2 * y + 5) ? 0 : 1;
        check(changed == 5, "the measured move changes five cells (" + std::to_string(changed) + ")");
    }

    {
        CountingSink sink;
        plat::Renderer renderer(sink);
        const plat::Screen& s = normal.flushes[normal.level.first].screen;
        renderer.flush(s);
        std::size_t once = sink.total;
        renderer.flush(s);
        check(once > 0 && sink.total == once, "our renderer: a repeated flush sends nothing");
    }
    {
        CursesTerminal term;
        bool opened = term.open(CursesTerminal::Mode::kCounting);
        FrameCells f = curses_peer::prepare(FrameCells::of(normal.flushes[normal.level.first].screen));
        std::size_t once = opened ? term.update(nullptr, f) : 0;
        // If curses did not open, 1 stands in as the byte count, so that the check below cannot
        // pass. Otherwise the frame is its own predecessor: draw changes no cell and the refresh
        // has nothing to send.
        std::size_t twice = opened ? term.update(&f, f) : 1;
        check(opened && once > 0 && twice == 0, "curses: a repeated update sends nothing");
    }

    std::string failure;
    // The replay runs in a statement of its own because the message below is built from failure.
    // Inside a single call the text could be put together before the replay had filled it.
    bool ok = ours_replay(normal.flushes, &failure);
    check(ok, "our bytes draw every screen of the normal session " + failure);
    std::vector<std::size_t> counts;
    // curses_replay compares only while failure is empty and takes its result from it, so a
    // message left from the previous replay would make this one fail.
    failure.clear();
    ok = curses_replay(normal.flushes, counts, &failure);
    check(ok, "curses' bytes draw every screen of the normal session " + failure);

    constexpr int kMoves = 150;
    std::vector<Flush> practice = practice_session(kSeed, kMoves);
    // keys on the last flush covers the whole session: 150 moves and the two closing keys make
    // 152.
    check(!practice.empty() && practice.back().keys == kMoves + 2,
          "the practice session makes its moves, then '.' and ENTER");
    failure.clear();
    ok = ours_replay(practice, &failure);
    check(ok, "our bytes draw every screen of the practice session " + failure);
    failure.clear();
    ok = curses_replay(practice, counts, &failure);
    check(ok, "curses' bytes draw every screen of the practice session " + failure);
    std::printf("%s\n", failures == 0 ? "self-test passed" : "self-test FAILED");
    return failures == 0 ? 0 : 1;
}

}  // namespace

int main(int argc, char** argv) {
    // ncurses encodes wide characters by the current locale, so this must come before the first
    // curses terminal is opened.
    std::setlocale(LC_ALL, "C.UTF-8");
    // ncurses prefers these variables to the size of the terminal itself. They are removed for
    // this process and for the programs it starts.
    unsetenv("LINES");
    unsetenv("COLUMNS");
    int moves = 300;
    int starts = 20;
    bool bytes_only = false;
    // Arguments not recognised here are passed on to the benchmark library, which expects the
    // program name first.
    std::vector<char*> rest = {argv[0]};
    for (int i = 1; i < argc; ++i) {
        // Runs as soon as it is met: options before it, such as --blanks, take effect, and those
        // after it are not read.
        if (std::strcmp(argv[i], "--self-test") == 0) return self_test();
        if (std::strncmp(argv[i], "--moves=", 8) == 0)
            moves = std::atoi(argv[i] + 8);
        else if (std::strncmp(argv[i], "--starts=", 9) == 0)
            starts = std::atoi(argv[i] + 9);
        else if (std::strncmp(argv[i], "--blanks=", 9) == 0)
            curses_peer::blank_strategy = std::atoi(argv[i] + 9);
        else if (std::strcmp(argv[i], "--bytes-only") == 0)
            bytes_only = true;
        else if (std::strcmp(argv[i], "--curses-default-background") == 0)
            curses_peer::default_background = true;
        else
            rest.push_back(argv[i]);
    }

    // Read before the sessions and benchmarks run, since their own work would raise it. The first
    // two fields are the averages over one and five minutes.
    std::string load_at_start;
    {
        std::ifstream in("/proc/loadavg");
        std::string one, five;
        in >> one >> five;
        load_at_start = one + " " + five;
    }

    // Sessions, and the curses peer's bytes for the same screens, from one run.
    Session normal = normal_session(kSeed);
    std::vector<Flush> practice = practice_session(kSeed, kPracticeMoves);
    std::vector<std::size_t> curses_normal, curses_practice;
    std::string failure;
    // Besides checking, the curses replays fill the byte counts that make_scenario needs, so they
    // come first. The first failure ends the run, and no figures are printed for sessions that
    // either side draws wrongly.
    if (!curses_replay(normal.flushes, curses_normal, &failure) ||
        !curses_replay(practice, curses_practice, &failure) || !ours_replay(normal.flushes, &failure) ||
        !ours_replay(practice, &failure)) {
        std::fprintf(stderr, "quendar_bench: %s\n", failure.c_str());
        return 1;
    }
    // The benchmarks registered below keep pointers to these elements, so nothing may be added
    // once registration has begun.
    std::vector<Scenario> scenarios;
    scenarios.push_back(make_scenario("(a) first board screen", normal.flushes, normal.first_screen, curses_normal));
    scenarios.push_back(make_scenario(std::string("(b) one move (") + normal.move_label + ", five cells)",
                                      normal.flushes, normal.one_move, curses_normal));
    scenarios.push_back(make_scenario("(c) normal game, level " + std::to_string(normal.level_number), normal.flushes,
                                      normal.level, curses_normal));
    scenarios.push_back(make_scenario("(d) practice, " + std::to_string(kPracticeMoves) + " moves", practice,
                                      Session::Range{0, practice.size()}, curses_practice));

    if (bytes_only) {
        for (const Scenario& sc : scenarios)
            std::printf("%-36s ours %7zu  curses %7zu  ratio %.3f\n", sc.name.c_str(), sc.ours, sc.curses,
                        static_cast<double>(sc.ours) / static_cast<double>(sc.curses));
        return 0;
    }

    // CPU time per flush.
    CountingSink counting;
    PtySink pty_sink;
    // Opened in draining mode: a thread empties the other side and update returns 0 without
    // waiting for a marker, so counting adds nothing to the timed work.
    CursesTerminal curses_timed;
    if (!curses_timed.open(CursesTerminal::Mode::kDraining)) {
        std::fprintf(stderr, "quendar_bench: curses could not start on a pseudo-terminal\n");
        return 1;
    }
    for (const Scenario& sc : scenarios) {
        // The name has to be the prefix, a slash and the scenario's name, because per_flush looks
        // the results up by exactly that.
        benchmark::RegisterBenchmark(("ours/" + sc.name).c_str(), time_ours, &sc, &counting)
            ->Unit(benchmark::kMicrosecond);
        benchmark::RegisterBenchmark(("ours+pty/" + sc.name).c_str(), time_ours, &sc, &pty_sink)
            ->Unit(benchmark::kMicrosecond);
        benchmark::RegisterBenchmark(("curses+pty/" + sc.name).c_str(), time_curses, &sc, &curses_timed)
            ->Unit(benchmark::kMicrosecond);
    }
    int bargc = static_cast<int>(rest.size());
    benchmark::Initialize(&bargc, rest.data());
    Collecting reporter;
    benchmark::RunSpecifiedBenchmarks(&reporter);
    benchmark::Shutdown();

    // The game is measured only after the benchmarks have finished, so they do not compete with it
    // for the processor.
    Latency latency = measure_latency(moves);
    Startup startup = measure_startup(starts);

    // One iteration plays the whole scenario, so its time is divided by the flushes: 500 us over
    // 250 flushes gives 2 us. A benchmark without a result, for instance one filtered out on the
    // command line, shows as 0.
    auto per_flush = [&](const std::string& key, const Scenario& sc) {
        auto it = reporter.cpu_us.find(key + "/" + sc.name);
        return it == reporter.cpu_us.end() || sc.screens.empty() ? 0.0
                                                                 : it->second / static_cast<double>(sc.screens.size());
    };
    std::printf("\n## Figures\n\n");
    std::printf("Machine: %s, %u logical CPUs, %s, kernel %s; load average at the start %s; build type %s.\n\n",
                first_line_with("/proc/cpuinfo", "model name").c_str(), std::thread::hardware_concurrency(),
                first_line_with("/etc/os-release", "PRETTY_NAME").c_str(),
                first_line_with("/proc/sys/kernel/osrelease", "").c_str(), load_at_start.c_str(), QUENDAR_BUILD_TYPE);
    std::printf(
        "| Scenario | flushes (writes ours / curses) | bytes ours | bytes curses | ours / curses | CPU per flush ours "
        "| ours + pty write | curses + pty write |\n");
    std::printf("|---|---|---|---|---|---|---|---|\n");
    for (const Scenario& sc : scenarios)
        std::printf("| %s | %zu (%zu / %zu) | %zu | %zu | %.3f | %.2f us | %.2f us | %.2f us |\n", sc.name.c_str(),
                    sc.screens.size(), sc.writes_ours, sc.writes_curses, sc.ours, sc.curses,
                    sc.curses ? static_cast<double>(sc.ours) / static_cast<double>(sc.curses) : 0.0,
                    per_flush("ours", sc), per_flush("ours+pty", sc), per_flush("curses+pty", sc));
    std::printf("\n");
    // A failed latency or start-up measurement prints its reason in place of the figures; the rest
    // of the report still appears and the exit status stays 0.
    if (!latency.failure.empty())
        std::printf("Latency: FAILED (%s)\n", latency.failure.c_str());
    else
        std::printf(
            "Key to screen in a pseudo-terminal, practice game, %d moves (%d missed): changed cells "
            "median %.3f ms, 99th percentile %.3f ms, max %.3f ms; the next prompt (after the move's 20 ms "
            "tone) median %.3f ms, 99th percentile %.3f ms.\n",
            latency.moves, latency.missed, latency.cells.median, latency.cells.p99, latency.cells.max,
            latency.prompt.median, latency.prompt.p99);
    if (!startup.failure.empty())
        std::printf("Start-up: FAILED (%s)\n", startup.failure.c_str());
    else
        std::printf(
            "Start-up, exec to title screen fully drawn, %zu runs each (median / 99th percentile), peak "
            "memory (max ru_maxrss):\n\n| Program | start-up | peak memory |\n|---|---|---|\n"
            "| quendar | %.2f ms / %.2f ms | %ld KiB |\n| curses peer (same title) | %.2f ms / %.2f ms | %ld KiB |\n"
            "| true (exec to exit) | %.2f ms / %.2f ms | %ld KiB |\n",
            startup.quendar_ms.n, startup.quendar_ms.median, startup.quendar_ms.p99, startup.quendar_kb,
            startup.peer_ms.median, startup.peer_ms.p99, startup.peer_kb, startup.true_ms.median, startup.true_ms.p99,
            startup.true_kb);
    return 0;
}
