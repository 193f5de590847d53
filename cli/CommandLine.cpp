/*
 * Turns qvx's arguments into an Invocation or a UsageError. A help flag anywhere before "--" wins
 * outright; otherwise the first argument picks a row of the command table, the rest are read as
 * options and file names, and the checks tied to the table row and the chosen format run after
 * every argument has been seen.
 */
#include "cli/CommandLine.h"

#include <array>

namespace cli {

namespace {

struct CommandName {
    const char* name;
    Command command;
    size_t fileCount;
    bool isDocumentCommand; // takes --format and a key
};

// Each row gives the exact number of file arguments the command takes and whether it accepts
// --format and a key option; rtf-dump and rtf-roundtrip accept no options at all.
constexpr std::array<CommandName, 5> Commands = {{
    {"encrypt", Command::Encrypt, 2, true},
    {"decrypt", Command::Decrypt, 2, true},
    {"check", Command::Check, 1, true},
    {"rtf-dump", Command::RtfDump, 1, false},
    {"rtf-roundtrip", Command::RtfRoundTrip, 2, false},
}};

std::optional<keys::FormatKind> FormatNamed(const std::string& name) {
    if (name == "dx") {
        return keys::FormatKind::DX;
    }
    if (name == "v1") {
        return keys::FormatKind::V1;
    }
    if (name == "a") {
        return keys::FormatKind::A;
    }
    return std::nullopt;
}

UsageError Usage(std::string message) {
    return UsageError{std::move(message)};
}

} // namespace

std::variant<Invocation, UsageError> ParseCommandLine(const std::vector<std::string>& args) {
    for (const auto& arg : args) {
        // Arguments after "--" are file names, so a file named "--help" there does not trigger
        // help.
        if (arg == "--") {
            break;
        }
        if (arg == "--help" || arg == "-h") {
            // A default Invocation carries Command::Help, whatever else was given.
            return Invocation{};
        }
    }
    if (args.empty()) {
        return Usage("コマンドが指定されていません。");
    }
    const CommandName* command = nullptr;
    for (const auto& c : Commands) {
        // The names are distinct, so at most one row matches.
        if (args[0] == c.name) {
            command = &c;
        }
    }
    if (command == nullptr) {
        return Usage("不明なコマンドです: " + args[0]);
    }

    Invocation result;
    result.command = command->command;
    std::optional<std::string> format;
    bool keyGiven = false;
    bool optionsEnded = false;
    for (size_t i = 1; i < args.size(); ++i) {
        const std::string& arg = args[i];
        // A lone "-" and anything not starting with '-' count as files.
        if (optionsEnded || arg.size() < 2 || arg[0] != '-') {
            result.files.push_back(arg);
            continue;
        }
        if (arg == "--") {
            optionsEnded = true;
            continue;
        }
        std::string name = arg;
        std::optional<std::string> value;
        // "--name=value" splits at the first '='; without '=' the value is the next argument, even
        // one starting with '-'.
        if (size_t eq = arg.find('='); eq != std::string::npos) {
            name = arg.substr(0, eq);
            value = arg.substr(eq + 1);
        }
        static const std::array<std::pair<const char*, KeySource>, 3> keyOptions = {{
            {"--password-file", KeySource::PasswordFile},
            {"--key-file", KeySource::KeyFile},
            {"--usb-id", KeySource::UsbId},
        }};
        bool known = name == "--format";
        for (const auto& k : keyOptions) {
            known = known || name == k.first;
        }
        if (!known) {
            return Usage("不明なオプションです: " + arg);
        }
        // Checked after the name is known, so an unknown option is reported as unknown even on the
        // RTF commands.
        if (!command->isDocumentCommand) {
            return Usage(name + " は " + command->name + " では使えません。");
        }
        if (!value) {
            if (i + 1 >= args.size()) {
                return Usage(name + " には値が必要です。");
            }
            value = args[++i];
        }
        if (name == "--format") {
            if (format) {
                return Usage("--format が二度指定されています。");
            }
            format = *value;
            continue;
        }
        // At most one key option: "--key-file k --usb-id u" stops here.
        if (keyGiven) {
            return Usage("キーの指定は一つだけにしてください。");
        }
        keyGiven = true;
        for (const auto& k : keyOptions) {
            if (name == k.first) {
                result.keySource = k.second;
            }
        }
        result.keyArgument = *value;
    }

    // The format rules run after the loop, so option order does not matter; "encrypt --key-file k
    // --format v1" still fails because a key file needs dx.
    if (command->isDocumentCommand) {
        if (!format) {
            return Usage("--format が指定されていません。");
        }
        auto kind = FormatNamed(*format);
        if (!kind) {
            return Usage("不明な形式です: " + *format + " (dx, v1, a のいずれか)");
        }
        result.format = *kind;
        if (result.command == Command::Encrypt && *kind == keys::FormatKind::A) {
            return Usage("a 形式は decrypt と check だけで使えます。");
        }
        if ((result.keySource == KeySource::KeyFile || result.keySource == KeySource::UsbId) &&
            *kind != keys::FormatKind::DX) {
            return Usage("--key-file と --usb-id は dx 形式だけで使えます。");
        }
    }
    // Checked last, so option errors are reported before a wrong count of files.
    if (result.files.size() != command->fileCount) {
        return Usage(std::string(command->name) + " には " + std::to_string(command->fileCount) +
                     " 個のファイルを指定してください。");
    }
    return result;
}

const char* HelpText() {
    // The exit codes listed match the constants ExitSuccess through ExitUndecodable.
    return R"(使い方:
  qvx encrypt --format dx|v1 [キー] 入力 出力
  qvx decrypt --format dx|v1|a [キー] 入力 出力
  qvx check   --format dx|v1|a [キー] 入力
  qvx rtf-dump 入力.rtf
  qvx rtf-roundtrip 入力.rtf 出力.rtf
  qvx --help

キー (どれか一つ):
  --password-file ファイル  ファイルの内容を UTF-8 のパスワードとする (末尾の改行一つは除く)。
                            空のパスワードはこの PC を表す (a 形式では使えない)
  --key-file ファイル       キーファイルの先頭 1 MiB (dx のみ)
  --usb-id 識別子           USB 機器の識別子 USB\VID_vvvv&PID_pppp\serial (dx のみ)
  指定なし                  端末ではパスワードを表示せずに尋ね、パイプからは一行読む

内容:
  dx  入力と出力は RTF のバイト列そのまま
  v1  UTF-8 テキスト (保存時はコードページ 932 に変換)
  a   decrypt と check のみ。UTF-8 テキストとして出力

出力は一時ファイルに書いてから置き換えるので、失敗しても既存のファイルは変わらない。
check は読むだけで何も書かない。

終了コード: 0 成功, 1 使い方の誤り, 2 ファイルなどのエラー,
            3 キーが違うか復号できないデータ
)";
}

} // namespace cli
