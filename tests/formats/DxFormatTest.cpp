/*
 * These tests check DX-format files through formats::OpenDxWriteChain, OpenDxReadChain and
 * SaveDxFile. Writes go to the chain's Top() stream and end with Flush(true). The tests check the
 * written bytes against the reference codec: AES-256-CBC with a zero initialisation vector over a
 * zlib stream, zero-filled to a 16-byte boundary. They also check that the reader accepts files
 * the reference codec made on its own. Damaged, cut or foreign files must give stream error code
 * 13. Opening failures and an interrupted save are covered too.
 */
#include "formats/DxFormat.h"

#include "tests/formats/FormatTestSupport.h"
#include "tests/formats/ReferenceCodec.h"
#include "tests/support/TempDir.h"

#include <filesystem>
#include <gtest/gtest.h>

namespace {

using formattest::KeyString;
using formattest::ReadAll;
using orlotest::ThrownCode;

class DxFormat : public ::testing::Test {
protected:
    // Each piece is a separate Write call. The single Flush(true) after the last piece ends the
    // stream, so an empty piece list still produces a file.
    void Write(const std::string& path, const std::vector<std::string>& pieces) {
        formats::DxWriteChain chain = formats::OpenDxWriteChain(path, key);
        for (const auto& piece : pieces) {
            chain.Top().Write(piece.data(), static_cast<uint32_t>(piece.size()));
        }
        chain.Top().Flush(true);
    }

    std::string Read(const std::string& path, const keys::DocumentKey& k) {
        formats::DxReadChain chain = formats::OpenDxReadChain(path, k);
        return ReadAll(chain.Top());
    }

    qvxtest::TempDir dir;
    std::string keyString = KeyString(0x20);
    keys::DocumentKey key = reference::KeyFrom(keyString);
    std::string path = dir / "doc.atx2";
};

TEST_F(DxFormat, WrittenFilesAreAes256CbcOverZlibWithZeroFill) {
    // The sizes sit on both sides of the 16-byte block size and of 2048, and the larger ones span
    // many 4096-byte pieces.
    const size_t sizes[] = {0, 1, 15, 16, 17, 2047, 2048, 70000, 300000};
    for (size_t size : sizes) {
        std::string rtf = formattest::SampleRtf(size);
        // The RTF arrives in pieces, as the editor hands it over.
        std::vector<std::string> pieces;
        // For 70000 bytes this gives 17 full pieces and a last piece of 368 bytes. For size 0 it
        // gives no pieces at all.
        for (size_t i = 0; i < rtf.size(); i += 4096) {
            pieces.push_back(rtf.substr(i, 4096));
        }
        Write(path, pieces);
        std::string file = qvxtest::ReadWholeFile(path);
        // The reference decryption runs without padding and throws unless the length is a multiple
        // of 16, so this assertion guards the lines below.
        ASSERT_EQ(file.size() % 16, 0u) << size;
        std::string plain = reference::DecryptDx(keyString, file);
        ASSERT_GE(plain.size(), 2u);
        EXPECT_EQ(plain.substr(0, 2), "\x78\x9C") << size;
        EXPECT_EQ(reference::ZlibInflate(plain), rtf) << size;
        // The zlib stream ends within the last block; the rest is zero fill.
        size_t zeros = plain.size() - plain.find_last_not_of('\0') - 1;
        EXPECT_LT(zeros, 16u) << size;
        EXPECT_EQ(Read(path, key), rtf) << size;
    }
}

// Writing is deterministic: the same key and the same pieces must give byte-identical files.
TEST_F(DxFormat, TheSamePiecesTwiceGiveIdenticalFiles) {
    std::vector<std::string> pieces = {"{\\rtf1 ", "same", " pieces}"};
    Write(dir / "one.atx2", pieces);
    Write(dir / "two.atx2", pieces);
    EXPECT_EQ(qvxtest::ReadWholeFile(dir / "one.atx2"), qvxtest::ReadWholeFile(dir / "two.atx2"));
    // Other pieces of the same text give other bytes (a flush point per piece), the same text.
    Write(dir / "three.atx2", {"{\\rtf1 same pieces}"});
    // Three pieces and one piece holding the same text must give different bytes yet read back to
    // the same text.
    EXPECT_NE(qvxtest::ReadWholeFile(dir / "one.atx2"), qvxtest::ReadWholeFile(dir / "three.atx2"));
    EXPECT_EQ(Read(dir / "three.atx2", key), "{\\rtf1 same pieces}");
}

// Level 0 gives stored blocks and other levels give other header bytes than the writer's, so the
// reader must accept any valid zlib stream.
TEST_F(DxFormat, ReadsFilesMadeByTheIndependentPath) {
    std::string rtf = formattest::SampleRtf(100000);
    for (int level : {0, 1, 6, 9}) {
        std::string zlib = reference::ZlibCompress(rtf, level);
        // Whatever follows the zlib stream is not looked at.
        qvxtest::WriteWholeFile(path, reference::EncryptDx(keyString, reference::ZeroFill(zlib)));
        EXPECT_EQ(Read(path, key), rtf) << level;
        qvxtest::WriteWholeFile(
            path, reference::EncryptDx(keyString, reference::ZeroFill(zlib + "trailing junk")));
        EXPECT_EQ(Read(path, key), rtf) << level;
    }
}

// Each check writes the candidate bytes to a separate file and expects code 13, whatever the kind
// of damage.
TEST_F(DxFormat, UndecodableFilesAreStreamError13) {
    Write(path, {formattest::SampleRtf(200)});
    const std::string good = qvxtest::ReadWholeFile(path);
    auto readFile = [&](const std::string& bytes, const keys::DocumentKey& k) {
        qvxtest::WriteWholeFile(dir / "bad.atx2", bytes);
        return ThrownCode([&] { Read(dir / "bad.atx2", k); });
    };
    // Seed 0x21 differs from the good key in every one of the 32 bytes.
    EXPECT_EQ(readFile(good, reference::KeyFrom(KeyString(0x21))), 13) << "wrong key";
    EXPECT_EQ(readFile("", key), 13) << "empty";
    EXPECT_EQ(readFile("This is a plain text file, not a document.\n", key), 13) << "text";
    // Cutting at any length shorter than the file, including zero, must be detected.
    for (size_t length = 0; length < good.size(); ++length) {
        EXPECT_EQ(readFile(good.substr(0, length), key), 13) << "cut at " << length;
    }
    // One bit, 0x10, is flipped at bytes 0, 7, 14 and so on. The reader must notice a change in
    // any block.
    for (size_t i = 0; i < good.size(); i += 7) {
        std::string damaged = good;
        damaged[i] ^= 0x10;
        EXPECT_EQ(readFile(damaged, key), 13) << "damaged at " << i;
    }
    // A file made for the V1 cipher with the same key bytes is not a DX file either.
    EXPECT_EQ(readFile(reference::EncryptV1(
                           keyString, reference::ZeroFill(reference::ZlibCompress("{\\rtf1}"))),
                       key),
              13);
}

// Opening an empty file must succeed, and the error appears only when the first byte is read.
TEST_F(DxFormat, AnEmptyFileFailsOnTheFirstRead) {
    qvxtest::WriteWholeFile(path, "");
    formats::DxReadChain chain = formats::OpenDxReadChain(path, key);
    char byte;
    EXPECT_EQ(ThrownCode([&] { chain.Top().Read(&byte, 1); }), 13);
}

// A missing file throws a StreamError whose message is a fixed text, two newlines and then the
// full path. A directory gives code 0 for both reading and writing, and a missing parent folder
// gives code 1 when writing.
TEST_F(DxFormat, OpeningFailuresCarryThePath) {
    std::filesystem::create_directory(dir / "folder");
    try {
        formats::OpenDxReadChain(dir / "missing.atx2", key);
        FAIL();
    } catch (const orlo::StreamError& e) {
        EXPECT_EQ(e.message, "ファイルが見つかりません。\n\n" + (dir / "missing.atx2"));
    }
    EXPECT_EQ(ThrownCode([&] { formats::OpenDxReadChain(dir / "folder", key); }), 0);
    EXPECT_EQ(ThrownCode([&] { formats::OpenDxWriteChain(dir / "folder", key); }), 0);
    EXPECT_EQ(ThrownCode([&] { formats::OpenDxWriteChain(dir / "no/such.atx2", key); }), 1);
}

// The original chain is destroyed before any read, so the moved chain must not depend on state
// left in the original.
TEST_F(DxFormat, AChainMovedAwayKeepsItsCipher) {
    Write(path, {"moved chain"});
    std::optional<formats::DxReadChain> holder;
    holder.emplace(formats::OpenDxReadChain(path, key));
    formats::DxReadChain moved = std::move(*holder);
    holder.reset();
    EXPECT_EQ(ReadAll(moved.Top()), "moved chain");
}

// The second save writes some bytes and then throws. Afterwards the old file must be unchanged and
// the directory must hold exactly one entry, so no partial or temporary file is left behind.
TEST_F(DxFormat, SavingReplacesTheFileOnlyWhenTheWriteCompletes) {
    formats::SaveDxFile(path, key, [](orlo::DataWriteStream& out) { out.Write("first", 5); });
    EXPECT_EQ(Read(path, key), "first");
    const std::string before = qvxtest::ReadWholeFile(path);

    EXPECT_EQ(ThrownCode([&] {
                  formats::SaveDxFile(path, key, [](orlo::DataWriteStream& out) {
                      out.Write("second", 6);
                      throw orlo::StreamError(orlo::StreamError::WriteFailed);
                  });
              }),
              orlo::StreamError::WriteFailed);
    EXPECT_EQ(qvxtest::ReadWholeFile(path), before);
    EXPECT_EQ(std::distance(std::filesystem::directory_iterator(dir.Path()),
                            std::filesystem::directory_iterator()),
              1);

    formats::SaveDxFile(path, key, [](orlo::DataWriteStream& out) { out.Write("third", 5); });
    EXPECT_EQ(Read(path, key), "third");
}

} // namespace
