// qvx encrypt and decrypt of a 32 MiB RTF file in the DX format, beside the pipeline a user could
// build from standard tools for the same bytes: zlib at level 6 (python3's zlib module) with zero
// fill, then `openssl enc -aes-256-cbc -nopad`; and back. Whole processes are timed, start-up
// included, and qvx also forces its output to disk as every save does.
#include <benchmark/benchmark.h>

#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <iterator>
#include <openssl/evp.h>
#include <stdexcept>
#include <string>
#include <unistd.h>

namespace {

// Exactly this many bytes go into doc.rtf; Measure counts RtfSize per iteration for encryption and
// decryption alike, so all four byte rates share one base.
constexpr size_t RtfSize = 32u << 20;

// A Japanese document in the control's RTF dialect: varied lines of \'hh text and formatting.
std::string MakeRtf() {
    static const char* const words[] = {"\\'82\\'b1\\'82\\'ea\\'82\\'cd",
                                        "\\'93\\'fa\\'96\\'7b\\'8c\\'ea",
                                        "Quillvex",
                                        "\\'95\\'b6\\'8f\\'91",
                                        "\\'88\\'c3\\'8d\\'86",
                                        "\\'83\\'65\\'83\\'4c\\'83\\'58\\'83\\'67",
                                        "\\b bold\\b0",
                                        "\\i italic\\i0",
                                        "2024",
                                        "\\'81\\'42",
                                        "\\'82\\'c5\\'82\\'b7",
                                        "\\cf1 red\\cf0",
                                        "\\'8d\\'a1\\'93\\'fa",
                                        "\\'96\\'be\\'93\\'fa",
                                        "\\'81\\'41"};
    std::string rtf = "{\\rtf1\\ansi\\ansicpg932\\deff0{\\fonttbl{\\f0\\fnil\\fcharset128 "
                      "\\'82\\'6c\\'82\\'72 \\'82\\'6f\\'83\\'53\\'83\\'56\\'83\\'62\\'83\\'4e;}}"
                      "\r\n{\\colortbl ;\\red255\\green0\\blue0;}\r\n";
    // A fixed nonzero seed for the xorshift steps below, so every run builds the same bytes and
    // the state never falls to zero.
    uint32_t state = 2463534242u;
    // Whole paragraphs are added until the text is within 16 bytes of the size; the exact length
    // is set after the loop.
    while (rtf.size() < RtfSize - 16) {
        // The paragraph header comes from the current state: a first-line indent of 0 to 399 and
        // an even \fs of 18 to 32, so state % 8 == 3 gives \fs24.
        rtf += "\\pard\\fi" + std::to_string(state % 400) + "\\f0\\fs" +
               std::to_string(18 + state % 8 * 2) + " ";
        // Between 8 and 31 words, chosen before the word loop advances the state.
        int count = 8 + state % 24;
        for (int i = 0; i < count; ++i) {
            state ^= state << 13, state ^= state >> 17, state ^= state << 5;
            rtf += words[state % std::size(words)];
            rtf += ' ';
        }
        rtf += "\\par\r\n";
    }
    // Setting the length to RtfSize − 3 means the closing "\r\n}" makes the file exactly RtfSize
    // bytes and ends the outer group.
    rtf.resize(RtfSize - 3);
    rtf += "\r\n}";
    return rtf;
}

// A temporary folder holding the sample, the password file and every output, plus the shell
// command for each direction of both ways; the one instance lives until exit, when the destructor
// removes the folder.
struct Workspace {
    std::string dir;
    std::string rtf, password, qvxDoc, pipeDoc, back, scratch;
    std::string keyHex;

    Workspace() {
        // mkdtemp replaces the XXXXXX in place, so the pattern has to be a writable array and not
        // a string literal.
        char pattern[] = "/tmp/qvxbench-XXXXXX";
        if (mkdtemp(pattern) == nullptr) {
            throw std::runtime_error("mkdtemp failed");
        }
        dir = pattern;
        rtf = dir + "/doc.rtf";
        password = dir + "/password";
        qvxDoc = dir + "/qvx.atx2";
        pipeDoc = dir + "/pipe.atx2";
        back = dir + "/back.rtf";
        scratch = dir + "/scratch.atx2";
        std::ofstream(rtf, std::ios::binary) << MakeRtf();
        std::ofstream(password, std::ios::binary) << "bench password";
        // The DX password key: SHA-256 of the tag 0x51 0x44 and the password as UTF-16LE.
        std::string material = "\x51\x44";
        // A zero byte after each char gives UTF-16LE for this ASCII password.
        for (char c : std::string("bench password")) {
            material += c;
            material += '\0';
        }
        unsigned char digest[32];
        EVP_Digest(material.data(), material.size(), digest, nullptr, EVP_sha256(), nullptr);
        static const char hex[] = "0123456789abcdef";
        // Two lowercase hex digits per byte give 64 characters, the form openssl's -K takes for a
        // 32-byte key.
        for (unsigned char b : digest) {
            keyHex += hex[b >> 4];
            keyHex += hex[b & 15];
        }
    }
    ~Workspace() { std::system(("rm -rf '" + dir + "'").c_str()); }

    std::string QvxEncrypt(const std::string& out) const {
        return std::string(QVX_BINARY) + " encrypt --format dx --password-file '" + password +
               "' '" + rtf + "' '" + out + "'";
    }
    std::string QvxDecrypt(const std::string& in) const {
        return std::string(QVX_BINARY) + " decrypt --format dx --password-file '" + password +
               "' '" + in + "' '" + back + "'";
    }
    std::string PipeEncrypt(const std::string& out) const {
        // Python pads the compressed stream with zero bytes to a multiple of 16, because -nopad
        // encrypts only whole blocks: a 1000-byte stream gets -1000 % 16 = 8 bytes, making 1008.
        // The IV is 32 hex zeros, which is 16 zero bytes.
        return "python3 -c 'import sys,zlib; d=zlib.compress(sys.stdin.buffer.read(),6); "
               "sys.stdout.buffer.write(d+bytes(-len(d)%16))' < '" +
               rtf + "' | openssl enc -aes-256-cbc -nopad -K " + keyHex + " -iv " +
               std::string(32, '0') + " -out '" + out + "'";
    }
    std::string PipeDecrypt(const std::string& in) const {
        // decompressobj keeps any bytes after the end of the zlib stream in its unused_data, so
        // the zero fill added at encryption never reaches back.rtf.
        return "openssl enc -d -aes-256-cbc -nopad -K " + keyHex + " -iv " + std::string(32, '0') +
               " -in '" + in +
               "' | python3 -c 'import sys,zlib; "
               "sys.stdout.buffer.write(zlib.decompressobj().decompress(sys.stdin.buffer.read()))'"
               " > '" +
               back + "'";
    }
};

const Workspace& Files() {
    static Workspace w;
    return w;
}

bool Run(const std::string& command) {
    return std::system(command.c_str()) == 0;
}

bool SameFiles(const std::string& a, const std::string& b) {
    return Run("cmp -s '" + a + "' '" + b + "'");
}

// Each way's output must be what the other way reads back, or the figures compare nothing.
bool Prepared() {
    // This runs once. Each way encrypts, then each decrypts the other's output, which must give
    // back doc.rtf byte for byte; && stops at the first failure. It also leaves qvx.atx2 and
    // pipe.atx2 in place for the decrypt benchmarks.
    static const bool ok = [] {
        const Workspace& w = Files();
        return Run(w.QvxEncrypt(w.qvxDoc)) && Run(w.PipeEncrypt(w.pipeDoc)) &&
               Run(w.PipeDecrypt(w.qvxDoc)) && SameFiles(w.back, w.rtf) &&
               Run(w.QvxDecrypt(w.pipeDoc)) && SameFiles(w.back, w.rtf);
    }();
    return ok;
}

void Measure(benchmark::State& state, const std::string& command) {
    if (!Prepared()) {
        state.SkipWithError("qvx, python3 or openssl failed on the sample");
        return;
    }
    // SkipWithError does not leave the loop by itself, so the return ends the benchmark at the
    // failed command.
    for (auto _ : state) {
        if (!Run(command)) {
            state.SkipWithError(("failed: " + command).c_str());
            return;
        }
    }
    state.SetBytesProcessed(static_cast<int64_t>(state.iterations()) * RtfSize);
}

// Both encrypt benchmarks write to scratch.atx2, so the documents Prepared made stay intact for
// the decrypt benchmarks.
void BM_QvxEncrypt(benchmark::State& state) {
    Measure(state, Files().QvxEncrypt(Files().scratch));
}
void BM_PipelineEncrypt(benchmark::State& state) {
    Measure(state, Files().PipeEncrypt(Files().scratch));
}
void BM_QvxDecrypt(benchmark::State& state) {
    Measure(state, Files().QvxDecrypt(Files().qvxDoc));
}
void BM_PipelineDecrypt(benchmark::State& state) {
    Measure(state, Files().PipeDecrypt(Files().pipeDoc));
}

// Real time is used because the work runs in child processes, whose CPU time this process does not
// count; each run starts processes over a 32 MiB file, so five iterations are fixed.
BENCHMARK(BM_QvxEncrypt)->Unit(benchmark::kMillisecond)->UseRealTime()->Iterations(5);
BENCHMARK(BM_PipelineEncrypt)->Unit(benchmark::kMillisecond)->UseRealTime()->Iterations(5);
BENCHMARK(BM_QvxDecrypt)->Unit(benchmark::kMillisecond)->UseRealTime()->Iterations(5);
BENCHMARK(BM_PipelineDecrypt)->Unit(benchmark::kMillisecond)->UseRealTime()->Iterations(5);

} // namespace

BENCHMARK_MAIN();
