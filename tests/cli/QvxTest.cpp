/*
 * Drives the built qvx program end to end through RunQvx, BackgroundQvx and TerminalSession, with
 * every test working in a fresh temporary folder owned by the Qvx fixture. Results are checked by
 * exit status (0 for success, 1 for usage, 2 for file and key problems, 3 for data that will not
 * decode), by exact standard-error text, and by reference decoders that rebuild keys from the
 * password without going through the program. Tests that must leave files untouched take a sorted
 * folder listing first and compare it after each run, so any stray output or leftover temporary
 * file fails them.
 */
#include "keys/KeyDerivation.h"
#include "orlo/FileReadStream.h"
#include "tests/cli/QvxProcess.h"
#include "tests/formats/ReferenceCodec.h"
#include "tests/support/TempDir.h"

#include <csignal>
#include <filesystem>
#include <gtest/gtest.h>
#include <unistd.h>

namespace {

namespace fs = std::filesystem;
using qvxcli::RunQvx;
using qvxtest::ReadWholeFile;
using qvxtest::WriteWholeFile;

// Folder of checked-in sample documents, taken from a build-time definition; sample file names are
// appended to it after a slash.
const std::string Samples = QVX_FORMAT_SAMPLES;
// Two-byte tag built with an explicit length; it goes in front of the UTF-16LE password before
// hashing to form the DX reference key.
const std::string TagDx("\x51\x44", 2);

class Qvx : public ::testing::Test {
protected:
    // Passes the fixture's folder to RunQvx; input defaults to empty, so standard input is empty
    // unless a test supplies text.
    qvxcli::Outcome Run(const std::vector<std::string>& args, const std::string& input = "") {
        return RunQvx(args, dir.Path(), input);
    }
    std::string P(const std::string& name) const { return dir / name; }

    // Sorted so that a before-and-after comparison does not depend on the order in which the
    // directory is iterated.
    std::vector<std::string> Entries() const {
        std::vector<std::string> names;
        for (const auto& e : fs::directory_iterator(dir.Path())) {
            names.push_back(e.path().filename().string());
        }
        std::sort(names.begin(), names.end());
        return names;
    }

    qvxtest::TempDir dir;
};

// RTF with CRLF line ends and escaped code-page bytes, used as the plaintext in the DX round
// trips.
const std::string Rtf = "{\\rtf1\\ansi\\ansicpg932 \\'82\\'a0 text\\par\r\n}\r\n";

// One way of supplying the key: options placed between the command and the file paths, plus the
// text fed on standard input, which is empty unless the password comes through a pipe.
struct KeyCase {
    const char* name;
    std::vector<std::string> keyArgs; // with placeholders resolved in the test
    std::string stdinText;
};

// Each case encrypts, decrypts and checks with the same key source, so it passes as long as that
// source yields the same key each time. The key-file path carries a space on each side and must
// still be found, and the USB id uses the joined "--usb-id=" spelling.
TEST_F(Qvx, DxRoundTripsWithEveryKeySource) {
    WriteWholeFile(P("pw"), "pass word\r\n");
    WriteWholeFile(P("empty-pw"), "");
    WriteWholeFile(P("key.bin"), std::string(3000, '\x5a'));
    WriteWholeFile(P("in.rtf"), Rtf);
    const KeyCase cases[] = {
        {"PasswordFile", {"--password-file", P("pw")}, ""},
        {"PasswordFromPipe", {}, "pass word\n"},
        {"ThisMachine", {"--password-file", P("empty-pw")}, ""},
        {"KeyFile", {"--key-file", std::string(" ").append(P("key.bin")).append(" ")}, ""},
        {"UsbId", {"--usb-id=USB\\VID_0781&PID_5567\\123456"}, ""},
    };
    for (const auto& c : cases) {
        // Builds command words, then the case's key options, then the paths; head is taken by
        // value, so each call starts from its own copy.
        auto with = [&](std::vector<std::string> head, std::vector<std::string> tail) {
            head.insert(head.end(), c.keyArgs.begin(), c.keyArgs.end());
            head.insert(head.end(), tail.begin(), tail.end());
            return head;
        };
        auto enc =
            Run(with({"encrypt", "--format", "dx"}, {P("in.rtf"), P("out.atx2")}), c.stdinText);
        ASSERT_EQ(enc.status, 0) << c.name << enc.err;
        EXPECT_EQ(enc.out, "") << c.name;
        // The joined "--format=dx" spelling is used here and the separated one for encrypt, so
        // both are accepted.
        auto dec =
            Run(with({"decrypt", "--format=dx"}, {P("out.atx2"), P("back.rtf")}), c.stdinText);
        ASSERT_EQ(dec.status, 0) << c.name << dec.err;
        EXPECT_EQ(ReadWholeFile(P("back.rtf")), Rtf) << c.name;
        // check takes only the encrypted file and must succeed with the same key source.
        EXPECT_EQ(Run(with({"check", "--format", "dx"}, {P("out.atx2")}), c.stdinText).status, 0)
            << c.name;
    }
}

TEST_F(Qvx, EncryptedFilesOpenByTheIndependentPath) {
    WriteWholeFile(P("pw"), "pass word\n");
    WriteWholeFile(P("in.rtf"), Rtf);
    ASSERT_EQ(
        Run({"encrypt", "--format", "dx", "--password-file", P("pw"), P("in.rtf"), P("out.atx2")})
            .status,
        0);
    // SHA-256 over the tag followed by the UTF-16LE password. The file held "pass word\n", so a
    // matching key shows the trailing newline is not part of the password.
    std::string key = reference::Sha256(TagDx + reference::Utf16Le(u"pass word"));
    // The decrypted payload is zlib data whose inflated form must equal the original RTF byte for
    // byte.
    EXPECT_EQ(reference::ZlibInflate(reference::DecryptDx(key, ReadWholeFile(P("out.atx2")))), Rtf);

    // V1: UTF-8 in, code page 932 plus one NUL stored, under the untagged password digest.
    WriteWholeFile(P("in.txt"), "\xE6\x97\xA5\xE6\x9C\xAC \xE3\x80\x9C \xED\x95\x9C\r\n");
    ASSERT_EQ(
        Run({"encrypt", "--format", "v1", "--password-file", P("pw"), P("in.txt"), P("out.atxt")})
            .status,
        0);
    // The V1 key hashes the password bytes as they are, with no UTF-16 conversion.
    std::string v1Key = reference::Sha256("pass word");
    // Built with an explicit length of 12 so the final NUL belongs to the expected string; a plain
    // literal would stop at it.
    EXPECT_EQ(reference::ZlibInflate(reference::DecryptV1(v1Key, ReadWholeFile(P("out.atxt")))),
              std::string("\x93\xFA\x96\x7B \x81\x60 ?\r\n\0", 12));
    ASSERT_EQ(
        Run({"decrypt", "--format", "v1", "--password-file", P("pw"), P("out.atxt"), P("back.txt")})
            .status,
        0);
    // The wave dash comes back as the fullwidth tilde, Hangul as "?".
    EXPECT_EQ(ReadWholeFile(P("back.txt")), "\xE6\x97\xA5\xE6\x9C\xAC \xEF\xBD\x9E ?\r\n");
}

TEST_F(Qvx, AnEmptyPasswordIsThisMachinesKey) {
    WriteWholeFile(P("in.rtf"), Rtf);
    // A single newline on standard input is read as an empty password.
    ASSERT_EQ(Run({"encrypt", "--format", "dx", P("in.rtf"), P("out.atx2")}, "\n").status, 0);
    // The expected key comes from the program's own DerivePasswordKey for DX with an empty
    // password, not from a reference hash.
    std::string key = reference::KeyBytes(keys::DerivePasswordKey(keys::FormatKind::DX, u""));
    EXPECT_EQ(reference::ZlibInflate(reference::DecryptDx(key, ReadWholeFile(P("out.atx2")))), Rtf);
    // Checking a DX file as V1 fails to decode, which gives status 3.
    EXPECT_EQ(Run({"check", "--format", "v1", P("out.atx2")}, "\n").status, 3);
}

TEST_F(Qvx, DecryptsTheCheckedInSamples) {
    struct Sample {
        const char* format;
        const char* file;
        std::string password;
        std::string content;
    };
    const Sample samples[] = {
        {"v1", "sample.atxt", "\xE3\x81\x8B\xE3\x81\x8E-v1",
         "V1 \xE8\xA6\x8B\xE6\x9C\xAC\r\n\xE4\xBA\x8C\xE8\xA1\x8C\xE7\x9B\xAE \xEF\xBD\x9E "
         "\xEF\xBD\xB1\xEF\xBD\xB2\xEF\xBD\xB3 \xE9\xAB\x99\xEF\xA8\x91"},
        {"a", "sample.atxa", "A\xE5\xBD\xA2\xE5\xBC\x8F\xE3\x83\x91\xE3\x82\xB9",
         "A\xE5\xBD\xA2\xE5\xBC\x8F\xE3\x81\xAE\xE8\xA6\x8B\xE6\x9C\xAC\r\n\xF0\x9F\x98\x80 "
         "emoji\t\xE3\x82\xBF\xE3\x83\x96"},
    };
    for (const auto& s : samples) {
        // Each sample's password file gets a trailing newline, which the program drops.
        WriteWholeFile(P("pw"), s.password + "\n");
        auto r = Run({"decrypt", "--format", s.format, "--password-file", P("pw"),
                      Samples + "/" + s.file, P("out.txt")});
        ASSERT_EQ(r.status, 0) << s.file << r.err;
        EXPECT_EQ(ReadWholeFile(P("out.txt")), s.content) << s.file;
    }
    // Unlike the files in the loop, this password file has no trailing newline.
    WriteWholeFile(P("pw"), "quill \xE9\x8D\xB5 2024");
    ASSERT_EQ(Run({"decrypt", "--format", "dx", "--password-file", P("pw"),
                   Samples + "/sample.atx2", P("out.rtf")})
                  .status,
              0);
    std::string rtf = ReadWholeFile(P("out.rtf"));
    // The decrypted RTF must be 219 bytes long; only its first 41 characters, the header up to the
    // first font entry, are compared literally.
    EXPECT_EQ(rtf.size(), 219u);
    EXPECT_EQ(rtf.substr(0, 41), "{\\rtf1\\ansi\\ansicpg932\\deff0{\\fonttbl{\\f0");
}

// Each malformed command line must exit 1, point to "qvx --help" on standard error and create
// nothing, so only "in" and "pw" remain. The cases cover a missing or unknown command, a missing,
// unknown or repeated format, formats and key options a command does not take, two key sources, an
// unknown password option and wrong numbers of paths.
TEST_F(Qvx, UsageErrorsExitWithOneAndWriteNothing) {
    WriteWholeFile(P("pw"), "x");
    WriteWholeFile(P("in"), "x");
    const std::string pw = P("pw"), in = P("in"), out = P("out");
    const std::vector<std::vector<std::string>> cases = {
        {},
        {"scramble", in, out},
        {"encrypt", "--password-file", pw, in, out},
        {"encrypt", "--format", "rtf", "--password-file", pw, in, out},
        {"encrypt", "--format", "a", "--password-file", pw, in, out},
        {"encrypt", "--format", "v1", "--key-file", pw, in, out},
        {"decrypt", "--format", "a", "--usb-id", "USB\\X", in, out},
        {"encrypt", "--format", "dx", "--password-file", pw, "--key-file", pw, in, out},
        {"encrypt", "--format", "dx", "--password", "secret", in, out},
        {"encrypt", "--format", "dx", "--password-file", pw, in},
        {"check", "--format", "dx", "--password-file", pw, in, out},
        {"decrypt", "--format", "dx", "--password-file"},
        {"encrypt", "--format", "dx", "--format", "v1", "--password-file", pw, in, out},
        {"rtf-dump", "--format", "dx", in},
        {"rtf-roundtrip", in},
    };
    for (const auto& args : cases) {
        // Every case gets a typed line on standard input, so none can fail merely because no
        // password was available.
        auto r = Run(args, "typed\n");
        std::string joined;
        // The joined arguments serve only to label a failing case.
        for (const auto& a : args) {
            joined += a + " ";
        }
        EXPECT_EQ(r.status, 1) << joined;
        EXPECT_NE(r.err.find("qvx --help"), std::string::npos) << joined;
        EXPECT_EQ(Entries(), (std::vector<std::string>{"in", "pw"})) << joined;
    }
}

TEST_F(Qvx, HelpShowsEveryCommand) {
    // Help goes to standard output with status 0 and must name every command and each key option.
    auto r = Run({"--help"});
    EXPECT_EQ(r.status, 0);
    for (const char* command : {"qvx encrypt", "qvx decrypt", "qvx check", "qvx rtf-dump",
                                "qvx rtf-roundtrip", "--password-file", "--key-file", "--usb-id"}) {
        EXPECT_NE(r.out.find(command), std::string::npos) << command;
    }
    // Help after a command name also succeeds.
    EXPECT_EQ(Run({"decrypt", "--help"}).status, 0);
}

// Each file or key problem must exit 2 with its exact message, leave the existing "out" as it was
// and create no file. Messages about a named file end with a blank line and that path; key
// problems print the message alone.
TEST_F(Qvx, FileAndKeyErrorsExitWithTwoAndLeaveTheOutputAlone) {
    WriteWholeFile(P("pw"), "pw");
    WriteWholeFile(P("empty"), "");
    WriteWholeFile(P("in.rtf"), Rtf);
    WriteWholeFile(P("bad-utf8.txt"), "caf\xE9\n");
    WriteWholeFile(P("out"), "existing output");
    fs::create_directory(P("folder"));
    // doc.atx2 is made before the listing snapshot, so it belongs to the expected folder contents.
    ASSERT_EQ(
        Run({"encrypt", "--format", "dx", "--password-file", P("pw"), P("in.rtf"), P("doc.atx2")})
            .status,
        0);
    const std::string pw = P("pw"), out = P("out");
    struct Case {
        std::vector<std::string> args;
        std::string message;
    };
    // An empty password file is refused for format a, while an empty DX password elsewhere in
    // these tests stands for this machine's key.
    const Case cases[] = {
        {{"decrypt", "--format", "dx", "--password-file", pw, P("missing"), out},
         "ファイルが見つかりません。\n\n" + P("missing") + "\n"},
        {{"decrypt", "--format", "dx", "--password-file", pw, P("folder"), out},
         "ファイルのオープンに失敗しました。\n\n" + P("folder") + "\n"},
        {{"decrypt", "--format", "dx", "--password-file", P("nopw"), P("doc.atx2"), out},
         "ファイルが見つかりません。\n\n" + P("nopw") + "\n"},
        {{"encrypt", "--format", "dx", "--key-file", P("missing"), P("in.rtf"), out},
         "指定ファイルが存在しません。\n"},
        {{"encrypt", "--format", "dx", "--key-file", P("folder"), P("in.rtf"), out},
         "ディレクトリが指定されています。\n"},
        {{"encrypt", "--format", "dx", "--key-file", "  ", P("in.rtf"), out},
         "ファイルが指定されていません。\n"},
        {{"encrypt", "--format", "dx", "--usb-id", "", P("in.rtf"), out},
         "USB機器が選択されていません。\n"},
        {{"decrypt", "--format", "a", "--password-file", P("empty"), P("doc.atx2"), out},
         "パスワードが入力されていません。\n"},
        {{"encrypt", "--format", "v1", "--password-file", pw, P("bad-utf8.txt"), out},
         "入力ファイルが UTF-8 のテキストではありません。\n\n" + P("bad-utf8.txt") + "\n"},
        {{"encrypt", "--format", "dx", "--password-file", P("bad-utf8.txt"), P("in.rtf"), out},
         "パスワードが UTF-8 の文字列ではありません。\n"},
        {{"encrypt", "--format", "dx", "--password-file", pw, P("in.rtf"), P("folder")},
         "ファイルのオープンに失敗しました。\n\n" + P("folder") + "\n"},
        {{"encrypt", "--format", "dx", "--password-file", pw, P("in.rtf"), P("no/such")},
         "ファイルが見つかりません。\n\n" + P("no/such") + "\n"},
        // A file another stream of the program holds open cannot be read.
        {{"encrypt", "--format", "dx", "--password-file", pw, P("held.rtf"), P("new.atx2")},
         "ファイルのオープンに失敗しました。\n\n" + P("held.rtf") + "\n"},
        // Encrypting a file onto itself would replace what is being read.
        {{"encrypt", "--format", "dx", "--password-file", pw, out, out},
         "ファイルのオープンに失敗しました。\n\n" + out + "\n"},
    };
    // held.rtf is created only after the case list is built but before the snapshot, and holder
    // keeps it open in this process for the whole loop.
    WriteWholeFile(P("held.rtf"), Rtf);
    orlo::FileReadStream holder(P("held.rtf"));
    const auto before = Entries();
    for (const auto& c : cases) {
        auto r = Run(c.args);
        EXPECT_EQ(r.status, 2) << c.message;
        EXPECT_EQ(r.err, c.message);
        // "out" is checked even in cases that never name it, so no case may touch it.
        EXPECT_EQ(ReadWholeFile(out), "existing output") << c.message;
        EXPECT_EQ(Entries(), before) << c.message;
    }
}

// Every undecodable document exits 3 with one shared message: a wrong password, a DX file read as
// V1 or as format a, an empty file, plain text and a file missing its last 16 bytes; check reports
// the same for the wrong password and the cut file.
TEST_F(Qvx, UndecodableInputExitsWithThree) {
    WriteWholeFile(P("pw"), "pw");
    WriteWholeFile(P("other"), "other");
    // 5000 bytes of one letter make a valid document that can later be cut or opened with the
    // wrong key.
    WriteWholeFile(P("in.rtf"), std::string(5000, 'r'));
    ASSERT_EQ(
        Run({"encrypt", "--format", "dx", "--password-file", P("pw"), P("in.rtf"), P("doc.atx2")})
            .status,
        0);
    const std::string doc = ReadWholeFile(P("doc.atx2"));
    WriteWholeFile(P("empty.atx2"), "");
    WriteWholeFile(P("text.atx2"), "just some text, not a document\n");
    // Dropping the final 16 bytes leaves a truncated document.
    WriteWholeFile(P("cut.atx2"), doc.substr(0, doc.size() - 16));
    WriteWholeFile(P("out"), "existing output");
    const std::vector<std::vector<std::string>> cases = {
        {"decrypt", "--format", "dx", "--password-file", P("other"), P("doc.atx2"), P("out")},
        {"decrypt", "--format", "v1", "--password-file", P("pw"), P("doc.atx2"), P("out")},
        {"decrypt", "--format", "a", "--password-file", P("pw"), P("doc.atx2"), P("out")},
        {"decrypt", "--format", "dx", "--password-file", P("pw"), P("empty.atx2"), P("out")},
        {"decrypt", "--format", "dx", "--password-file", P("pw"), P("text.atx2"), P("out")},
        {"decrypt", "--format", "dx", "--password-file", P("pw"), P("cut.atx2"), P("out")},
        {"check", "--format", "dx", "--password-file", P("other"), P("doc.atx2")},
        {"check", "--format", "dx", "--password-file", P("pw"), P("cut.atx2")},
    };
    const auto before = Entries();
    for (const auto& args : cases) {
        auto r = Run(args);
        // In every case args[2] is the format and args.at(5) the input file, for example "dx" and
        // the path of cut.atx2, which labels a failure.
        EXPECT_EQ(r.status, 3) << args[2] << " " << args.at(5);
        EXPECT_EQ(r.err, "データの展開に失敗しました。\n");
        EXPECT_EQ(ReadWholeFile(P("out")), "existing output");
        EXPECT_EQ(Entries(), before);
    }
}

TEST_F(Qvx, AnInterruptedSaveLeavesTheOldOutputAndNoTemporaryFile) {
    // Enough data that the save is still running when its temporary file shows up.
    std::string input(48u << 20, '\0');
    // A 32-bit linear congruential step seeded with 1 fills the input, each byte being the top 8
    // bits of the state, so every run writes the same data.
    uint32_t state = 1;
    for (char& c : input) {
        state = state * 1664525 + 1013904223;
        c = static_cast<char>(state >> 24);
    }
    WriteWholeFile(P("pw"), "pw");
    WriteWholeFile(P("big.rtf"), input);
    WriteWholeFile(P("out.atx2"), "existing output");
    // The snapshot is taken after out.atx2 exists, so any extra name during the run is the
    // temporary file.
    const auto before = Entries();

    qvxcli::BackgroundQvx qvx(
        {"encrypt", "--format", "dx", "--password-file", P("pw"), P("big.rtf"), P("out.atx2")});
    bool sawTemporary = false;
    // Polls up to 20000 times with 500 µs sleeps, about 10 s of waiting in all, and stops as soon
    // as the listing grows or qvx exits.
    for (int i = 0; i < 20000 && qvx.Running() && !sawTemporary; ++i) {
        sawTemporary = Entries().size() > before.size();
        if (!sawTemporary) {
            usleep(500);
        }
    }
    ASSERT_TRUE(sawTemporary) << "the save ended before it could be interrupted";
    qvx.Signal(SIGINT);
    // Death by SIGINT is reported as 128 + SIGINT, which is 130 on POSIX systems.
    EXPECT_EQ(qvx.Wait(), 128 + SIGINT);
    EXPECT_EQ(ReadWholeFile(P("out.atx2")), "existing output");
    // An unchanged listing means the temporary file was removed and nothing else was written.
    EXPECT_EQ(Entries(), before);
}

TEST_F(Qvx, RtfDumpAndRoundTripUseTheProgramsReaderAndWriter) {
    WriteWholeFile(P("in.rtf"), "{\\rtf1\\ansi{\\fonttbl{\\f0 Arial;}}\\f0\\fs24 Hello "
                                "{\\b bold}\\par\r\n}");
    auto dump = Run({"rtf-dump", P("in.rtf")});
    ASSERT_EQ(dump.status, 0) << dump.err;
    EXPECT_EQ(dump.err, "");
    // rfind starting at 0 can only match at the beginning, so this checks that the dump opens with
    // the paragraphs array.
    EXPECT_EQ(dump.out.rfind("{\"paragraphs\": [", 0), 0u) << dump.out;
    EXPECT_NE(dump.out.find("\"text\": \"Hello \""), std::string::npos) << dump.out;
    EXPECT_NE(dump.out.find("\"text\": \"bold\""), std::string::npos) << dump.out;

    // The rewritten file must dump to exactly the same text, so nothing the dump shows is lost by
    // writing.
    ASSERT_EQ(Run({"rtf-roundtrip", P("in.rtf"), P("again.rtf")}).status, 0);
    auto again = Run({"rtf-dump", P("again.rtf")});
    EXPECT_EQ(again.out, dump.out);

    WriteWholeFile(P("plain.txt"), "no rtf here");
    auto r = Run({"rtf-dump", P("plain.txt")});
    EXPECT_EQ(r.status, 2);
    EXPECT_EQ(r.err, "RTF 形式のデータではありません。\n");
    // A missing input file also exits 2.
    EXPECT_EQ(Run({"rtf-dump", P("missing.rtf")}).status, 2);
}

TEST_F(Qvx, TerminalPromptHidesThePasswordAndConfirmsItForEncrypt) {
    WriteWholeFile(P("in.rtf"), Rtf);
    {
        // Each session sits in its own block, so it is destroyed before the next one starts.
        qvxcli::TerminalSession term({"encrypt", "--format", "dx", P("in.rtf"), P("out.atx2")});
        ASSERT_TRUE(term.WaitFor("パスワード: ")) << term.Screen();
        term.Type("hunter2\n");
        ASSERT_TRUE(term.WaitFor("確認用: ")) << term.Screen();
        term.Type("hunter2\n");
        EXPECT_EQ(term.Finish(), 0) << term.Screen();
        // The typed password must never appear in what the terminal displayed.
        EXPECT_EQ(term.Screen().find("hunter2"), std::string::npos) << term.Screen();
    }
    {
        qvxcli::TerminalSession term({"decrypt", "--format", "dx", P("out.atx2"), P("back.rtf")});
        ASSERT_TRUE(term.WaitFor("パスワード: ")) << term.Screen();
        term.Type("hunter2\n");
        EXPECT_EQ(term.Finish(), 0) << term.Screen();
        // Decrypt asks only once, with no confirmation prompt.
        EXPECT_EQ(term.Screen().find("確認用"), std::string::npos);
    }
    // back.rtf is read only after the decrypt session's block has ended.
    EXPECT_EQ(ReadWholeFile(P("back.rtf")), Rtf);
    {
        qvxcli::TerminalSession term({"encrypt", "--format", "dx", P("in.rtf"), P("new.atx2")});
        ASSERT_TRUE(term.WaitFor("パスワード: "));
        term.Type("one\n");
        ASSERT_TRUE(term.WaitFor("確認用: "));
        term.Type("two\n");
        // Different entries exit 2 with the mismatch message and write no file.
        EXPECT_EQ(term.Finish(), 2);
        EXPECT_NE(term.Screen().find("パスワードが確認用と一致しません。"), std::string::npos);
    }
    EXPECT_FALSE(fs::exists(P("new.atx2")));
}

TEST_F(Qvx, CtrlCAtThePromptRestoresTheTerminalEcho) {
    // check names a file that does not exist, yet the prompt must still appear. The shell tail
    // puts each of stty's settings on its own line and keeps only the exact words "echo" or
    // "-echo", so the screen shows the echo state left after qvx ends.
    qvxcli::TerminalSession term({"check", "--format", "dx", P("whatever.atx2")},
                                 "stty -a | tr ' ' '\\n' | grep -x -e echo -e -echo");
    ASSERT_TRUE(term.WaitFor("パスワード: ")) << term.Screen();
    // \x03 is the Ctrl+C character; the terminal turns it into an interrupt for qvx while the
    // prompt is reading.
    term.Type("half typed\x03");
    // 130 is 128 + SIGINT, the status expected after the interrupt.
    EXPECT_TRUE(term.WaitFor("qvx=130")) << term.Screen();
    term.Finish();
    const std::string& screen = term.Screen();
    size_t after = screen.find("qvx=130");
    ASSERT_NE(after, std::string::npos);
    // Only output after the status is searched, so the setting found is the one qvx left behind: a
    // line "echo" must be present and "-echo" absent.
    std::string tail = screen.substr(after);
    EXPECT_NE(tail.find("\necho"), std::string::npos) << tail;
    EXPECT_EQ(tail.find("-echo"), std::string::npos) << tail;
    // The half-typed password was never echoed.
    EXPECT_EQ(screen.find("half typed"), std::string::npos);
}

} // namespace
