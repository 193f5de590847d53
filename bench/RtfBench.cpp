// Reading and writing a large document as RTF, beside Qt's own HTML import and export of the
// same document: about 1,000,000 characters in 10,000 paragraphs, mixed formats, Japanese text.
#include "richtext/RichDocument.h"
#include "richtext/RtfReader.h"
#include "richtext/RtfWriter.h"

#include <QGuiApplication>
#include <QTextDocument>
#include <benchmark/benchmark.h>

using namespace richtext;
using namespace Qt::Literals::StringLiterals;

namespace {

// Builds 10,000 paragraphs of exactly 100 UTF-16 units each, 1,000,000 in all, cycling Japanese
// and ASCII pieces through runs whose formats vary with the run index.
RichDocument MakeDocument() {
    static const QString pieces[] = {
        u"吾輩は猫である。名前はまだ無い。"_s,
        u"The quick brown fox jumps over the lazy dog. "_s,
        u"どこで生れたかとんと見当がつかぬ。"_s,
        u"何でも薄暗いじめじめした所でニャーニャー泣いていた事だけは記憶している。"_s,
        u"Numbers 0123456789, symbols {braces} and \\backslashes\\. "_s,
        u"ｶﾀｶﾅ～①②③ "_s,
    };
    CharFormat gothic = CharFormat::Plain(u"ＭＳ Ｐゴシック"_s, 200);
    gothic.bCharSet = SHIFTJIS_CHARSET;
    CharFormat arial = CharFormat::Plain(u"Arial"_s, 240);
    arial.bCharSet = ANSI_CHARSET;
    const CharFormat bases[] = {gothic, arial};
    RichDocument doc;
    for (int p = 0; p < 10'000; ++p) {
        RichParagraph para;
        para.format = ParaFormat::Plain();
        // Alignment, indent and space-after cycle with periods 4, 5 and 3.
        para.format.wAlignment = uint16_t(PFA_LEFT + p % 4);
        para.format.dxStartIndent = (p % 5) * 200;
        para.format.dySpaceAfter = (p % 3) * 100;
        // Numbering is on for the first 5 of every 20 paragraphs, and its value steps through 1 to
        // 6 once per block of 20.
        if (p % 20 < 5)
            para.format.wNumbering = uint16_t(1 + (p / 20) % 6);
        int length = 0;
        // Runs are added until the paragraph holds 100 units; left() trims the last piece so the
        // total lands on 100, e.g. at length 90 only 10 units of the next piece are taken.
        for (int r = 0; length < 100; ++r) {
            CharFormat f = bases[(p + r) % 2];
            if (r % 2)
                f.dwEffects |= CFE_BOLD;
            if (r % 3 == 1) {
                // Automatic colour is cleared so that crTextColor takes effect; run 4, for
                // example, gets MakeColorRef(200, 80, 0).
                f.dwEffects &= ~CFE_AUTOCOLOR;
                f.crTextColor = MakeColorRef(200, 20 * r, 0);
            }
            if (r % 5 == 4)
                f.dwEffects |= CFE_UNDERLINE | CFE_ITALIC;
            const QString& text = pieces[(p * 7 + r) % std::size(pieces)];
            para.runs.push_back({text.left(100 - length), f});
            length += int(para.runs.back().text.size());
        }
        para.markFormat = para.runs.back().format;
        doc.paragraphs.push_back(std::move(para));
    }
    return doc;
}

struct Fixture {
    // Built once. The RTF and the HTML of the same document are made ahead, so the read and import
    // benchmarks parse identical content and the counters can report their sizes.
    Fixture() {
        MakeDocument().Load(document);
        rtf = RtfWriter::Write(document);
        html = document.toHtml();
    }
    QTextDocument document;
    QByteArray rtf;
    QString html;
};

Fixture& Shared() {
    static Fixture fixture;
    return fixture;
}

void BM_RtfWrite(benchmark::State& state) {
    Fixture& f = Shared();
    for (auto _ : state)
        benchmark::DoNotOptimize(RtfWriter::Write(f.document));
    state.counters["chars"] = f.document.characterCount();
    state.counters["bytes"] = double(f.rtf.size());
}
BENCHMARK(BM_RtfWrite)->Unit(benchmark::kMillisecond);

void BM_HtmlExport(benchmark::State& state) {
    Fixture& f = Shared();
    for (auto _ : state)
        benchmark::DoNotOptimize(f.document.toHtml());
    state.counters["bytes"] = double(f.html.toUtf8().size());
}
BENCHMARK(BM_HtmlExport)->Unit(benchmark::kMillisecond);

void BM_RtfRead(benchmark::State& state) {
    Fixture& f = Shared();
    for (auto _ : state) {
        // A fresh QTextDocument on each pass, so every parse starts from an empty document.
        QTextDocument doc;
        RtfReader::Read(f.rtf, doc);
        benchmark::DoNotOptimize(doc.characterCount());
    }
}
BENCHMARK(BM_RtfRead)->Unit(benchmark::kMillisecond);

void BM_HtmlImport(benchmark::State& state) {
    Fixture& f = Shared();
    for (auto _ : state) {
        QTextDocument doc;
        doc.setHtml(f.html);
        benchmark::DoNotOptimize(doc.characterCount());
    }
}
BENCHMARK(BM_HtmlImport)->Unit(benchmark::kMillisecond);

} // namespace

int main(int argc, char** argv) {
    // The offscreen platform lets QGuiApplication start without a display; it must exist before
    // Shared() builds the first QTextDocument.
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QGuiApplication app(argc, argv);
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
