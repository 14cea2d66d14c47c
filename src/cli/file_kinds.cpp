/*
 * Maps file extensions and --from/--to words to FileKind through one table, matched without regard
 * to case.
 */
#include "cli/file_kinds.h"

#include <cctype>

#include "files/picture_kind.h"

namespace vitrolux {

namespace {

struct KindName {
    const char* name;
    FileKind kind;
};

constexpr KindName kNames[] = {
    {"ima", FileKind::Picture}, {"txt", FileKind::Listing}, {"h", FileKind::CArray},
    {"c", FileKind::CArray},    {"bin", FileKind::Raw},     {"pbm", FileKind::Pbm},
    {"xbm", FileKind::Xbm},     {"png", FileKind::Png},     {"ascii", FileKind::Ascii},
    {"image", FileKind::Image},
};

// Lowercases a copy first, so "PNG" and "png" both give Png. A word not in kNames gives no kind.
std::optional<FileKind> byName(std::string name) {
    for (char& c : name) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    for (const KindName& k : kNames)
        if (name == k.name) return k.kind;
    return std::nullopt;
}

}  // namespace

std::optional<FileKind> fileKindOfExtension(const std::string& path) {
    const std::optional<FileKind> kind = byName(fileExtension(path));
    // ascii and image are only words for --to and --from, so a file named x.ascii has no kind by
    // its extension.
    if (kind == FileKind::Ascii || kind == FileKind::Image) return std::nullopt;
    return kind;
}

std::optional<FileKind> fileKindFromName(const std::string& name) { return byName(name); }

}  // namespace vitrolux
