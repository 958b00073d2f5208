// Fuzzes the reading of a desktop entry's command with files (ReadDesktopExec).
//
// Input: the options byte (unused), then the Exec value and the files' names,
// each file made absolute ("/" before it). Properties:
//   - a command read has at least one run and at most one per file (one when
//     there are none), each with at least one argument, the program word the
//     same in every run;
//   - a file's bytes are never read as syntax: the same command with files of
//     plain letters is read or refused alike, with the same runs of the same
//     numbers of arguments.
#include <string>
#include <vector>

#include "fuzz_input.h"
#include "text/desktop_exec.h"

namespace {

struct Shape {
    bool read;
    std::vector<std::vector<std::string>> runs;
};

Shape Read(const std::string& exec, const std::vector<std::string>& files) {
    std::vector<const char*> paths;
    for (const std::string& file : files) {
        paths.push_back(file.c_str());
    }
    HeapText command(exec);
    const ExecEntry entry = {command.get(), "Name", "icon", "/usr/share/applications/a.desktop"};
    ExecRuns runs;
    Shape shape = {ReadDesktopExec(entry, paths.data(), static_cast<int>(paths.size()), &runs), {}};
    if (shape.read) {
        for (int run = 0; run < runs.count; ++run) {
            std::vector<std::string> arguments;
            for (char** a = ExecRunArguments(runs, run); *a != nullptr; ++a) {
                arguments.push_back(*a);
            }
            shape.runs.push_back(arguments);
        }
        ReleaseExecRuns(&runs);
    }
    return shape;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const FuzzInput input = ReadFuzzInput(data, size);
    std::vector<std::string> files;
    std::vector<std::string> plain;
    for (size_t i = 1; i < input.texts.size(); ++i) {
        files.push_back("/" + input.texts[i]);
        plain.push_back("/a" + std::to_string(i));
    }
    const Shape shape = Read(input.texts[0], files);
    if (shape.read) {
        const size_t most = files.empty() ? 1 : files.size();
        FUZZ_CHECK(!shape.runs.empty() && shape.runs.size() <= most);
        for (const std::vector<std::string>& run : shape.runs) {
            FUZZ_CHECK(!run.empty() && run[0] == shape.runs[0][0]);
        }
    }
    const Shape plainShape = Read(input.texts[0], plain);
    FUZZ_CHECK(plainShape.read == shape.read && plainShape.runs.size() == shape.runs.size());
    for (size_t run = 0; run < shape.runs.size(); ++run) {
        FUZZ_CHECK(plainShape.runs[run].size() == shape.runs[run].size());
    }
    return 0;
}
