// The desktop's applications for a type, on a small file system in memory:
// the order of the lists, caches and folders, what each list adds and
// removes, the desktops' own lists, aliases, entries in subfolders, and
// which entries are passed over. The cases follow what GIO chooses for the
// same trees (tests/posix/test_desktop_applications.py compares the two).
#include "text/mime_applications.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <cstring>
#include <map>
#include <set>
#include <string>
#include <utility>
#include <vector>

namespace {

// An in-memory tree: files maps each absolute path, without "." or "..", to its whole text, and
// programs holds the exact paths that count as programs. Folders are not stored; one exists only
// as the leading part of some file's path.
struct FakeDesktop {
    std::map<std::string, std::string> files;
    std::set<std::string> programs;
};

// The facts carry plain function pointers with no argument for context, so the three fake
// functions reach the tree through this pointer. It must be set before each MimeApplications call,
// to a FakeDesktop that outlives the call.
const FakeDesktop* gDesktop = nullptr;

// path as the file system resolves it: "." and ".." components gone.
std::string Resolved(const char* path) {
    // Builds a stack of components: a name is pushed, ".." pops one.
    // "/s1/applications/../../foreign/evil.desktop" pushes two, pops both and ends as
    // "/foreign/evil.desktop".
    std::vector<std::string> parts;
    std::string part;
    // The loop handles the terminator like a slash, so the last component is closed too, and only
    // then stops.
    for (const char* p = path;; ++p) {
        if (*p == '/' || *p == '\0') {
            if (part == "..") {
                // At the root ".." stays at the root, as in POSIX.
                if (!parts.empty()) {
                    parts.pop_back();
                }
            } else if (!part.empty() && part != ".") {
                // Empty components are dropped, so doubled and trailing slashes make no difference
                // to a lookup.
                parts.push_back(part);
            }
            part.clear();
            if (*p == '\0') {
                break;
            }
        } else {
            part += *p;
        }
    }
    std::string resolved;
    for (const std::string& name : parts) {
        resolved += "/" + name;
    }
    return resolved;
}

// Returns null for a missing file and leaves *size untouched. Otherwise the text is a malloc block
// that passes to the caller, with its length in *size.
char* ReadFakeFile(const char* path, size_t* size) {
    const auto found = gDesktop->files.find(Resolved(path));
    if (found == gDesktop->files.end()) {
        return nullptr;
    }
    *size = found->second.size();
    // The spare byte keeps the request above zero, since malloc(0) may return null and an empty
    // file would then look missing. It is never written, so the text has no terminator and must be
    // read by its size.
    char* text = static_cast<char*>(std::malloc(*size + 1));
    std::memcpy(text, found->second.data(), *size);
    return text;
}

// An exact key is a file; a path that only begins other keys is a directory.
PathKind FakePathKind(const char* path) {
    if (gDesktop->files.count(Resolved(path)) != 0) {
        return kPathFile;
    }
    // The closing slash stops a folder from being found by half of a name: "/s1/app" must not pass
    // because of "/s1/applications/...".
    const std::string folder = Resolved(path) + "/";
    // The map is sorted, so if any key begins with folder, the first key not less than it does.
    // For "/s1/applications/x/" that is "/s1/applications/x/y/z.desktop"; the keys under "x-y"
    // sort earlier because '-' comes before '/'.
    const auto next = gDesktop->files.lower_bound(folder);
    return next != gDesktop->files.end() && next->first.compare(0, folder.size(), folder) == 0
               ? kPathDirectory
               : kPathMissing;
}

// Looks the path up as given, without Resolved, so a program is found only by the exact spelling
// in programs.
ProgramFileKind FakeProgramKind(const char* path) {
    return gDesktop->programs.count(path) != 0 ? kProgramFile : kNoProgramFile;
}

// These three must agree with the data folders given in Applications, each followed by
// "applications/". The final slash makes the rest of an entry's path relative when the prefix is
// cut off.
const char kHome[] = "/h/.local/share/applications/";
const char kFirst[] = "/s1/applications/";
const char kSecond[] = "/s2/applications/";

// more goes into the same group after the standard keys, so a key repeated there comes second:
// Entry("edit %F", "Type=Link\n") has two Type lines, and the cases count on the later one. Each
// line in more brings its own newline.
std::string Entry(const std::string& exec = "edit %F", const std::string& more = "") {
    return "[Desktop Entry]\nType=Application\nName=Editor\nExec=" + exec + "\n" + more;
}

std::string Cache(const std::string& names) { return "[MIME Cache]\ntext/plain=" + names + "\n"; }

// names is a list separated by semicolons. Two results joined together make one file with two
// groups.
std::string List(const std::string& group, const std::string& names) {
    return "[" + group + "]\ntext/plain=" + names + "\n";
}

// Each application found as FOLDER:FILE (home, s1, s2: the applications
// folders).
std::vector<std::string> Applications(const FakeDesktop& desktop, const char* desktops = nullptr,
                                      const char* languages = nullptr) {
    gDesktop = &desktop;
    // The members are given by position: configuration home and folders, data home and folders,
    // desktops, languages, the program path, then the three functions. A null desktops or
    // languages stands for a fact that is not set.
    const MimeApplicationFacts facts = {"/h/.config", "/e1:/e2",     "/h/.local/share",
                                        "/s1:/s2",    desktops,      languages,
                                        "/bin",       &ReadFakeFile, &FakePathKind,
                                        &FakeProgramKind};
    int count = 0;
    DesktopApplication* applications = MimeApplications("text/plain", facts, &count);
    std::vector<std::string> out;
    for (int i = 0; i < count; ++i) {
        std::string path = applications[i].entryPath;
        for (const auto& folder : {std::make_pair("home:", kHome), std::make_pair("s1:", kFirst),
                                   std::make_pair("s2:", kSecond)}) {
            // An entry outside the three folders keeps its full path, so it shows up as a
            // mismatch. Once shortened, a path begins with "home:", "s1:" or "s2:" and cannot
            // match a later prefix.
            if (path.compare(0, std::strlen(folder.second), folder.second) == 0) {
                path = folder.first + path.substr(std::strlen(folder.second));
            }
        }
        out.push_back(path);
    }
    // One free releases the whole result, so the paths are copied into out before it.
    std::free(applications);
    return out;
}

// expected is in the FOLDER:FILE form that Applications returns, and what is printed when a case
// fails.
struct OrderCase {
    const char* what;
    std::map<std::string, std::string> files;
    const char* desktops;
    std::vector<std::string> expected;
};

TEST(MimeApplications, FollowTheListsFolderByFolder) {
    // The named entries sit in the last data folder, so the order of a result comes from the lists
    // and not from where the entries lie. Cases that need an earlier folder to have the same entry
    // add it themselves.
    const std::string a = std::string(kSecond) + "a.desktop";
    const std::string b = std::string(kSecond) + "b.desktop";
    const std::string c = std::string(kSecond) + "c.desktop";
    const std::string d = std::string(kSecond) + "d.desktop";
    const std::string e = std::string(kSecond) + "e.desktop";
    // In the first case the configuration home gives a, /e1 gives b and the list of /s1 gives d,
    // all defaults; c comes last, from a cache. In the third, /e1 removes c too late, as the home
    // list has already added it, but in time to keep it out of the cache of /s2, which is left
    // with b. In the desktops case One, Two and the empty name have no list and are passed over,
    // and d, named only by the upper-case file and as an added association, stays out.
    const OrderCase cases[] = {
        {"the defaults of every folder first, configuration folders before data folders",
         {{"/e1/mimeapps.list", List("Default Applications", "b.desktop")},
          {"/h/.config/mimeapps.list", List("Default Applications", "a.desktop")},
          {"/s1/applications/mimeapps.list", List("Default Applications", "d.desktop")},
          {"/s2/applications/mimeinfo.cache", Cache("c.desktop")},
          {a, Entry()}, {b, Entry()}, {c, Entry()}, {d, Entry()}},
         nullptr,
         {"s2:a.desktop", "s2:b.desktop", "s2:d.desktop", "s2:c.desktop"}},
        {"each folder's associations, then the next folder's",
         {{"/h/.config/mimeapps.list", List("Added Associations", "c.desktop")},
          {"/s1/applications/mimeinfo.cache", Cache("a.desktop")},
          {"/s2/applications/mimeapps.list", List("Added Associations", "b.desktop")},
          {a, Entry()}, {b, Entry()}, {c, Entry()}},
         nullptr,
         {"s2:c.desktop", "s2:a.desktop", "s2:b.desktop"}},
        {"a folder's removals hold for the folders after it, not before",
         {{"/h/.config/mimeapps.list",
           List("Added Associations", "c.desktop") + List("Removed Associations", "a.desktop")},
          {"/e1/mimeapps.list", List("Removed Associations", "c.desktop")},
          {"/s2/applications/mimeinfo.cache", Cache("a.desktop;b.desktop;c.desktop")},
          {a, Entry()}, {b, Entry()}, {c, Entry()}},
         nullptr,
         {"s2:c.desktop", "s2:b.desktop"}},
        {"a removal leaves the defaults alone",
         {{"/h/.config/mimeapps.list",
           List("Default Applications", "a.desktop") + List("Removed Associations", "a.desktop")},
          {a, Entry()}},
         nullptr,
         {"s2:a.desktop"}},
        {"a folder's removals leave its own cache alone when its list adds nothing",
         {{"/s2/applications/mimeapps.list", List("Removed Associations", "a.desktop")},
          {"/s2/applications/mimeinfo.cache", Cache("a.desktop;b.desktop")},
          {a, Entry()}, {b, Entry()}},
         nullptr,
         {"s2:a.desktop", "s2:b.desktop"}},
        {"...and take its names out when the list adds to the type too",
         {{"/s2/applications/mimeapps.list",
           List("Added Associations", "c.desktop") + List("Removed Associations", "a.desktop")},
          {"/s2/applications/mimeinfo.cache", Cache("a.desktop;b.desktop")},
          {a, Entry()}, {b, Entry()}, {c, Entry()}},
         nullptr,
         {"s2:c.desktop", "s2:b.desktop"}},
        {"a folder's associations leave out an entry an earlier folder has",
         {{"/s1/applications/a.desktop", Entry("other %F")},
          {"/s2/applications/mimeinfo.cache", Cache("a.desktop;b.desktop")},
          {a, Entry()}, {b, Entry()}},
         nullptr,
         {"s2:b.desktop"}},
        {"...even one that cannot start; a configuration folder's are kept",
         {{"/h/.local/share/applications/a.desktop", Entry("edit %F", "Type=Link\n")},
          {"/h/.local/share/applications/b.desktop", Entry("edit %F", "Type=Link\n")},
          {"/e2/mimeapps.list", List("Added Associations", "b.desktop")},
          {"/s2/applications/mimeinfo.cache", Cache("a.desktop;b.desktop")},
          {a, Entry()}, {b, Entry()}},
         nullptr,
         {"s2:b.desktop"}},
        {"every desktop's own list, in lower case, gives defaults only",
         {{"/h/.config/gnome-mimeapps.list",
           List("Default Applications", "missing.desktop;a.desktop") +
               List("Added Associations", "d.desktop")},
          {"/h/.config/x-cinnamon-mimeapps.list", List("Default Applications", "b.desktop")},
          {"/h/.config/kde-mimeapps.list", List("Default Applications", "e.desktop")},
          {"/h/.config/GNOME-mimeapps.list", List("Default Applications", "d.desktop")},
          {"/h/.config/mimeapps.list", List("Default Applications", "c.desktop")},
          {a, Entry()}, {b, Entry()}, {c, Entry()}, {d, Entry()}, {e, Entry()}},
         "GNOME:X-Cinnamon:One::Two:KDE",
         {"s2:a.desktop", "s2:b.desktop", "s2:e.desktop", "s2:c.desktop"}},
        {"the type's aliases count, in the list's order; an alias's first line counts",
         {{"/s1/mime/aliases", "text/x-mine text/plain\ntext/x-mine text/x-other\n"},
          {"/h/.local/share/mime/aliases", "text/x-home text/plain\n"},
          {"/h/.config/mimeapps.list",
           "[Default Applications]\ntext/x-mine=a.desktop\ntext/plain=b.desktop\n"
           "text/x-home=c.desktop\ntext/x-other=d.desktop\n"},
          {a, Entry()}, {b, Entry()}, {c, Entry()}, {d, Entry()}},
         nullptr,
         {"s2:a.desktop", "s2:b.desktop", "s2:c.desktop"}},
        {"a list or a cache that the reader refuses gives nothing",
         {{"/h/.config/mimeapps.list", List("Default Applications", "a.desktop") + "junk\n"},
          {"/s2/applications/mimeinfo.cache", Cache("a.desktop") + "[open\n"},
          {a, Entry()}},
         nullptr,
         {}},
    };
    for (const OrderCase& c : cases) {
        FakeDesktop desktop;
        desktop.files = c.files;
        // Only "edit" can be found on the path; the "other" of one entry names no program.
        desktop.programs = {"/bin/edit"};
        EXPECT_EQ(c.expected, Applications(desktop, c.desktops)) << c.what;
    }
}

TEST(MimeApplications, FindEntriesInSubfoldersNeverOutsideTheFolders) {
    FakeDesktop desktop;
    // The outside entries exist, and Resolved follows "..", so a lookup that left the folders
    // would find them: "..-evil.desktop" with its dash read as a slash would reach
    // "/s1/evil.desktop". Their absence from the result therefore shows the names were refused.
    desktop.files = {
        {"/s1/applications/x/y/z.desktop", Entry()},
        {"/s1/applications/x-y/q.desktop", Entry()},
        {"/s1/applications/p-r.desktop", Entry()},
        {"/s1/applications/p/r.desktop", Entry()},
        {"/s2/applications/m-n/o.desktop", Entry()},
        {"/s1/applications/sub/x.desktop", Entry()},
        {"/foreign/evil.desktop", Entry()},
        {"/s1/evil.desktop", Entry()},
        {"/h/.config/mimeapps.list",
         List("Default Applications",
              "x-y-z.desktop;x-y-q.desktop;p-r.desktop;m-n-o.desktop;../../foreign/evil.desktop;"
              "/foreign/evil.desktop;..-evil.desktop;sub/x.desktop;-sub-x.desktop;sub--x.desktop;"
              "sub-x;sub-x.desktop")},
    };
    // A dash may stand for a slash or for itself: x-y-z is found at x/y/z, x-y-q at x-y/q. Where
    // both p-r and p/r exist, the plain file wins. sub/x.desktop is expected once, though the list
    // names it both with a slash and with a dash.
    EXPECT_EQ((std::vector<std::string>{"s1:x/y/z.desktop", "s1:x-y/q.desktop", "s1:p-r.desktop",
                                        "s2:m-n/o.desktop", "s1:sub/x.desktop"}),
              Applications(desktop));
}

TEST(MimeApplications, PassOverEntriesAsTheDesktopDoes) {
    struct EntryCase {
        const char* what;
        std::string home;  // the user's entry of a.desktop
        std::vector<std::string> expected;
    };
    // The entry in /s1 is good in each case, so the result tells what became of the user's: both
    // entries when it is accepted, s1 alone when it is passed over, nothing when it also ends the
    // search. The first case is accepted although its Exec names no program; only TryExec is
    // tested for that.
    const EntryCase cases[] = {
        {"an entry that may start is followed by the next folder's", Entry("missing %F"),
         {"home:a.desktop", "s1:a.desktop"}},
        {"TryExec naming no program", Entry("edit %F", "TryExec=missing\n"), {"s1:a.desktop"}},
        {"TryExec naming a program on PATH", Entry("edit %F", "TryExec=edit\n"),
         {"home:a.desktop", "s1:a.desktop"}},
        {"TryExec naming a program by its path", Entry("edit %F", "TryExec=/bin/edit\n"),
         {"home:a.desktop", "s1:a.desktop"}},
        {"Type not Application", Entry("edit %F", "Type=Link\n"), {"s1:a.desktop"}},
        {"no Type", "[Desktop Entry]\nExec=edit %F\n", {"s1:a.desktop"}},
        {"a file the reader refuses", Entry() + "junk\n", {"s1:a.desktop"}},
        {"a first group that is not [Desktop Entry]", "[Other]\nA=1\n" + Entry(), {"s1:a.desktop"}},
        {"Hidden=true deletes the entry", Entry("edit %F", "Hidden=true\n"), {}},
        {"so does Hidden=1, even with no Type", "[Desktop Entry]\nHidden=1\n", {}},
        {"Hidden=True is no boolean", Entry("edit %F", "Hidden=True\n"),
         {"home:a.desktop", "s1:a.desktop"}},
        {"no Exec cannot start", "[Desktop Entry]\nType=Application\n", {}},
        {"an Exec that is not UTF-8 neither", Entry("edit \xFF %F"), {}},
        {"the last of two Exec keys counts", Entry() + "Exec=\n", {}},
    };
    for (const EntryCase& c : cases) {
        FakeDesktop desktop;
        // Both folders hold the same file name, and the single default leads to each in turn.
        desktop.files = {{std::string(kHome) + "a.desktop", c.home},
                         {std::string(kFirst) + "a.desktop", Entry()},
                         {"/h/.config/mimeapps.list", List("Default Applications", "a.desktop")}};
        desktop.programs = {"/bin/edit"};
        EXPECT_EQ(c.expected, Applications(desktop)) << c.what;
    }
}

TEST(MimeApplications, HoldEveryNameAndCommandWhole) {
    FakeDesktop desktop;
    std::string names;
    for (int i = 0; i < 100; ++i) {
        const std::string name = "app" + std::to_string(i) + ".desktop";
        names += name + ";";
        // Each command is over 5000 characters, so neither a fixed count of entries nor a short
        // buffer for a command could pass this test.
        desktop.files[std::string(kSecond) + name] = Entry("edit --option=" + std::string(5000, 'x') + " %F");
    }
    desktop.files["/s2/applications/mimeinfo.cache"] = Cache(names);
    // Applications returns paths only, so this test makes the call itself to see id and exec.
    gDesktop = &desktop;
    // With both homes null, only /e1 and /s2 are left to search. No program exists here either,
    // and the entries still count because none has a TryExec.
    const MimeApplicationFacts facts = {nullptr, "/e1", nullptr, "/s2", nullptr, nullptr,
                                        nullptr, &ReadFakeFile, &FakePathKind, &FakeProgramKind};
    int count = 0;
    DesktopApplication* found = MimeApplications("text/plain", facts, &count);
    // Stops the test before found[99] is read from a shorter result.
    ASSERT_EQ(100, count);
    EXPECT_STREQ("app99.desktop", found[99].id);
    EXPECT_EQ("edit --option=" + std::string(5000, 'x') + " %F", found[99].exec);
    std::free(found);
}

TEST(MimeApplications, GiveEachEntrysFileNameIconAndTerminal) {
    FakeDesktop desktop;
    // The three entries differ in how icon and terminal are written: an icon name with .png, an
    // absolute path, and a name ending in .svg.gz; then "true", "1" with a space after it, and
    // "yes".
    desktop.files = {
        {std::string(kSecond) + "a.desktop",
         "[Desktop Entry]\nType=Application\nExec=edit\\s%F\nName=Editor\nName[ja]=エディター\n"
         "Icon=edit.png\nTerminal=true\n"},
        {std::string(kSecond) + "b.desktop", Entry("edit %F", "Icon=/icons/b.svg\nTerminal=1 \n")},
        {std::string(kSecond) + "c.desktop", Entry("edit %F", "Icon=c.svg.gz\nTerminal=yes\n")},
        {"/s2/applications/mimeinfo.cache", Cache("a.desktop;b.desktop;c.desktop")},
    };
    gDesktop = &desktop;
    // The data folder ends in a slash here, yet the entry path expected below has a single one.
    // The language ja_JP.UTF-8 has to lead to the key Name[ja].
    const MimeApplicationFacts facts = {nullptr, "/e1", nullptr, "/s2/", nullptr, "ja_JP.UTF-8",
                                        nullptr, &ReadFakeFile, &FakePathKind, &FakeProgramKind};
    int count = 0;
    DesktopApplication* found = MimeApplications("text/plain", facts, &count);
    ASSERT_EQ(3, count);
    EXPECT_STREQ("a.desktop", found[0].id);
    EXPECT_STREQ("edit\\s%F", found[0].exec);  // as written: the command's reader resolves it
    EXPECT_STREQ("/s2/applications/a.desktop", found[0].entryPath);
    EXPECT_STREQ("エディター", found[0].name);
    // The .png is cut from a bare icon name, while the absolute path and c.svg.gz are expected
    // unchanged.
    EXPECT_STREQ("edit", found[0].icon);
    EXPECT_TRUE(found[0].terminal);
    // With no translated name in the entry, the plain Name is used.
    EXPECT_STREQ("Editor", found[1].name);
    EXPECT_STREQ("/icons/b.svg", found[1].icon);
    EXPECT_TRUE(found[1].terminal);
    EXPECT_STREQ("c.svg.gz", found[2].icon);
    // "yes" is not a boolean value, so the terminal stays off.
    EXPECT_FALSE(found[2].terminal);
    std::free(found);
}

}  // namespace
