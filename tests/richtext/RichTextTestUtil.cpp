/*
 * Implements the two shared helpers: one parses RTF into a fresh QTextDocument and extracts its
 * records, the other joins each paragraph's runs into one string.
 */
#include "tests/richtext/RichTextTestUtil.h"

#include "richtext/RtfReader.h"

#include <QTextDocument>
#include <gtest/gtest.h>

namespace richtexttest {

richtext::RichDocument ReadRtf(const std::string& rtf) {
    QTextDocument doc;
    // A refused input is still extracted from the untouched empty document, and the failure
    // message shows at most the first 200 bytes of the input.
    EXPECT_TRUE(richtext::RtfReader::Read(QByteArray::fromStdString(rtf), doc))
        << rtf.substr(0, 200);
    return richtext::RichDocument::Extract(doc);
}

QStringList ParagraphTexts(const richtext::RichDocument& doc) {
    QStringList texts;
    for (const richtext::RichParagraph& p : doc.paragraphs) {
        QString text;
        for (const richtext::RichRun& run : p.runs)
            text += run.text;
        texts << text;
    }
    return texts;
}

} // namespace richtexttest
