// Feeds arbitrary bytes to the RTF reader. Beyond not crashing, what the writer writes from the
// result must read back to the same document: a second write gives the same bytes, and so does
// writing after a pass through a QTextDocument.
#include "richtext/RichDocument.h"
#include "richtext/RtfParser.h"
#include "richtext/RtfWriter.h"

#include <QGuiApplication>
#include <QTextDocument>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <string_view>

namespace {

QGuiApplication* App() {
    static int argc = 1;
    static char name[] = "fuzz_rtf_reader";
    static char* argv[] = {name, nullptr};
    static QGuiApplication* app = [] {
        qputenv("QT_QPA_PLATFORM", "offscreen");
        return new QGuiApplication(argc, argv);
    }();
    return app;
}

void Require(bool ok, const char* what) {
    if (!ok) {
        std::fprintf(stderr, "fuzz_rtf_reader: %s\n", what);
        std::abort();
    }
}

std::string_view View(const QByteArray& b) {
    return {b.constData(), size_t(b.size())};
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    App();
    richtext::RichDocument first;
    if (!richtext::RtfParser::Parse({reinterpret_cast<const char*>(data), size}, first))
        return 0;
    Require(!first.paragraphs.empty(), "a document without paragraphs");
    const QByteArray written = richtext::RtfWriter::Write(first);
    richtext::RichDocument second;
    Require(richtext::RtfParser::Parse(View(written), second), "the writer's output refused");
    Require(richtext::RtfWriter::Write(second) == written, "written, read and written differs");
    if (size <= 4096) { // through Qt's document model too, for inputs small enough to be quick
        QTextDocument doc;
        first.Load(doc);
        Require(richtext::RtfWriter::Write(doc) == written, "a QTextDocument pass changed it");
    }
    return 0;
}
