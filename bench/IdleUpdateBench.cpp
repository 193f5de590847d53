// The editor's idle pass (enabling and marks of every command, the format boxes, the caret's
// line and column) on a document of 1,000 characters beside one of 1,000,000, the caret at the
// end: the pass must not grow with the document. Runs the real window on the offscreen platform.
#include "app/CMainWnd.h"
#include "app/CMyApp.h"
#include "app/RtfCtrl.h"
#include "app/UiPrompts.h"

#include <QApplication>
#include <QTemporaryDir>
#include <benchmark/benchmark.h>
#include <memory>

namespace {

// The benchmark asks nothing of the user.
class SilentPrompts : public UiPrompts {
public:
    PromptAnswer MessageBox(QWidget*, const QString&, const QString&, PromptIcon,
                            PromptButtons) override {
        return PromptAnswer::Ok;
    }
    std::optional<richtext::ColorRef> ChooseColor(QWidget*, richtext::ColorRef) override {
        return std::nullopt;
    }
    std::optional<FontChoice> ChooseFont(QWidget*, const FontChoice&) override {
        return std::nullopt;
    }
    int RunDialog(QDialog&) override { return 0; }
};

// Paragraphs of mixed Japanese and Latin text, about 90 characters each, as notes are written.
QString Document(int characters) {
    const QString sentence =
        QString::fromUtf8("今日の会議では来期の予算について話し合った。Budget review, part %1. ");
    QString text;
    text.reserve(characters + 200);
    for (int n = 0; text.size() < characters; ++n) {
        text += sentence.arg(n);
        if (n % 2 == 1)
            text += u'\n';
    }
    text.truncate(characters);
    return text;
}

struct Editor {
    QTemporaryDir dir;
    SilentPrompts prompts;
    std::unique_ptr<CMainWnd> window;

    explicit Editor(int characters) {
        window =
            std::make_unique<CMainWnd>(dir.filePath("QUILLVEX.sqlite3").toStdString(), prompts);
        window->Create();
        window->resize(900, 700);
        window->show();
        window->Editor().setPlainText(Document(characters));
        QTextCursor end = window->Editor().textCursor();
        end.movePosition(QTextCursor::End);
        window->Editor().setTextCursor(end);
        QApplication::processEvents();
        window->RunIdleUpdate(); // the first pass after loading counts every line once
    }
};

void BM_IdlePass(benchmark::State& state) {
    Editor editor(int(state.range(0)));
    for (auto _ : state)
        editor.window->RunIdleUpdate();
    state.counters["row"] = editor.window->Editor().CurrentLine().line + 1;
}

// One character typed at the end, then the pass: a keystroke with Qt's own work included. A
// line break every 60 characters keeps the typed paragraph of a usual length.
void BM_TypeThenIdlePass(benchmark::State& state) {
    Editor editor(int(state.range(0)));
    RtfCtrl& e = editor.window->Editor();
    int typed = 0;
    for (auto _ : state) {
        e.insertPlainText(++typed % 60 == 0 ? QStringLiteral("\n") : QStringLiteral("x"));
        editor.window->RunIdleUpdate();
    }
}

BENCHMARK(BM_IdlePass)->Arg(1000)->Arg(1000000)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_TypeThenIdlePass)->Arg(1000)->Arg(1000000)->Unit(benchmark::kMicrosecond);

} // namespace

int main(int argc, char** argv) {
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    CMyApp::PrepareInterface(app);
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
