// SPDX-License-Identifier: GPL-3.0-or-later
// lumeva-cli: headless commands on layout files.
#include "cli/command.h"
#include "cli/standard_output.h"

#include "model/errors.h"
#include "model/language.h"
#include "model/qt_messages.h"
#include "model/translate.h"
#include "model/version_text.h"

#include <QtGlobal>

#include <csignal>
#include <iostream>

namespace {

using namespace lumeva::cli;
using lumeva::fill_text;
using lumeva::tr_text;

std::vector<Command> _all_commands()
{
    std::vector<Command> all = layout_commands();
    for (auto& c : check_commands()) all.push_back(std::move(c));
    for (auto& c : tag_commands()) all.push_back(std::move(c));
    for (auto& c : series_commands()) all.push_back(std::move(c));
    for (auto& c : register_commands()) all.push_back(std::move(c));
    return all;
}

std::string _tool_help(const std::vector<Command>& commands)
{
    std::string s = tr_text("Main", "Aufruf: lumeva-cli BEFEHL [ARGUMENTE]\n       lumeva-cli help [BEFEHL]\n"
                                    "       lumeva-cli --version\n\nBefehle:\n");
    for (const auto& c : commands) {
        s += "  " + c.name + std::string(c.name.size() < 12 ? 12 - c.name.size() : 1, ' ') + c.summary + "\n";
    }
    s += tr_text("Main", "\nlumeva-cli help BEFEHL oder lumeva-cli BEFEHL --help zeigt die Hilfe eines Befehls.\n"
                         "Eine Eingabe - liest von der Standardeingabe, -o - schreibt auf die Standardausgabe.\n"
                         "Fehler: Meldung auf der Standardfehlerausgabe, Rückgabewert 1; falscher Aufruf: 2.\n");
    return s;
}

// A usage error: the message and where the help is, on stderr.
int _usage_error(const std::string& message, const std::string& command = {})
{
    const std::string help = command.empty() ? "lumeva-cli --help" : "lumeva-cli " + command + " --help";
    std::cerr << message << "\n" << fill_text(tr_text("Main", "Mehr dazu: %1"), {help}) << "\n";
    return EXIT_USAGE;
}

const Command* _find(const std::vector<Command>& commands, const std::string& name)
{
    for (const auto& c : commands) {
        if (c.name == name) return &c;
    }
    return nullptr;
}

// Runs the tool; everything it prints on stdout goes through write_stdout.
int _run(const std::vector<Command>& commands, std::vector<std::string> args)
{
    if (args.empty()) return _usage_error(tr_text("Main", "Kein Befehl angegeben"));
    if (args[0] == "--help" || args[0] == "-h" || (args[0] == "help" && args.size() == 1)) {
        write_stdout(_tool_help(commands));
        return EXIT_OK;
    }
    if (args[0] == "--version") {
        write_stdout(lumeva::version_text("lumeva-cli"));
        return EXIT_OK;
    }
    // "help COMMAND" is "COMMAND --help".
    if (args[0] == "help") {
        if (args.size() > 2) return _usage_error(tr_text("Main", "help nimmt höchstens einen Befehl"));
        const Command* command = _find(commands, args[1]);
        if (!command) return _usage_error(fill_text(tr_text("Main", "Unbekannter Befehl: %1"), {args[1]}));
        write_stdout(command->usage);
        return EXIT_OK;
    }
    const Command* command = _find(commands, args[0]);
    if (!command) return _usage_error(fill_text(tr_text("Main", "Unbekannter Befehl: %1"), {args[0]}));
    args.erase(args.begin());
    for (const auto& a : args) {
        if (a == "--") break;
        if (a == "--help" || a == "-h") {
            write_stdout(command->usage);
            return EXIT_OK;
        }
    }
    try {
        return command->run(args);
    } catch (const UsageError& e) {
        return _usage_error(e.message, command->name);
    }
}

int _fail(const std::string& message)
{
    std::cerr << message << "\n";
    return EXIT_FAILURE_MESSAGE;
}

}  // namespace

int main(int argc, char** argv)
{
    // A closed pipe on stdout is a write error to report (and, in a series, to
    // stop on after the log has its line), not a signal that kills the tool in
    // the middle of writing a tag.
    std::signal(SIGPIPE, SIG_IGN);
    occupy_closed_standard_descriptors();
    // English messages when the system language is not German; the tool needs
    // no application object for them.
    lumeva::load_translations();
    // Decoder warnings (a broken picture inside a layout) are not for the user:
    // the outcome is reported as a message of its own. A fatal message of the
    // toolkit is printed and ends the tool with exit code 1.
    lumeva::install_qt_message_handler();
    // Nothing leaves the tool as an abort: every failure is a German message and
    // exit code 1.
    try {
        const int code = _run(_all_commands(), std::vector<std::string>(argv + 1, argv + argc));
        close_stdout();
        return code;
    } catch (const lumeva::LumevaError& e) {
        return _fail(e.what());
    } catch (const std::bad_alloc&) {
        return _fail(tr_text("Main", "Nicht genug Arbeitsspeicher"));
    } catch (const std::exception& e) {
        return _fail(tr_text("Main", "Unerwarteter Fehler: ") + e.what());
    } catch (...) {
        return _fail(tr_text("Main", "Unerwarteter Fehler"));
    }
}
