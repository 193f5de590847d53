// qvx: encrypts, decrypts and checks documents from the command line, on the editor's own core.
#include "cli/CommandLine.h"
#include "cli/DocumentCommands.h"
#include "cli/KeyOptions.h"
#include "cli/RtfCommands.h"
#include "orlo/Error.h"

#include <iostream>
#include <new>

int main(int argc, char** argv) {
    using namespace cli;
    // Drops the program name, which ParseCommandLine does not expect.
    std::vector<std::string> args(argv + 1, argv + argc);
    auto parsed = ParseCommandLine(args);
    if (auto* usage = std::get_if<UsageError>(&parsed)) {
        std::cerr << "qvx: " << usage->message << "\n使い方は qvx --help で表示されます。\n";
        // Usage errors exit 1 before anything is read or written.
        return ExitUsage;
    }
    const Invocation& invocation = std::get<Invocation>(parsed);
    try {
        switch (invocation.command) {
        case Command::Help:
            std::cout << HelpText();
            return ExitSuccess;
        case Command::RtfDump:
        case Command::RtfRoundTrip:
            // The RTF commands take no key, so they return before ObtainKey.
            return RunRtfCommand(invocation, argc, argv);
        default:
            break;
        }
        // The key is made, and any prompt answered, before RunDocumentCommand touches a file.
        keys::DocumentKey key = ObtainKey(invocation);
        RunDocumentCommand(invocation, key);
        return ExitSuccess;
    } catch (const orlo::StreamError& e) {
        std::cerr << e.message << "\n";
        // Only a decompression failure maps to 3, the wrong-key or undecodable status; every other
        // stream error gives 2.
        return e.code == orlo::StreamError::DecompressFailed ? ExitUndecodable : ExitError;
    } catch (const orlo::Error& e) {
        std::cerr << e.message << "\n";
        return ExitError;
    } catch (const KeyRefused& e) {
        std::cerr << e.what() << "\n";
        return ExitError;
    } catch (const std::bad_alloc&) {
        // Caught before std::exception so an allocation failure gets its own message.
        std::cerr << "メモリが不足しています。\n";
        return ExitError;
    } catch (const std::exception& e) {
        std::cerr << e.what() << "\n";
        return ExitError;
    }
}
