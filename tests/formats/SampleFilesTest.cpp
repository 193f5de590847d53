// The checked-in samples were made once by an independent path (tests/data/formats/
// make_samples.py); what they hold is spelled out here, so no change of ours can alter it.
#include "formats/AFormat.h"
#include "formats/DxFormat.h"
#include "formats/V1Format.h"
#include "keys/KeyDerivation.h"
#include "tests/formats/FormatTestSupport.h"

#include <gtest/gtest.h>

namespace {

// The folder holding the checked-in samples; each test below appends a slash and a file name to
// it.
const std::string Samples = QVX_FORMAT_SAMPLES;

// The key comes from the DX kind's derivation of this password, so the sample opens only through
// that kind's rule applied to this exact text.
TEST(SampleFiles, DxDocument) {
    keys::DocumentKey key = keys::DerivePasswordKey(keys::FormatKind::DX, u"quill \u9375 2024");
    // Built with an explicit length of 219 so the final NUL stays in the expected bytes; reading
    // the chain to its end must yield that NUL as well.
    const std::string rtf(
        "{\\rtf1\\ansi\\ansicpg932\\deff0{\\fonttbl{\\f0\\fnil\\fcharset128 "
        "\\'82\\'6c\\'82\\'72 \\'82\\'6f\\'83\\'53\\'83\\'56\\'83\\'62\\'83\\'4e;}}\r\n"
        "\\viewkind4\\uc1\\pard\\lang1041\\f0\\fs20 Quillvex \\'8c\\'a9\\'96\\'7b\\par\r\n"
        "\\b bold\\b0  \\u12354?\\par\r\n}\r\n\0",
        219);
    formats::DxReadChain chain = formats::OpenDxReadChain(Samples + "/sample.atx2", key);
    EXPECT_EQ(formattest::ReadAll(chain.Top()), rtf);
}

TEST(SampleFiles, V1Document) {
    keys::DocumentKey key = keys::DerivePasswordKey(keys::FormatKind::V1, u"\u304B\u304E-v1");
    EXPECT_EQ(formats::ReadV1Text(Samples + "/sample.atxt", key),
              u"V1 \u898B\u672C\r\n\u4E8C\u884C\u76EE \uFF5E \uFF71\uFF72\uFF73 \u9AD9\uFA11");
}

TEST(SampleFiles, ADocument) {
    keys::DocumentKey key =
        keys::DerivePasswordKey(keys::FormatKind::A, u"A\u5F62\u5F0F\u30D1\u30B9");
    EXPECT_EQ(formats::ReadAText(Samples + "/sample.atxa", key),
              u"A\u5F62\u5F0F\u306E\u898B\u672C\r\n\U0001F600 emoji\t\u30BF\u30D6");
}

// The V1 rule applied to the very password that opens the DX sample gives another key. The lambda
// both opens and reads, so code 13 is expected whichever of the two steps refuses the file.
TEST(SampleFiles, AnotherKindsKeyDoesNotOpenThem) {
    keys::DocumentKey v1Key = keys::DerivePasswordKey(keys::FormatKind::V1, u"quill \u9375 2024");
    EXPECT_EQ(orlotest::ThrownCode([&] {
                  formats::DxReadChain chain =
                      formats::OpenDxReadChain(Samples + "/sample.atx2", v1Key);
                  formattest::ReadAll(chain.Top());
              }),
              13);
}

} // namespace
