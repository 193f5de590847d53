/*
 * Carries out encrypt, decrypt and check with a key already made. Outputs go through
 * platform::SaveSafely, with an InterruptCleanup made before each save and told the temporary path
 * first thing in the save callback, so an interrupt removes the partial file. The dx format
 * streams through its read or write chain in 1 MiB pieces; v1 and a hold the whole text in memory
 * as UTF-16.
 */
#include "cli/DocumentCommands.h"

#include "cli/InterruptCleanup.h"
#include "formats/AFormat.h"
#include "formats/DxFormat.h"
#include "formats/V1Format.h"
#include "orlo/Error.h"
#include "orlo/FileReadStream.h"
#include "orlo/FileWriteStream.h"
#include "platform/SafeSave.h"
#include "platform/Utf8.h"

#include <vector>

namespace cli {

namespace {

// Large pieces: every piece handed to the compressor ends with a flush point.
constexpr uint32_t PieceSize = 1 << 20;

// Reserves the reported size, then appends pieces until Read returns zero; an empty file gives an
// empty string.
std::string ReadWholeFile(const std::string& path) {
    orlo::FileReadStream file(path);
    std::string bytes;
    bytes.reserve(file.Size());
    std::vector<char> piece(PieceSize);
    while (uint32_t n = file.Read(piece.data(), PieceSize)) {
        bytes.append(piece.data(), n);
    }
    return bytes;
}

void WriteOutput(const std::string& path, const std::string& bytes) {
    InterruptCleanup cleanup;
    platform::SaveSafely(path, [&](const std::string& tempPath) {
        cleanup.Watch(tempPath);
        orlo::FileWriteStream out(tempPath);
        // A 2.5 MiB string goes out as pieces of 1 MiB, 1 MiB and 0.5 MiB; each n is at most
        // PieceSize, so the cast to uint32_t cannot truncate.
        for (size_t at = 0; at < bytes.size(); at += PieceSize) {
            size_t n = std::min<size_t>(PieceSize, bytes.size() - at);
            out.Write(bytes.data() + at, static_cast<uint32_t>(n));
        }
        out.Flush(true);
    });
}

// Copies a reading chain's top to a sink in large pieces.
template <typename Sink> void Drain(orlo::DataReadStream& source, Sink&& sink) {
    std::vector<char> piece(PieceSize);
    while (uint32_t n = source.Read(piece.data(), PieceSize)) {
        sink(piece.data(), n);
    }
}

void Encrypt(const Invocation& inv, const keys::DocumentKey& key) {
    const std::string& input = inv.files[0];
    const std::string& output = inv.files[1];
    if (inv.format == keys::FormatKind::DX) {
        // Made before SaveSafely so the signals stay held back until Watch names the temporary
        // file.
        InterruptCleanup cleanup;
        platform::SaveSafely(output, [&](const std::string& tempPath) {
            cleanup.Watch(tempPath);
            formats::WriteDxFile(tempPath, key, [&](orlo::DataWriteStream& top) {
                orlo::FileReadStream in(input);
                std::vector<char> piece(PieceSize);
                while (uint32_t n = in.Read(piece.data(), PieceSize)) {
                    top.Write(piece.data(), n);
                }
            });
        });
        return;
    }
    // Only v1 reaches here, since ParseCommandLine refuses the a format for encrypt; the
    // conversion runs before the save starts, so bad UTF-8 throws with no output begun.
    auto text = platform::Utf8ToUtf16(ReadWholeFile(input));
    if (!text) {
        throw orlo::Error("入力ファイルが UTF-8 のテキストではありません。\n\n" + input);
    }
    InterruptCleanup cleanup;
    platform::SaveSafely(output, [&](const std::string& tempPath) {
        cleanup.Watch(tempPath);
        formats::WriteV1File(tempPath, key, *text);
    });
}

void Decrypt(const Invocation& inv, const keys::DocumentKey& key) {
    const std::string& input = inv.files[0];
    const std::string& output = inv.files[1];
    switch (inv.format) {
    case keys::FormatKind::DX: {
        InterruptCleanup cleanup;
        platform::SaveSafely(output, [&](const std::string& tempPath) {
            cleanup.Watch(tempPath);
            // Opened inside the save callback, so errors from opening or draining the chain are
            // thrown from within the save.
            formats::DxReadChain chain = formats::OpenDxReadChain(input, key);
            orlo::FileWriteStream out(tempPath);
            Drain(chain.Top(), [&](const char* p, uint32_t n) { out.Write(p, n); });
            out.Flush(true);
        });
        break;
    }
    case keys::FormatKind::V1:
        // The text is fully decrypted before WriteOutput is called, so a read failure begins no
        // save.
        WriteOutput(output, platform::Utf16ToUtf8(formats::ReadV1Text(input, key)));
        break;
    case keys::FormatKind::A:
        WriteOutput(output, platform::Utf16ToUtf8(formats::ReadAText(input, key)));
        break;
    }
}

void Check(const Invocation& inv, const keys::DocumentKey& key) {
    const std::string& input = inv.files[0];
    switch (inv.format) {
    case keys::FormatKind::DX: {
        formats::DxReadChain chain = formats::OpenDxReadChain(input, key);
        // Reading every byte into a no-op sink runs the whole decryption and decompression, so bad
        // data raises the same errors decrypt would.
        Drain(chain.Top(), [](const char*, uint32_t) {});
        break;
    }
    case keys::FormatKind::V1:
        formats::ReadV1Text(input, key);
        break;
    case keys::FormatKind::A:
        formats::ReadAText(input, key);
        break;
    }
}

} // namespace

void RunDocumentCommand(const Invocation& invocation, const keys::DocumentKey& key) {
    switch (invocation.command) {
    case Command::Encrypt:
        Encrypt(invocation, key);
        break;
    case Command::Decrypt:
        Decrypt(invocation, key);
        break;
    case Command::Check:
        Check(invocation, key);
        break;
    // Help and the RTF commands are handled by main before any key is made.
    default:
        break;
    }
}

} // namespace cli
