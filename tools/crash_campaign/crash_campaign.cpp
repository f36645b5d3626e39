// The crash campaign: plays the game headless on one save, over and over, and kills it with SIGKILL
// at random moments; after every kill it checks that the save passes SQLite's integrity check, opens
// without being moved aside, and holds every value the game had reported as kept.
//
// Each run is one of: a level won by the autoplay bot (its result line reports the cash and gold
// it paid), an armory upgrade bought by a script, or a daily bonus claimed by a script (both
// report the header's cash as shown afterwards, through log-text). A run killed after its report
// must have kept the reported balance; a run killed before it must have kept at least what the
// last check saw, less what the run itself could spend.
//
//   crash_campaign --quiver build/app/quiver --dir DIR [--kills 20] [--seconds 600] [--seed N]
//
// Bounded: it stops after --kills kills or --seconds of wall time, whichever comes first. Prints
// one summary line and exits 1 when any save was corrupt, moved aside or lost a value.
#include <fcntl.h>
#include <poll.h>
#include <signal.h>
#include <sqlite3.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <optional>
#include <random>
#include <string>
#include <string_view>
#include <vector>

#include "runtime/store/sqlite_store.h"
#include "runtime/store/store_error.h"

namespace {
namespace fs = std::filesystem;
using Clock = std::chrono::steady_clock;

struct Options {
    std::string quiver;
    fs::path dir;
    int kills = 20;
    double seconds = 600;
    unsigned seed = 0;
    bool verbose = false;
};

enum class RunKind { Level, Purchase, Bonus };

struct Run {
    RunKind kind;
    std::vector<std::string> args;
    double killAfter;  // seconds
};

struct Report {
    std::optional<long long> cashShown;  // the header's cash after a purchase or a bonus
    std::optional<long long> cashPaid, goldPaid;  // the bot's result line
};

struct Totals {
    int runs = 0, kills = 0, endedBeforeKill = 0;
    int reported = 0, valuesChecked = 0, valuesLost = 0;
    int integrityFailures = 0, movedAside = 0, openFailures = 0;
};

// Reads a number after `key` in a line, e.g. "\"cash\":350" or "Value = \"5350\"".
std::optional<long long> NumberAfter(const std::string& line, std::string_view key) {
    const size_t at = line.find(key);
    if (at == std::string::npos) return std::nullopt;
    size_t i = at + key.size();
    while (i < line.size() && (line[i] == ' ' || line[i] == '"' || line[i] == ':' || line[i] == '=')) ++i;
    size_t end = i;
    if (end < line.size() && line[end] == '-') ++end;
    while (end < line.size() && line[end] >= '0' && line[end] <= '9') ++end;
    if (end == i) return std::nullopt;
    return std::stoll(line.substr(i, end - i));
}

void Parse(const std::string& line, Report& r) {
    if (line.find("\"outcome\":\"complete\"") != std::string::npos) {
        r.cashPaid = NumberAfter(line, "\"cash\"");
        r.goldPaid = NumberAfter(line, "\"gold\"");
    }
    if (line.find("text MenuCanvas/Header/Cash/Value") != std::string::npos) r.cashShown = NumberAfter(line, "Value =");
}

// Starts the game, reads its output until it ends or the kill time comes, then kills it.
// Gives back whether it was killed (rather than ending by itself).
bool RunAndKill(const Options& o, const Run& run, Report& report) {
    int ends[2];
    if (pipe(ends) != 0) return false;
    const pid_t child = fork();
    if (child == 0) {
        dup2(ends[1], 1);
        dup2(ends[1], 2);
        close(ends[0]);
        close(ends[1]);
        std::vector<char*> argv;
        argv.push_back(const_cast<char*>(o.quiver.c_str()));
        for (const std::string& a : run.args) argv.push_back(const_cast<char*>(a.c_str()));
        argv.push_back(nullptr);
        execv(o.quiver.c_str(), argv.data());
        _exit(127);
    }
    close(ends[1]);
    const auto killAt = Clock::now() + std::chrono::duration<double>(run.killAfter);
    std::string pending;
    bool ended = false;
    while (!ended) {
        const auto left = std::chrono::duration_cast<std::chrono::milliseconds>(killAt - Clock::now()).count();
        if (left <= 0) break;
        pollfd p{ends[0], POLLIN, 0};
        if (poll(&p, 1, static_cast<int>(left)) <= 0) continue;
        char buf[4096];
        const ssize_t n = read(ends[0], buf, sizeof buf);
        if (n <= 0) {
            ended = true;
            break;
        }
        pending.append(buf, static_cast<size_t>(n));
        for (size_t nl; (nl = pending.find('\n')) != std::string::npos; pending.erase(0, nl + 1)) {
            const std::string line = pending.substr(0, nl);
            if (o.verbose) std::fprintf(stderr, "  | %s\n", line.c_str());
            Parse(line, report);
        }
    }
    // What the game printed before it died counts; what is still in the pipe was printed too.
    const bool killed = kill(child, SIGKILL) == 0 && !ended;
    int status = 0;
    waitpid(child, &status, 0);
    char buf[4096];
    for (ssize_t n; (n = read(ends[0], buf, sizeof buf)) > 0;) pending.append(buf, static_cast<size_t>(n));
    for (size_t nl; (nl = pending.find('\n')) != std::string::npos; pending.erase(0, nl + 1)) Parse(pending.substr(0, nl), report);
    close(ends[0]);
    return killed && WIFSIGNALED(status) && WTERMSIG(status) == SIGKILL;
}

// SQLite's full integrity check on the file as the kill left it.
bool Intact(const fs::path& file, std::string& verdict) {
    sqlite3* db = nullptr;
    if (sqlite3_open_v2(file.c_str(), &db, SQLITE_OPEN_READWRITE, nullptr) != SQLITE_OK) {
        verdict = db ? sqlite3_errmsg(db) : "cannot open";
        sqlite3_close(db);
        return false;
    }
    sqlite3_stmt* s = nullptr;
    verdict = "no answer";
    if (sqlite3_prepare_v2(db, "PRAGMA integrity_check", -1, &s, nullptr) == SQLITE_OK && sqlite3_step(s) == SQLITE_ROW)
        verdict = reinterpret_cast<const char*>(sqlite3_column_text(s, 0));
    sqlite3_finalize(s);
    sqlite3_close(db);
    return verdict == "ok";
}

struct Balances {
    long long cash = 5000, gold = 0;  // a fresh install's
};

int Main(const Options& o) {
    std::mt19937 random(o.seed ? o.seed : static_cast<unsigned>(std::random_device{}()));
    fs::create_directories(o.dir);
    const fs::path data = o.dir / "data";
    fs::remove_all(data);
    fs::create_directories(data);
    const fs::path purchase = o.dir / "purchase.txt", bonus = o.dir / "bonus.txt";
    std::ofstream(purchase) << "wait 1\npress MenuCanvas/MainMenu/Armory\nwait 1\n"
                               "press MenuCanvas/Upgrades/BowButtons/Upgrade\nframes 2\n"
                               "log-text MenuCanvas/Header/Cash/Value\nframes 1000000\n";
    std::ofstream(bonus) << "wait 2\npress MenuCanvas/DailyBonus/Box/Days/Day1\nwait 3\n"
                            "log-text MenuCanvas/Header/Cash/Value\nframes 1000000\n";

    Totals t;
    Balances last;
    const auto deadline = Clock::now() + std::chrono::duration<double>(o.seconds);
    // Over the span of a run's writes, headless: a bot's level takes about two seconds, a script's
    // purchase or bonus about one; after its report a script idles until it is killed.
    std::uniform_real_distribution<double> levelTime(0.05, 2.5), scriptTime(0.05, 1.6);
    while (t.kills < o.kills && Clock::now() < deadline) {
        const int pick = static_cast<int>(random() % 4);
        const RunKind kind = pick < 2 ? RunKind::Level : pick == 2 ? RunKind::Purchase : RunKind::Bonus;
        Run run{kind, {}, kind == RunKind::Level ? levelTime(random) : scriptTime(random)};
        run.args = {"--headless", "--consent", "yes", "--data-dir", data.string(), "--seed", std::to_string(random() % 100000)};
        if (run.kind == RunKind::Level) {
            for (const char* a : {"--autoplay", "--mode"}) run.args.emplace_back(a);
            run.args.push_back(std::to_string(random() % 2));
            run.args.emplace_back("--level");
            run.args.push_back(std::to_string(random() % 3));
        } else {
            run.args.insert(run.args.end(), {"--scene", "1", "--script", (run.kind == RunKind::Purchase ? purchase : bonus).string()});
        }
        if (run.kind == RunKind::Bonus) {
            // Offered afresh: the campaign plays every day's first visit.
            engine::SqliteStore store(data, [](std::string_view) {});
            store.DeleteKey("DAILY_BONUS_LAST_TIME_");
            store.SetInt("DAILY_BONUS_NUMBER_", 0);
            store.SetInt("DAILY_BONUS_DONT_SHOW_AGAIN", 1);
        }

        Report report;
        ++t.runs;
        if (RunAndKill(o, run, report)) ++t.kills;
        else ++t.endedBeforeKill;

        std::string verdict;
        const fs::path file = data / engine::SqliteStore::FileName;
        if (fs::exists(file) && !Intact(file, verdict)) {
            ++t.integrityFailures;
            std::fprintf(stderr, "crash_campaign: run %d: integrity check: %s\n", t.runs, verdict.c_str());
        }
        Balances now;
        try {
            std::vector<std::string> log;
            engine::SqliteStore store(data, [&](std::string_view line) { log.emplace_back(line); });
            if (!store.movedAsideTo().empty()) {
                ++t.movedAside;
                std::fprintf(stderr, "crash_campaign: run %d: the save was moved aside: %s\n", t.runs,
                             log.empty() ? "" : log.front().c_str());
                last = Balances{};
            }
            now.cash = store.GetInt("CURRENT_COINS").value_or(5000);
            now.gold = store.GetInt("CURRENT_GOLD").value_or(0);
        } catch (const engine::StoreError& e) {
            ++t.openFailures;
            std::fprintf(stderr, "crash_campaign: run %d: the save does not open: %s\n", t.runs, e.what());
            continue;
        }

        // What the run reported must be there; what it did not report may or may not be.
        auto lost = [&](const char* what, long long expected, long long found) {
            ++t.valuesLost;
            std::fprintf(stderr, "crash_campaign: run %d: %s reported as %lld, the save holds %lld\n", t.runs, what, expected,
                         found);
        };
        const long long limit = 2147483647;
        if (report.cashPaid) {
            ++t.reported;
            t.valuesChecked += 2;
            const long long cash = std::min(limit, last.cash + *report.cashPaid);
            const long long gold = std::min(limit, last.gold + report.goldPaid.value_or(0));
            if (now.cash != cash) lost("cash after a win", cash, now.cash);
            if (now.gold != gold) lost("gold after a win", gold, now.gold);
        } else if (report.cashShown) {
            ++t.reported;
            ++t.valuesChecked;
            if (now.cash != *report.cashShown) lost("cash shown", *report.cashShown, now.cash);
        } else if (run.kind == RunKind::Level && (now.cash < last.cash || now.gold < last.gold)) {
            // A level only pays: nothing committed before it may be gone.
            ++t.valuesChecked;
            lost("cash before a level", last.cash, now.cash);
        } else {
            ++t.valuesChecked;
            if (now.gold < last.gold) lost("gold before a purchase or bonus", last.gold, now.gold);
        }
        last = now;
        if (o.verbose)
            std::fprintf(stderr, "run %d: kill after %.2f s, cash %lld, gold %lld\n", t.runs, run.killAfter, now.cash, now.gold);
    }
    std::printf(
        "crash campaign: %d runs, %d kills (%d runs ended before their kill), %d reports, %d values checked, "
        "%d values lost, %d saves failing the integrity check, %d moved aside, %d not opening\n",
        t.runs, t.kills, t.endedBeforeKill, t.reported, t.valuesChecked, t.valuesLost, t.integrityFailures, t.movedAside,
        t.openFailures);
    if (t.kills == 0) {
        std::fprintf(stderr, "crash_campaign: no run was killed (is %s the game?)\n", o.quiver.c_str());
        return 1;
    }
    return t.valuesLost + t.integrityFailures + t.movedAside + t.openFailures > 0 ? 1 : 0;
}

}  // namespace

int main(int argc, char** argv) {
    Options o;
    for (int i = 1; i < argc; ++i) {
        const std::string a = argv[i];
        auto value = [&]() -> std::string {
            if (i + 1 >= argc) {
                std::fprintf(stderr, "crash_campaign: %s needs a value\n", a.c_str());
                std::exit(2);
            }
            return argv[++i];
        };
        if (a == "--quiver") o.quiver = value();
        else if (a == "--dir") o.dir = value();
        else if (a == "--kills") o.kills = std::atoi(value().c_str());
        else if (a == "--seconds") o.seconds = std::atof(value().c_str());
        else if (a == "--seed") o.seed = static_cast<unsigned>(std::strtoul(value().c_str(), nullptr, 10));
        else if (a == "--verbose") o.verbose = true;
        else {
            std::fprintf(stderr, "usage: crash_campaign --quiver PATH --dir DIR [--kills N] [--seconds S] [--seed N] [--verbose]\n");
            return 2;
        }
    }
    if (o.quiver.empty() || o.dir.empty() || o.kills < 1 || !(o.seconds > 0)) {
        std::fprintf(stderr, "crash_campaign: --quiver and --dir are needed; --kills and --seconds must be positive\n");
        return 2;
    }
    try {
        return Main(o);
    } catch (const std::exception& e) {
        std::fprintf(stderr, "crash_campaign: %s\n", e.what());
        return 1;
    }
}
