/*
 * Keeps named registry-style keys as one text file per key under the configuration folder, holding
 * "name=value" lines. Value names are compared without case for ASCII letters only. The Run key
 * has no store file: it always exists, and its values are autostart entries. Every access to a
 * store file happens under one process-wide mutex. A write reads, parses, updates and serialises
 * the whole file, then replaces it through WriteFileAtomic, so RegCreateKey must have made the
 * file first.
 */
#include "platform/os/Registry.h"

#include <unistd.h>
#include <filesystem>
#include <mutex>
#include <string_view>
#include <utility>
#include <vector>

#include "platform/os/AtomicFile.h"
#include "platform/os/Autostart.h"
#include "platform/os/LineEscape.h"
#include "platform/os/XdgPaths.h"
#include "platform/text/Utf8.h"

namespace os {
namespace {

constexpr std::wstring_view kSoftwarePrefix = L"SOFTWARE\\";
constexpr std::wstring_view kRunKey = L"SOFTWARE\\Microsoft\\Windows\\CurrentVersion\\Run";

using Values = std::vector<std::pair<std::wstring, std::wstring>>;

// One lock for every read-modify-write of a store file in this process.
std::mutex& StoreMutex()
{
    // A std::mutex orders access only within this process; another process writing the same file
    // is not held off.
    static std::mutex mutex;
    return mutex;
}

wchar_t FoldAscii(wchar_t c)
{
    // Only A to Z fold, so non-ASCII letters must match exactly.
    return (c >= L'A' && c <= L'Z') ? static_cast<wchar_t>(c - L'A' + L'a') : c;
}

bool EqualsNoCase(std::wstring_view a, std::wstring_view b)
{
    if (a.size() != b.size()) {
        return false;
    }
    for (std::size_t i = 0; i < a.size(); ++i) {
        if (FoldAscii(a[i]) != FoldAscii(b[i])) {
            return false;
        }
    }
    return true;
}

bool StartsWithNoCase(std::wstring_view text, std::wstring_view prefix)
{
    return text.size() >= prefix.size() && EqualsNoCase(text.substr(0, prefix.size()), prefix);
}

bool IsRunKey(const std::wstring& keyName) { return EqualsNoCase(keyName, kRunKey); }

// "SOFTWARE\<name>" and "<name>" name the same store.
std::string StoreFolder(const std::wstring& keyName)
{
    std::wstring name = keyName;
    if (StartsWithNoCase(name, kSoftwarePrefix)) {
        // The prefix is matched without case, so "software\App" also loses it.
        name.erase(0, kSoftwarePrefix.size());
    }
    const std::string home = ConfigHome();
    return home.empty() ? std::string() : home + "/" + SafeFileName(name);
}

// Empty without a configuration folder: then no key exists and none can be made.
std::string StorePath(const std::wstring& keyName)
{
    const std::string folder = StoreFolder(keyName);
    return folder.empty() ? std::string() : folder + "/registry.ini";
}

// File form: one "name=value" line per value, UTF-8; '\' escapes '\', '=' (in names) and
// line breaks, and a leading '[' of a name. Lines that do not hold a value (the header, blanks,
// damage) are skipped.
std::string Escape(std::string_view text, bool isName)
{
    // Names also escape '=', so the first unescaped '=' on a line is the separator; values need no
    // such escape, because everything after it belongs to the value.
    return EscapeLine(text, isName ? "=" : "");
}

Values Parse(std::string_view file)
{
    Values values;
    for (const std::string_view line : SplitLines(file)) {
        // Header lines start with '['; Serialise escapes a name that starts with '[', so such a
        // name is not skipped here.
        if (line.empty() || line.front() == '[') {
            continue;
        }
        std::size_t eq = 0;
        while (eq < line.size() && line[eq] != '=') {
            // A backslash skips the next character, so an escaped '=' is not taken as the
            // separator: in "a\=b=c" the name is "a=b" and the value "c".
            eq += line[eq] == '\\' ? 2 : 1;
        }
        if (eq >= line.size()) {
            // A line without a separator holds no value and is skipped.
            continue;
        }
        values.emplace_back(text::Utf8ToWide(UnescapeLine(line.substr(0, eq))),
                            text::Utf8ToWide(UnescapeLine(line.substr(eq + 1))));
    }
    return values;
}

std::string Serialise(const std::wstring& keyName, const Values& values)
{
    std::string out = "[";
    // Parse ignores the header, so its text does not affect reading.
    out += Escape(text::WideToUtf8(keyName), true);
    out += "]\n";
    for (const auto& [name, value] : values) {
        std::string escapedName = Escape(text::WideToUtf8(name), true);
        if (escapedName.starts_with('[')) {
            escapedName.insert(0, 1, '\\');  // keeps it apart from a header line
        }
        out += escapedName + "=" + Escape(text::WideToUtf8(value), false) + "\n";
    }
    return out;
}

}  // namespace

bool RegKeyExists(const std::wstring& keyName)
{
    if (IsRunKey(keyName)) {
        // The Run key always exists, because it is backed by the autostart entries.
        return true;
    }
    const std::string path = StorePath(keyName);
    // A key exists only when its store file is a regular file this process can read.
    return std::filesystem::is_regular_file(path) && access(path.c_str(), R_OK) == 0;
}

bool RegCreateKey(const std::wstring& keyName)
{
    if (IsRunKey(keyName)) {
        return true;
    }
    std::lock_guard<std::mutex> lock(StoreMutex());
    const std::string path = StorePath(keyName);
    if (path.empty()) {
        return false;
    }
    std::error_code ec;
    if (std::filesystem::exists(path, ec)) {
        // An existing file is not rewritten; the result then depends on whether it is a readable
        // regular file, so a folder at that path fails.
        return RegKeyExists(keyName);
    }
    std::filesystem::create_directories(StoreFolder(keyName), ec);
    // A new key is just a header with no values.
    return WriteFileAtomic(path, Serialise(keyName, {}));
}

std::optional<std::wstring> RegReadString(const std::wstring& keyName,
                                          const std::wstring& valueName)
{
    if (IsRunKey(keyName)) {
        // For the Run key, the value name is the name of the autostart entry.
        return ReadAutostart(valueName);
    }
    std::lock_guard<std::mutex> lock(StoreMutex());
    const std::optional<std::string> file = ReadWholeFile(StorePath(keyName));
    if (!file) {
        return std::nullopt;
    }
    for (const auto& [name, value] : Parse(*file)) {
        if (EqualsNoCase(name, valueName)) {
            // The first matching name wins; if a file holds the same name twice, only the first is
            // read.
            return value;
        }
    }
    return std::nullopt;
}

bool RegWriteString(const std::wstring& keyName, const std::wstring& valueName,
                    const std::wstring& value)
{
    if (IsRunKey(keyName)) {
        return WriteAutostart(valueName, value);
    }
    std::lock_guard<std::mutex> lock(StoreMutex());
    const std::string path = StorePath(keyName);
    const std::optional<std::string> file = path.empty() ? std::nullopt : ReadWholeFile(path);
    // A key without a store file cannot be written; RegCreateKey must make the file first.
    if (!file) {
        return false;
    }
    Values values = Parse(*file);
    bool replaced = false;
    for (auto& [name, old] : values) {
        if (EqualsNoCase(name, valueName)) {
            // The stored spelling and position of the name are kept; only the value changes.
            old = value;
            replaced = true;
            break;
        }
    }
    if (!replaced) {
        // A new value goes last, with the caller's spelling.
        values.emplace_back(valueName, value);
    }
    // The whole file is rewritten from the parsed values, so lines that Parse skipped are dropped.
    return WriteFileAtomic(path, Serialise(keyName, values));
}

}  // namespace os
