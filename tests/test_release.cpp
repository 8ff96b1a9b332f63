// The release packages as a user gets them: the archive unpacked anywhere and played from another folder,
// the Debian package's fields and files, its command played from a tree unpacked by dpkg, and lintian's
// verdict on it.

#include "ShowProcess.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <map>
#include <set>
#include <sstream>
#include <string>
#include <vector>

namespace fs = std::filesystem;

namespace {

constexpr const char* kCleanEnd = "Exited cleanly\n";

// Plays the show through `program`, started in `workingDirectory` (the test's own when empty), presses Escape
// once its window is up, and expects the orderly end.
void ExpectPlaysAndEndsCleanlyOnEscape(const std::string& program, const std::string& workingDirectory) {
    ShowProcess show({}, program, workingDirectory);
    EXPECT_TRUE(PressEscapeWhenShown(show)) << program;
    EXPECT_EQ(show.Wait(), 0) << program;
    EXPECT_TRUE(EndsWith(show.Output(), kCleanEnd)) << show.Output();
}

// Every file under `root` (not the directories), as a path relative to `root` with `prefix` in front.
std::set<std::string> FilesUnder(const fs::path& root, const std::string& prefix = "") {
    std::set<std::string> files;
    for (const auto& entry : fs::recursive_directory_iterator(root))
        if (!entry.is_directory())
            files.insert(prefix + fs::relative(entry.path(), root).string());
    return files;
}

TEST(ReleaseArchive, UnpackedAnywhereItHoldsTheShowAndPlaysFromAnotherFolder) {
    FixtureDir fixture; // the working directory, with an empty data/ of its own that the show must not read
    fs::create_directories(fixture.Path("unpacked"));
    ASSERT_EQ(Shell("tar xzf " RELEASE_ARCHIVE " -C unpacked"), 0);
    const fs::path folder = fixture.Root() / "unpacked" / RELEASE_ARCHIVE_FOLDER;
    std::set<std::string> expected = FilesUnder(SHOW_DATA_DIR, "data/");
    expected.insert({"show", "vrolp", "vrolp.nfo", "LICENSE", "SHA256SUMS"});
    EXPECT_EQ(FilesUnder(folder), expected);
    EXPECT_EQ(Shell("cd " + folder.string() + " && sha256sum --quiet --strict -c SHA256SUMS"), 0);
    std::ifstream sums(folder / "SHA256SUMS");
    const auto lines = std::count(std::istreambuf_iterator<char>(sums), {}, '\n');
    EXPECT_EQ(static_cast<size_t>(lines), expected.size() - 1) << "a line for every other file";

    ExpectPlaysAndEndsCleanlyOnEscape("unpacked/" RELEASE_ARCHIVE_FOLDER "/vrolp", "");
}

// The package's control fields: name -> value (a field of several lines: its first).
std::map<std::string, std::string> PackageFields() {
    std::string info;
    EXPECT_EQ(Shell("dpkg-deb --field " RELEASE_DEB, &info), 0);
    std::map<std::string, std::string> fields;
    std::istringstream lines(info);
    for (std::string line; std::getline(lines, line);) {
        const std::string::size_type colon = line.find(": ");
        if (colon != std::string::npos && line[0] != ' ')
            fields[line.substr(0, colon)] = line.substr(colon + 2);
    }
    return fields;
}

// The package names of a Depends field, alternatives included, without their versions.
std::set<std::string> DependedOn(const std::string& depends) {
    std::string names;
    int depth = 0;
    for (const char c : depends) {
        depth += (c == '(') - (c == ')');
        names += depth > 0 || c == ')' || c == ',' || c == '|' ? ' ' : c;
    }
    std::istringstream words(names);
    return {std::istream_iterator<std::string>(words), std::istream_iterator<std::string>()};
}

TEST(DebianPackage, InfoNamesTheShowAndTheLibrariesItLinks) {
    std::string info;
    ASSERT_EQ(Shell("dpkg-deb --info " RELEASE_DEB, &info), 0);
    EXPECT_NE(info.find(" control "), std::string::npos) << info;
    EXPECT_NE(info.find(" md5sums "), std::string::npos) << info;

    auto fields = PackageFields();
    EXPECT_EQ(fields["Package"], "vrolp");
    EXPECT_EQ(fields["Version"], RELEASE_VERSION);
    EXPECT_EQ(fields["Architecture"], "amd64");
    EXPECT_EQ(fields["Section"], "games");
    const std::set<std::string> depends = DependedOn(fields["Depends"]);
    // SDL 1.2 and its image, mixer and ttf libraries, OpenGL and GLU
    for (const char* runtime : {"libsdl1.2debian", "libsdl-image1.2", "libsdl-mixer1.2", "libsdl-ttf2.0-0",
                                "libgl1", "libglu1-mesa"})
        EXPECT_EQ(depends.count(runtime), 1u) << runtime << " in " << fields["Depends"];
    for (const std::string& name : depends)
        EXPECT_EQ(name.find("-dev"), std::string::npos) << "a build package: " << name;
}

TEST(DebianPackage, ContentsAreInTheirPlaces) {
    std::string listing;
    ASSERT_EQ(Shell("dpkg-deb --contents " RELEASE_DEB, &listing), 0);
    std::map<std::string, std::string> modes; // path -> mode, e.g. "-rwxr-xr-x"
    std::istringstream lines(listing);
    for (std::string line; std::getline(lines, line);) {
        std::istringstream columns(line);
        std::string mode, owner, size, date, time, path;
        columns >> mode >> owner >> size >> date >> time >> path;
        EXPECT_EQ(owner, "root/root") << line;
        EXPECT_TRUE(path.rfind("./usr/", 0) == 0 || path == "./") << "outside /usr: " << line;
        if (mode[0] == '-')
            modes[path.substr(1)] = mode;
    }
    std::map<std::string, std::string> expected = {
        {"/usr/games/vrolp", "-rwxr-xr-x"},
        {"/usr/lib/games/vrolp/show", "-rwxr-xr-x"},
        {"/usr/share/applications/vrolp.desktop", "-rw-r--r--"},
        {"/usr/share/icons/hicolor/64x64/apps/vrolp.png", "-rw-r--r--"},
        {"/usr/share/icons/hicolor/256x256/apps/vrolp.png", "-rw-r--r--"},
        {"/usr/share/man/man6/vrolp.6.gz", "-rw-r--r--"},
        {"/usr/share/doc/vrolp/README.md", "-rw-r--r--"},
        {"/usr/share/doc/vrolp/vrolp.nfo", "-rw-r--r--"},
        {"/usr/share/doc/vrolp/copyright", "-rw-r--r--"},
        {"/usr/share/doc/vrolp/changelog.gz", "-rw-r--r--"},
    };
    for (const std::string& file : FilesUnder(SHOW_DATA_DIR, "/usr/share/games/vrolp/data/"))
        expected[file] = "-rw-r--r--";
    EXPECT_EQ(modes, expected);
}

// Read strictly by Debian's own parser of the format: every Files paragraph with its licence, then every
// licence text that they name.
TEST(DebianPackage, CopyrightFileIsMachineReadableWithBothLicences) {
    const std::string read = R"(
import sys, debian.copyright as dep5
c = dep5.Copyright(sys.stdin, strict=True)
for p in c.all_files_paragraphs(): print(' '.join(p.files), p.license.synopsis)
for p in c.all_license_paragraphs(): print(p.license.synopsis, 'with text' if p.license.text else 'empty')
)";
    std::string parsed;
    ASSERT_EQ(Shell("dpkg-deb --fsys-tarfile " RELEASE_DEB " | tar -xO ./usr/share/doc/vrolp/copyright | "
                    "/usr/bin/python3 -c \"" +
                        read + "\"",
                    &parsed),
              0);
    EXPECT_EQ(parsed, "* Expat\n"
                      "data/* tools/release/icons/* CC-BY-SA-4.0\n"
                      "Expat with text\n"
                      "CC-BY-SA-4.0 with text\n");
}

TEST(DebianPackage, UnpackedItsCommandPlaysFromTheRootFolder) {
    FixtureDir fixture;
    ASSERT_EQ(Shell("dpkg -x " RELEASE_DEB " " + fixture.Path("root")), 0);
    ExpectPlaysAndEndsCleanlyOnEscape(fixture.Path("root/usr/games/vrolp"), "/");
}

TEST(DebianPackage, LintianFindsNoErrors) {
    std::string report;
    EXPECT_EQ(Shell("lintian --fail-on error " RELEASE_DEB " 2>&1", &report), 0) << report;
}

} // namespace
