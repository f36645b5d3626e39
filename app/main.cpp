/*
 * Parses the arguments after the program name and hands them to Run. A parse error beats --help:
 * it prints to stderr and exits with 2.
 */
#include <cstdio>
#include <string>
#include <vector>

#include "app/options.h"
#include "app/run.h"

int main(int argc, char** argv) {
    const std::vector<std::string> args(argv + 1, argv + argc);
    const auto parsed = quiver::app::ParseOptions(args);
    if (!parsed.error.empty()) {
        std::fprintf(stderr, "quiver: %s\n%s", parsed.error.c_str(), quiver::app::UsageText().c_str());
        return 2;
    }
    if (parsed.options.help) {
        std::fputs(quiver::app::UsageText().c_str(), stdout);
        return 0;
    }
    return quiver::app::Run(parsed.options);
}
