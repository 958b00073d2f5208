// What the dispatch tells its observer: every pattern opened, every mask met
// with its outcome, every list entry, every command and its program choice,
// in the order of the run, so that an explanation built from them is the run
// itself.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "dispatch/run_driver.h"
#include "fake_platform.h"
#include "run_pondel.h"

namespace {

// Has to match, letter case included, the path the program asks for, because FindFile compares
// profile paths exactly and a near miss would read as a missing file.
const char kSettings[] = "C:\\Tools\\Pondel.ini";

// Returns a copy, so the list outlives the fake that the next ResetFake deletes.
std::vector<std::string> Observe(const std::vector<std::string>& settings,
                                 const std::vector<std::string>& arguments) {
    ResetFake();
    // DispatchBusy lives outside the fake, so ResetFake does not restore it and it is set again
    // for every run.
    DispatchBusy = 1;
    for (const char* name : {"a.txt", "b.bmp", "c.log"}) {
        Fake().AddEntry(std::string("C:\\D\\") + name, kPathFile, name);
    }
    Fake().AddFile(kSettings, settings);
    RunPondel("C:\\Tools\\Pondel.exe", arguments);
    return Fake().observations;
}

// Argument numbers count from 1. A mask result of 0 takes the file, 1 goes on to the next mask,
// and -1 marks the empty mask that ends the list: a.txt stops at MaskStr1, while b.bmp runs
// through to the empty MaskStr3. After the command for arguments 1 and 3, Pattern1 is walked again
// with just argument 2 left, which then falls to Default.
TEST(DispatchObserverTest, TellsEveryMaskEntryAndCommandInRunOrder) {
    std::vector<std::string> settings = {
        "[Pondel]",   "FormVisible=0",    "[Pattern1]",       "MaskStr1=*.txt",
        "MaskStr2=*.log", "ExecProg=p1.exe $P", "SingleProc=1", "[Default]",
        "ExecProg=d.exe $P"};
    std::vector<std::string> expected = {
        "pattern Pattern1 1",
        "mask Pattern1 1 a.txt MaskStr1 *.txt 0",
        "entry Pattern1 1 \"C:\\D\\a.txt\" 1",
        "mask Pattern1 2 b.bmp MaskStr1 *.txt 1",
        "mask Pattern1 2 b.bmp MaskStr2 *.log 1",
        "mask Pattern1 2 b.bmp MaskStr3  -1",
        "mask Pattern1 3 c.log MaskStr1 *.txt 1",
        "mask Pattern1 3 c.log MaskStr2 *.log 0",
        "entry Pattern1 3 \"C:\\D\\c.log\" 1",
        "command Pattern1 p1.exe $P | p1.exe \"C:\\D\\a.txt\" \"C:\\D\\c.log\"",
        "choice p1.exe 0 C:\\Tools\\p1.exe",
        "pattern Pattern1 1",
        "mask Pattern1 2 b.bmp MaskStr1 *.txt 1",
        "mask Pattern1 2 b.bmp MaskStr2 *.log 1",
        "mask Pattern1 2 b.bmp MaskStr3  -1",
        "pattern Pattern2 0",
        "entry Default 2 \"C:\\D\\b.bmp\" 1",
        "command Default d.exe $P | d.exe \"C:\\D\\b.bmp\"",
        "choice d.exe 0 C:\\Tools\\d.exe",
    };
    EXPECT_EQ(expected, Observe(settings, {"C:\\D\\a.txt", "C:\\D\\b.bmp", "C:\\D\\c.log"}));
}

TEST(DispatchObserverTest, TellsTheSectionInUseAndTheEditor) {
    // An empty template borrows [Default]'s: the section in use is Default.
    std::vector<std::string> settings = {"[Pattern1]", "MaskStr1=*.txt", "ExecProg=",
                                         "[Pondel]",   "IniEdit=ed.exe x.ini"};
    // The settings hold no [Default] section, yet the command expected is notepad.exe under the
    // name Default.
    EXPECT_EQ((std::vector<std::string>{
                  "pattern Pattern1 1", "mask Pattern1 1 a.txt MaskStr1 *.txt 0",
                  "entry Pattern1 1 \"C:\\D\\a.txt\" 1",
                  "command Default notepad.exe $P | notepad.exe \"C:\\D\\a.txt\"",
                  "choice notepad.exe 0 C:\\Tools\\notepad.exe", "pattern Pattern1 1",
                  "pattern Pattern2 0"}),
              Observe(settings, {"C:\\D\\a.txt"}));

    // Without arguments no mask is tested, but the patterns are still opened before the editor
    // command. IniEdit is told as program "ed.exe" and full line "ed.exe x.ini".
    EXPECT_EQ((std::vector<std::string>{"pattern Pattern1 1", "pattern Pattern2 0",
                                        "command IniEdit ed.exe | ed.exe x.ini",
                                        "choice ed.exe 0 C:\\Tools\\ed.exe"}),
              Observe(settings, {}));
}

}  // namespace
