// The writer's output read by an independent RTF reader, unrtf (Debian's package), where it is
// installed: the text that comes out must be the text written, whatever code page carried it.
#include "richtext/RichDocument.h"
#include "richtext/RtfWriter.h"

#include "tests/support/TempDir.h"

#include <QProcess>
#include <QStandardPaths>
#include <QTextDocument>
#include <gtest/gtest.h>

using namespace richtext;
using namespace Qt::Literals::StringLiterals;

// findExecutable searches PATH for the reader; an empty result means it is absent, so the test is
// skipped instead of failing.
TEST(UnrtfCheck, IndependentReaderSeesTheSameText) {
    const QString unrtf = QStandardPaths::findExecutable(u"unrtf"_s);
    if (unrtf.isEmpty())
        GTEST_SKIP() << "unrtf is not installed";

    // Builds a plain format with the size argument 200 and sets bCharSet, which picks the code
    // page the writer must encode that run in; the five formats below differ only in face and
    // character set.
    auto font = [](const char16_t* face, uint8_t charSet) {
        CharFormat f = CharFormat::Plain(QString::fromUtf16(face), 200);
        f.bCharSet = charSet;
        return f;
    };
    const CharFormat gothic = font(u"ＭＳ Ｐゴシック", SHIFTJIS_CHARSET);
    const CharFormat central = font(u"Arial CE", 238);
    const CharFormat cyrillic = font(u"Arial Cyr", 204);
    const CharFormat latin = font(u"Arial", ANSI_CHARSET);
    const CharFormat chinese = font(u"SimSun", 134);
    // Runs of different character sets share a paragraph, and the last paragraph holds braces and
    // backslashes, which RTF must escape to keep them as text.
    const std::vector<std::vector<RichRun>> paragraphs = {
        {{u"日本語ソ表～①ｱ髙"_s, gothic}, {u"〜é\U0001D11E"_s, gothic}},
        {{u"Česká žluťoučká"_s, central}, {u" café あ"_s, latin}},
        {{u"Привет"_s, cyrillic}, {u" 你好"_s, chinese}},
        {{u"{braces} \\back\\ and “quotes”"_s, latin}},
    };
    RichDocument doc;
    QString want;
    // want joins each paragraph's run texts and ends every paragraph with one newline, which is
    // how the HTML rendering is expected to read back as plain text.
    for (const auto& runs : paragraphs) {
        RichParagraph p;
        p.format = ParaFormat::Plain();
        p.markFormat = latin;
        p.runs = runs;
        doc.paragraphs.push_back(p);
        for (const RichRun& r : runs)
            want += r.text;
        want += u'\n';
    }
    qvxtest::TempDir dir;
    const std::string path = dir / "written.rtf";
    qvxtest::WriteWholeFile(path, RtfWriter::Write(doc).toStdString());

    QProcess process;
    process.start(unrtf, {u"--html"_s, QString::fromStdString(path)});
    // Waits at most 30000 ms; a timeout fails the assertion instead of hanging the test.
    ASSERT_TRUE(process.waitForFinished(30000));
    ASSERT_EQ(process.exitCode(), 0) << process.readAllStandardError().toStdString();
    QTextDocument html;
    html.setHtml(QString::fromUtf8(process.readAllStandardOutput()));
    QString got = html.toPlainText();
    // toPlainText keeps U+2028 where the HTML had line breaks, so mapping it to a newline lets
    // paragraphs and breaks compare the same.
    got.replace(QChar(0x2028), u'\n');
    EXPECT_EQ(got.trimmed(), want.trimmed());
}
