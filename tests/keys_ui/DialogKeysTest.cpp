// The keys the dialog hands out, checked against SHA-256 from OpenSSL over the bytes each source
// and kind feeds the digest.
#include "tests/keys_ui/KeyDialogFixture.h"

#include "platform/MachineSerial.h"
#include "tests/formats/ReferenceCodec.h"

using keys::FormatKind;
using reference::KeyBytes;
using reference::Sha256;
using reference::Utf16Le;

namespace qvxtest {
namespace {

const std::string TagDx("\x51\x44", 2);
const std::string TagA("\x51\x41", 2);
const std::string TagFile("\x51\x46", 2);
const std::string TagUsb("\x51\x55", 2);
const std::string Mark(1, '\0');

class DialogKeysTest : public KeyDialogFixture {
protected:
    std::string PasswordKey(FormatKind kind, bool confirmationRequired, const QString& typed) {
        auto dialog = Open(kind, confirmationRequired);
        // Copies of their own: closing the dialog wipes the fields' text in place, and with it
        // every string still sharing it.
        Field(*dialog, "1034")->setText(QString(typed.constData(), typed.size()));
        if (confirmationRequired)
            Field(*dialog, "1035")->setText(QString(typed.constData(), typed.size()));
        PressOk(*dialog);
        EXPECT_TRUE(prompts.messages.empty());
        return KeyBytes(AcceptedKey(*dialog));
    }
};

struct PasswordCase {
    const char* name;
    FormatKind kind;
    std::u16string typed;
    std::string digested; // what SHA-256 runs over
};

void PrintTo(const PasswordCase& c, std::ostream* os) {
    *os << c.name;
}

class PasswordKeys : public DialogKeysTest, public ::testing::WithParamInterface<PasswordCase> {};

TEST_P(PasswordKeys, AreTheDigestOfTheTypedText) {
    const PasswordCase& c = GetParam();
    const QString typed = QString::fromStdU16String(c.typed);
    EXPECT_EQ(PasswordKey(c.kind, false, typed), Sha256(c.digested));
    EXPECT_EQ(PasswordKey(c.kind, true, typed), Sha256(c.digested));
}

const std::u16string Japanese = u"\u6697\u53F7 key ";

INSTANTIATE_TEST_SUITE_P(
    KeyDialog, PasswordKeys,
    ::testing::Values(PasswordCase{"DX", FormatKind::DX, Japanese, TagDx + Utf16Le(Japanese)},
                      // Code page 932 bytes of the same text, spelled out; no tag.
                      PasswordCase{"V1", FormatKind::V1, Japanese, "\x88\xC3\x8D\x86 key "},
                      PasswordCase{"A", FormatKind::A, Japanese, TagA + Utf16Le(Japanese)}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(DialogKeysTest, EmptyPasswordStandsForThisMachine) {
    const std::string serial = Utf16Le(platform::GetMachineSerial().value_or(u""));
    EXPECT_EQ(PasswordKey(FormatKind::DX, false, QString()), Sha256(TagDx + serial + Mark));
    // The V1 rule digests the serial's code page 932 bytes; machine identifiers are ASCII.
    std::string serialBytes;
    for (size_t i = 0; i < serial.size(); i += 2)
        serialBytes += serial[i];
    EXPECT_EQ(PasswordKey(FormatKind::V1, true, QString()), Sha256(serialBytes + Mark));
}

TEST_F(DialogKeysTest, KeyFileKeyIsTheDigestOfItsFirstMebibyte) {
    std::string content(1048576 + 5000, '\0');
    for (size_t i = 0; i < content.size(); ++i)
        content[i] = static_cast<char>((i * 7 + i / 65536) & 0xFF);
    const std::string path = dir / "鍵 file.bin";
    WriteWholeFile(path, content);

    auto dialog = Open(FormatKind::DX, false);
    SelectTab(*dialog, 1);
    // Typed with spaces around it, which do not count.
    Field(*dialog, "1051")
        ->setText(QStringLiteral("  ") + QString::fromStdString(path) + QStringLiteral(" "));
    PressOk(*dialog);
    EXPECT_TRUE(prompts.messages.empty());
    EXPECT_EQ(KeyBytes(AcceptedKey(*dialog)), Sha256(TagFile + content.substr(0, 1048576)));
}

TEST_F(DialogKeysTest, UsbKeyIsTheDigestOfTheSelectedDevicesIdentifier) {
    SetDevices("USB\\VID_0781&PID_5567\\A1\tCruzer\t-\t-\n"
               "USB\\VID_1111&PID_2222\\B2\t-\t-\tUSB Mass Storage\n");
    auto dialog = Open(FormatKind::DX, false);
    SelectTab(*dialog, 2);
    DeviceList(*dialog)->setCurrentItem(DeviceList(*dialog)->topLevelItem(1));
    PressOk(*dialog);
    EXPECT_EQ(KeyBytes(AcceptedKey(*dialog)),
              Sha256(TagUsb + Utf16Le(u"USB\\VID_1111&PID_2222\\B2")));
}

} // namespace
} // namespace qvxtest
