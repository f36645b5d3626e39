/*
 * Turns the argument list into an Options value in one pass from left to right, then checks the
 * combinations. An option that takes a value pulls the next argument itself and moves the index
 * past it. The first error ends the pass and is the one reported; the options filled in so far are
 * then not meant to be used. A repeated option overwrites its earlier value, except --rolls, which
 * appends.
 */
#include "app/options.h"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <functional>
#include <map>

namespace quiver::app {
namespace {

// Succeeds only if the whole text is one number: "12x" stops at the x and fails, as do an empty
// text, a leading space or plus sign, and a value too large for T. On a failed conversion the
// output keeps its old value.
template <class T>
bool ParseNumber(const std::string& s, T& out) {
    const char* end = s.data() + s.size();
    auto [ptr, ec] = std::from_chars(s.data(), end, out);
    return ec == std::errc() && ptr == end;
}

}  // namespace

std::string UsageText() {
    return "Usage: quiver [options]\n"
           "\n"
           "  --help               show this text\n"
           "  --headless           no window: the same game on virtual clocks, as fast as it can run\n"
           "  --verbose            every log line on stderr (a windowed game shows only warnings and errors)\n"
           "  --fps N              headless: frames per second of game time (default 60)\n"
           "  --frames N           stop after N frames\n"
           "  --data-dir DIR       keep progress.db and the log in DIR\n"
           "                       (default $XDG_DATA_HOME/quiver, or ~/.local/share/quiver)\n"
           "  --seed N             seed the random numbers\n"
           "  --scene NAME|INDEX   start in this scene instead of the start scene\n"
           "  --script FILE        run an automation script (see README)\n"
           "  --dump-ui            print the visible UI as JSON on stdout at the end\n"
           "  --screenshot FILE    windowed: write the last frame as PNG at the end\n"
           "  --size WxH           window size for this run (default: as the player left it, else 1280x720)\n"
           "  --fullscreen         start in full screen (this run only; F11 switches)\n"
           "  --mode M --level N   play level index N (0 = the first) of mode M (0 bow, 1 gun)\n"
           "  --consent yes|no     answer the consent dialog of a new profile as a player's press would\n"
           "  --autoplay           a bot plays the level (or the duel); prints its result as one JSON line\n"
           "  --check              with --autoplay: also check the level's content; exit 5 unless it is\n"
           "                       sound and won with all three stars, each shortfall named on stderr\n"
           "  --duel [HOST:PORT]   the online duel: start in the menu and meet a player on that room server\n"
           "                       (default: the duelServer setting, else 127.0.0.1:7770)\n"
           "  --name NAME          the duel name other players see\n"
           "  --rematch            with --duel --autoplay: ask for one rematch\n"
           "  --rolls A,B,...      with --duel --autoplay: the points of the bot's hits, in order\n"
           "  --quality PRESET     render quality for this run: low, medium, high, ultra or auto\n"
           "                       (default: the settings file's \"quality\", else auto)\n"
           "  --stats              print frame statistics at the end (F3 shows them in the window)\n";
}

ParseResult ParseOptions(const std::vector<std::string>& args) {
    ParseResult r;
    Options& o = r.options;
    for (size_t i = 0; i < args.size() && r.error.empty(); ++i) {
        const std::string& a = args[i];
        // Returns the following argument and steps the index onto it, so the loop goes on behind
        // it. A missing or empty argument sets the error and gives null, which callers must test
        // before use. The value may itself begin with dashes: "--name --stats" takes "--stats" as
        // the name.
        auto value = [&](const char* what) -> const std::string* {
            if (i + 1 >= args.size() || args[i + 1].empty()) {
                r.error = a + " needs " + what + (i + 1 < args.size() ? ", not an empty value" : "");
                return nullptr;
            }
            return &args[++i];
        };
        if (a == "--help" || a == "-h") {
            // Parsing goes on after this, so a mistake later on the line is still reported instead
            // of the help.
            o.help = true;
        } else if (a == "--headless") {
            o.headless = true;
        } else if (a == "--verbose") {
            o.verbose = true;
        } else if (a == "--dump-ui") {
            o.dumpUi = true;
        } else if (a == "--fullscreen") {
            o.fullscreen = true;
        } else if (a == "--autoplay") {
            o.autoplay = true;
        } else if (a == "--check") {
            o.check = true;
        } else if (a == "--duel") {
            o.duel = true;
            // The address is optional, so the next argument is taken only if it does not start
            // with two dashes. "--duel --autoplay" therefore leaves the address empty and
            // --autoplay to the loop.
            if (i + 1 < args.size() && args[i + 1].rfind("--", 0) != 0) {
                const std::string& v = args[++i];
                // Splits at the last colon, so the port is what follows it. "host:7770" passes;
                // ":7770" has no host, and "host:70000" is above the port range.
                const size_t colon = v.rfind(':');
                int port = 0;
                if (colon == std::string::npos || colon == 0 || !ParseNumber(v.substr(colon + 1), port) || port < 1 || port > 65535)
                    r.error = "--duel needs HOST:PORT such as 127.0.0.1:7770, not \"" + v + "\"";
                else
                    o.duelServer = v;
            }
        } else if (a == "--name") {
            if (auto v = value("a name"); v && v->empty())
                r.error = "--name needs a name";
            else if (v)
                o.name = *v;
        } else if (a == "--rematch") {
            o.rematch = true;
        } else if (a == "--rolls") {
            if (auto v = value("points such as 3,4,2,5")) {
                size_t start = 0;
                while (r.error.empty() && start <= v->size()) {
                    // The end of the text serves as the last comma. For "3,4" the pieces end at 1
                    // and 3, giving 3 and 4, and start then becomes 4, past the size of 3, which
                    // ends the loop. For "3," start becomes 2, equal to the size, so one more
                    // empty piece is read and refused.
                    const size_t comma = std::min(v->find(',', start), v->size());
                    int n = 0;
                    if (!ParseNumber(v->substr(start, comma - start), n) || n < 1 || n > 5)
                        r.error = "--rolls needs points from 1 to 5 separated by commas, not \"" + *v + "\"";
                    else
                        o.rolls.push_back(n);
                    start = comma + 1;
                }
            }
        } else if (a == "--stats") {
            o.stats = true;
        } else if (a == "--quality") {
            if (auto v = value("low, medium, high, ultra or auto")) {
                // An unknown name leaves the optional empty, which is how the error is noticed.
                o.quality = engine::Quality::Parse(*v);
                if (!o.quality) r.error = "--quality needs low, medium, high, ultra or auto, not \"" + *v + "\"";
            }
        } else if (a == "--mode") {
            int n = 0;
            if (auto v = value("0 or 1"); v && (!ParseNumber(*v, n) || n < 0 || n > 1))
                r.error = "--mode needs 0 (bow levels) or 1 (gun levels), not \"" + *v + "\"";
            else
                o.mode = n;
        } else if (a == "--level") {
            int n = 0;
            // Only the lower bound can be checked here. Run compares the index with the number of
            // level cards for the mode.
            if (auto v = value("a level index"); v && (!ParseNumber(*v, n) || n < 0))
                r.error = "--level needs a level index (0 for the first level), not \"" + *v + "\"";
            else
                o.level = n;
        } else if (a == "--data-dir") {
            if (auto v = value("a directory")) o.dataDir = *v;
        } else if (a == "--script") {
            if (auto v = value("a file")) o.script = *v;
        } else if (a == "--screenshot") {
            if (auto v = value("a PNG file")) o.screenshot = *v;
        } else if (a == "--consent") {
            if (auto v = value("yes or no")) {
                // The answer stays unset without this option, which differs from "no": unset means
                // that nobody presses a button.
                if (*v == "yes" || *v == "no")
                    o.consent = *v == "yes";
                else
                    r.error = "--consent needs yes or no, not \"" + *v + "\"";
            }
        } else if (a == "--scene") {
            if (auto v = value("a scene name or build index")) o.scene = *v;
        } else if (a == "--frames") {
            // Zero is allowed and ends the run before its first frame.
            long long n = 0;
            if (auto v = value("a number of frames"); v && (!ParseNumber(*v, n) || n < 0))
                r.error = "--frames needs a whole number of frames, not \"" + *v + "\"";
            else
                o.frames = n;
        } else if (a == "--seed") {
            // Unsigned, so the parser takes no minus sign and "-1" is refused.
            unsigned n = 0;
            if (auto v = value("a number"); v && !ParseNumber(*v, n))
                r.error = "--seed needs a whole number, not \"" + *v + "\"";
            else
                o.seed = n;
        } else if (a == "--fps") {
            // The parser accepts words such as "nan" and "inf" as numbers. The lower limit also
            // keeps the frame length, 1 / fps in Run, finite: 60 gives about 16.7 ms.
            double f = 0;
            // NaN passes any comparison, so finiteness is checked first.
            if (auto v = value("frames per second"); v && (!ParseNumber(*v, f) || !std::isfinite(f) || f < 1 || f > 1000))
                r.error = "--fps needs a number from 1 to 1000, not \"" + *v + "\"";
            else
                o.fps = f;
        } else if (a == "--size") {
            if (auto v = value("WIDTHxHEIGHT")) {
                // "1280x720" splits at index 4 into 1280 and 720. A capital X is not found, and a
                // second x leaves a rest that is no number; both are refused.
                const size_t x = v->find('x');
                if (x == std::string::npos || !ParseNumber(v->substr(0, x), o.width) ||
                    !ParseNumber(v->substr(x + 1), o.height) || o.width < 64 || o.height < 64)
                    r.error = "--size needs WIDTHxHEIGHT such as 1280x720, not \"" + *v + "\"";
                // Tells a size that was asked for from the default one, since a window otherwise
                // opens at the size stored from the last run.
                o.sizeGiven = true;
            }
        } else {
            r.error = "unknown option \"" + a + "\" (see --help)";
        }
    }
    // The combinations are checked after the loop, so the order of options on the line does not
    // matter.
    if (r.error.empty() && o.check && !o.autoplay) r.error = "--check goes with --autoplay";
    // Both or neither must be set. Run relies on this when it reads the level after testing only
    // the mode.
    if (r.error.empty() && o.mode.has_value() != o.level.has_value())
        r.error = "--mode and --level go together";
    if (r.error.empty() && o.duel && o.mode)
        r.error = "--duel and --mode/--level do not go together";
    // Both bot options need the duel and the autoplay flag, as the duel bot is created only when
    // the two are set.
    if (r.error.empty() && (o.rematch || !o.rolls.empty()) && !(o.duel && o.autoplay))
        r.error = "--rematch and --rolls belong to the duel bot (--duel --autoplay)";
    return r;
}

}  // namespace quiver::app
