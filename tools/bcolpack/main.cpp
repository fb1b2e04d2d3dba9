// bcolpack: packs a hand-written string table source into a "bcol" table.
//
//   bcolpack <source.txt> <table.bin>
//
// The source format is described in source_text.cpp (kSourceFormatHelp) and printed with
// the usage text.

#include <cstdio>
#include <cstring>
#include <string>
#include <vector>

#include "engine/core/strings/unicode.h"
#include "engine/core/vfs/vfs_file.h"
#include "tools/bcolpack/source_text.h"
#include "tools/bcolpack/table_writer.h"

namespace {

// Help that was asked for goes to stdout with status 0, and wrong arguments send the same text to
// stderr with status 2. The help is passed through "%s" because it contains '%' characters of its
// own.
int Usage(FILE* stream, int status) {
    std::fprintf(stream, "usage: bcolpack <source.txt> <table.bin>\n\n%s", bcolpack::kSourceFormatHelp);
    return status;
}

}  // namespace

int main(int argc, char** argv) {
    if (argc == 2 && (std::strcmp(argv[1], "--help") == 0 || std::strcmp(argv[1], "-h") == 0))
        return Usage(stdout, 0);
    if (argc != 3) return Usage(stderr, 2);
    const std::string sourcePath = argv[1];
    const std::string tablePath = argv[2];

    vfs::VFSFile file;
    if (!file.LoadFromDisk(sourcePath)) {
        std::fprintf(stderr, "bcolpack: cannot read %s\n", sourcePath.c_str());
        return 1;
    }
    // The length comes from the file and not from a terminator, so a zero byte in the source does
    // not cut it short before ParseSource sees it.
    const std::string source(reinterpret_cast<const char*>(file.GetData()), file.GetSize());
    std::vector<bcolpack::SourceEntry> entries;
    std::string error;
    if (!bcolpack::ParseSource(source, entries, error)) {
        std::fprintf(stderr, "bcolpack: %s: %s\n", sourcePath.c_str(), error.c_str());
        return 1;
    }
    bcolpack::TableWriter writer;
    // TableWriter checks nothing, so records are added only after ParseSource has accepted the
    // whole source. Keys are still UTF-8 here and need widening; the texts became UTF-16 when
    // their escapes were resolved.
    for (const bcolpack::SourceEntry& entry : entries) writer.AddRecord(util::Utf8ToWide(entry.key), entry.text);
    if (!writer.Write(tablePath, error)) {
        std::fprintf(stderr, "bcolpack: %s\n", error.c_str());
        return 1;
    }
    std::printf("bcolpack: %zu entries written to %s\n", entries.size(), tablePath.c_str());
    return 0;
}
