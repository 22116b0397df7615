#pragma once

#include <string>
#include <string_view>
#include <vector>

namespace eng {

// Opens web addresses (the store page) with the desktop's opener, xdg-open by default. The
// address goes to the opener as one argument of its own, never through a shell. Only http and
// https addresses with a host and no spaces or control characters are handed over. The opener
// reads nothing from our standard input and writes nothing to our standard output (the test
// driver speaks there). Main thread only.
class UrlOpener {
public:
    // True when the opener process started; false (and a log line) for a refused address or an
    // opener that cannot be started.
    static bool Open(std::string_view url);
    // The rule Open applies; why says what is wrong.
    static bool IsAllowed(std::string_view url, std::string* why = nullptr);

    // The program and its leading arguments; the address is appended. Searched on PATH when it
    // has no '/'. Empty restores xdg-open.
    static void SetOpenerCommand(std::vector<std::string> command);
    static const std::vector<std::string>& openerCommand();

    // Waits until every opener started so far has exited; returns how many it waited for.
    static int WaitForOpeners();
    // Openers started, and the last address handed over.
    static int openCount();
    static const std::string& lastUrl();
};

}  // namespace eng
