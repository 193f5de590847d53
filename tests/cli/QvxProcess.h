// Runs the built qvx binary as a separate process: with standard input from given bytes and its
// output captured, or on a pseudo-terminal for the password prompt.
#pragma once

#include <string>
#include <vector>

namespace qvxcli {

struct Outcome {
    int status = -1; // exit status, or 128 + signal
    std::string out;
    std::string err;
};

// Standard input holds `input`; `workDir` is the folder for the captured output files.
Outcome RunQvx(const std::vector<std::string>& args, const std::string& workDir,
               const std::string& input = "");

// qvx started in the background with standard input and output on /dev/null.
class BackgroundQvx {
public:
    explicit BackgroundQvx(const std::vector<std::string>& args);
    ~BackgroundQvx();
    BackgroundQvx(const BackgroundQvx&) = delete;
    BackgroundQvx& operator=(const BackgroundQvx&) = delete;

    void Signal(int sig);
    // Whether it is still running.
    bool Running();
    int Wait();

private:
    int pid = -1;
    int status = -1;
};

// qvx on a pseudo-terminal: reads what it shows until `expect` appears (or a few seconds pass).
class TerminalSession {
public:
    // With `shellTail`, runs "qvx ARGS; <shellTail>" in a shell that survives a Ctrl+C of qvx.
    explicit TerminalSession(const std::vector<std::string>& args,
                             const std::string& shellTail = "");
    ~TerminalSession();
    TerminalSession(const TerminalSession&) = delete;
    TerminalSession& operator=(const TerminalSession&) = delete;

    // True when `text` appeared on the screen; everything shown is kept in Screen().
    bool WaitFor(const std::string& text, int timeoutMs = 5000);
    void Type(const std::string& keys);
    // Reads until the program ends; returns its exit status.
    int Finish();
    const std::string& Screen() const { return screen; }

private:
    int master = -1;
    int pid = -1;
    std::string screen;
};

} // namespace qvxcli
