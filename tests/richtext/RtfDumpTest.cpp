// The functions behind `qvx rtf-dump` and `qvx rtf-roundtrip`.
#include "richtext/RtfDump.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <gtest/gtest.h>

using namespace richtext;

TEST(RtfDump, PrintsTheEditorsViewAsJson) {
    const QByteArray rtf = "{\\rtf1\\ansi\\deff0{\\fonttbl{\\f0\\fnil\\fcharset128 MS Gothic;}}"
                           "{\\colortbl ;\\red255\\green0\\blue16;}"
                           "\\pard\\qr\\fi-100\\li300\\sa40\\f0\\fs20 Tab\\tab\\b \"q\"\\b0\\par"
                           "{\\*\\pn\\pnlvlbody\\pndec}\\uld\\cf1\\highlight1 x\\line y\\par\\par}";
    const std::optional<std::string> json = RtfDump(rtf);
    ASSERT_TRUE(json);
    // Traced values: \li300 with \fi-100 gives startIndent 300-100=200 and offset 100. Colour 1
    // (red 255, green 0, blue 16) prints as #ff0010. With no \pard, the formats and the numbering
    // carry into the second and third paragraphs. The final \par\par leaves a third paragraph with
    // no runs.
    const char* expected =
        R"({"paragraphs": [
  {"alignment": 2, "startIndent": 200, "rightIndent": 0, "offset": 100, "spaceBefore": 0, "spaceAfter": 40, "lineSpacingRule": 0, "lineSpacing": 0, "numbering": 0, "runs": [
    {"text": "Tab\t", "face": "MS Gothic", "height": 200, "bold": false, "italic": false, "underline": 0, "strikeout": false, "allcaps": false, "subscript": false, "superscript": false, "color": "auto", "backColor": "auto"},
    {"text": "\"q\"", "face": "MS Gothic", "height": 200, "bold": true, "italic": false, "underline": 0, "strikeout": false, "allcaps": false, "subscript": false, "superscript": false, "color": "auto", "backColor": "auto"}
  ]},
  {"alignment": 2, "startIndent": 200, "rightIndent": 0, "offset": 100, "spaceBefore": 0, "spaceAfter": 40, "lineSpacingRule": 0, "lineSpacing": 0, "numbering": 2, "runs": [
    {"text": "x\u000by", "face": "MS Gothic", "height": 200, "bold": false, "italic": false, "underline": 4, "strikeout": false, "allcaps": false, "subscript": false, "superscript": false, "color": "#ff0010", "backColor": "#ff0010"}
  ]},
  {"alignment": 2, "startIndent": 200, "rightIndent": 0, "offset": 100, "spaceBefore": 0, "spaceAfter": 40, "lineSpacingRule": 0, "lineSpacing": 0, "numbering": 2, "runs": []}
]}
)";
    // The comparison is of the exact string, so the key order, the spacing and the line breaks are
    // all part of the expected output.
    EXPECT_EQ(*json, expected);
    QJsonParseError error;
    // The dump is also parsed to confirm that it is valid JSON, not just equal to the expected
    // text.
    const QJsonDocument parsed = QJsonDocument::fromJson(QByteArray::fromStdString(*json), &error);
    ASSERT_EQ(error.error, QJsonParseError::NoError);
    EXPECT_EQ(parsed.object()["paragraphs"].toArray().size(), 3);
}

TEST(RtfDump, NonAsciiTextIsUtf8) {
    const std::optional<std::string> json =
        RtfDump("{\\rtf1\\ansi\\ansicpg932{\\fonttbl{\\f0\\fcharset128 x;}}\\f0\\'82\\'a0}");
    ASSERT_TRUE(json);
    EXPECT_NE(json->find("\"text\": \"\xE3\x81\x82\""), std::string::npos) << *json;
}

TEST(RtfDump, RefusesWhatIsNoRtf) {
    // Both functions return an empty optional for input that is not RTF.
    EXPECT_FALSE(RtfDump("plain text"));
    EXPECT_FALSE(RtfRoundTrip("plain text"));
}

TEST(RtfDump, RoundTripWritesTheDialect) {
    // The output header always states \ansicpg932, \fnil and \fcharset1, even though the input
    // gave only a face name. Lines end in CRLF.
    const std::optional<QByteArray> out = RtfRoundTrip("{\\rtf1\\ansi{\\fonttbl{\\f0 Arial;}}"
                                                       "\\f0\\fs24 Hello\\par}");
    ASSERT_TRUE(out);
    EXPECT_TRUE(out->startsWith("{\\rtf1\\ansi\\ansicpg932\\deff0{\\fonttbl{\\f0\\fnil"
                                "\\fcharset1 Arial;}}\r\n"));
    EXPECT_TRUE(out->endsWith("\\pard\\f0\\fs24 Hello\\par\r\n}\r\n")) << out->constData();
    // Feeding the output back in gives identical bytes, so the written dialect is a fixed point of
    // the round trip.
    EXPECT_EQ(RtfRoundTrip(*out), out);
}
