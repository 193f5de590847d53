/*
 * Runs the RTF dump and round-trip commands on one input file. It sets up a Qt GUI application
 * with no display and reads the whole file into memory. It then either prints the reader's JSON to
 * standard output, or writes the round-tripped RTF to the second file through SaveSafely, with the
 * temporary path handed to InterruptCleanup as soon as it is known.
 */
#include "cli/RtfCommands.h"

#include "cli/InterruptCleanup.h"
#include "orlo/Error.h"
#include "orlo/FileReadStream.h"
#include "orlo/FileWriteStream.h"
#include "platform/SafeSave.h"
#include "richtext/RtfDump.h"

#include <QGuiApplication>
#include <cstdio>
#include <cstdlib>
#include <iostream>

namespace cli {

namespace {

QByteArray ReadFile(const std::string& path) {
    orlo::FileReadStream file(path);
    QByteArray bytes;
    char piece[65536];
    // Reads 64 KiB pieces until Read returns 0; an empty file gives an empty array.
    while (uint32_t n = file.Read(piece, sizeof piece)) {
        bytes.append(piece, n);
    }
    return bytes;
}

// Qt's own notices (missing runtime folder and the like) are no business of the tool's output.
void DropQtNotices(QtMsgType type, const QMessageLogContext&, const QString& message) {
    if (type == QtFatalMsg) {
        std::cerr << message.toStdString() << "\n";
    }
}

} // namespace

int RunRtfCommand(const Invocation& invocation, int argc, char** argv) {
    // Fonts and text layout need a GUI application; no display is needed or wanted.
    if (std::getenv("QT_QPA_PLATFORM") == nullptr) {
        setenv("QT_QPA_PLATFORM", "offscreen", 1);
    }
    // Installed before QGuiApplication is constructed, so start-up notices are filtered too.
    qInstallMessageHandler(DropQtNotices);
    QGuiApplication app(argc, argv);

    // files[0] is the input; only the round trip uses files[1], as its output.
    QByteArray input = ReadFile(invocation.files[0]);
    if (invocation.command == Command::RtfDump) {
        auto json = richtext::RtfDump(input);
        if (!json) {
            std::cerr << richtext::kNotRtfMessage << "\n";
            return ExitError;
        }
        std::fwrite(json->data(), 1, json->size(), stdout);
        // A failed flush, such as on a full disk, still ends in ExitError after the bytes were
        // handed over.
        return std::fflush(stdout) == 0 ? ExitSuccess : ExitError;
    }
    auto rtf = richtext::RtfRoundTrip(input);
    if (!rtf) {
        std::cerr << richtext::kNotRtfMessage << "\n";
        return ExitError;
    }
    // Declared outside the lambda so it lives through the whole SaveSafely call.
    InterruptCleanup cleanup;
    platform::SaveSafely(invocation.files[1], [&](const std::string& tempPath) {
        cleanup.Watch(tempPath);
        orlo::FileWriteStream out(tempPath);
        out.Write(rtf->constData(), static_cast<uint32_t>(rtf->size()));
        out.Flush(true);
    });
    return ExitSuccess;
}

} // namespace cli
