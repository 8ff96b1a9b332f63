// The release packages as a user gets them: the archive unpacked anywhere and played from another folder,
// the libraries it carries, the archive played in a minimal Debian root that has only the platform, the
// Debian package's fields and files, its command played from a tree unpacked by dpkg, and lintian's verdict
// on it.

#include "RgbImage.h"
#include "ShowProcess.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <map>
#include <regex>
#include <set>
#include <sstream>
#include <string>
#include <thread>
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

// Libraries that the archive must carry, by the Debian package they come from: SDL and its helpers, GLU, and
// some of what they load in turn (pictures, sound, fonts).
const std::map<std::string, std::string> kCarried = {
    {"libSDL-1.2.so.0", "libsdl1.2-compat"},
    {"libSDL2-2.0.so.0", "libsdl2-2.0-0"},
    {"libSDL_image-1.2.so.0", "libsdl-image1.2"},
    {"libSDL_mixer-1.2.so.0", "libsdl-mixer1.2"},
    {"libSDL_ttf-2.0.so.0", "libsdl-ttf2.0-0"},
    {"libGLU.so.1", "libglu1-mesa"},
    {"libpng16.so.16", "libpng16-16"},
    {"libvorbisfile.so.3", "libvorbisfile3"},
    {"libfreetype.so.6", "libfreetype6"},
    {"libpulse.so.0", "libpulse0"},
};

// The archive unpacked into the fixture's unpacked/: its folder there.
fs::path Unpack(const FixtureDir& fixture) {
    fs::create_directories(fixture.Path("unpacked"));
    EXPECT_EQ(Shell("tar xzf " RELEASE_ARCHIVE " -C " + fixture.Path("unpacked")), 0);
    return fixture.Root() / "unpacked" / RELEASE_ARCHIVE_FOLDER;
}

TEST(ReleaseArchive, UnpackedAnywhereItHoldsTheShowAndPlaysFromAnotherFolder) {
    FixtureDir fixture; // the working directory, with an empty data/ of its own that the show must not read
    const fs::path folder = Unpack(fixture);
    std::set<std::string> expected = FilesUnder(SHOW_DATA_DIR, "data/");
    expected.insert({"show", "vrolp", "vrolp.nfo", "LICENSE", "SHA256SUMS"});
    for (const char* carried : {"lib", "licenses"}) // what they hold: the next test
        expected.merge(FilesUnder(folder / carried, std::string(carried) + "/"));
    EXPECT_EQ(FilesUnder(folder), expected);
    EXPECT_EQ(Shell("cd " + folder.string() + " && sha256sum --quiet --strict -c SHA256SUMS"), 0);
    std::ifstream sums(folder / "SHA256SUMS");
    const auto lines = std::count(std::istreambuf_iterator<char>(sums), {}, '\n');
    EXPECT_EQ(static_cast<size_t>(lines), expected.size() - 1) << "a line for every other file";

    ExpectPlaysAndEndsCleanlyOnEscape("unpacked/" RELEASE_ARCHIVE_FOLDER "/vrolp", "");
}

// SDL and its helpers with what they load, SDL 2 among them (the compatibility layer opens it by name), each
// with its Debian package's licence and version; never the platform's own libraries; and the info file says
// which glibc.
TEST(ReleaseArchive, CarriesItsLibrariesWithTheirLicencesButNotThePlatforms) {
    FixtureDir fixture;
    const fs::path folder = Unpack(fixture);
    std::ifstream list(folder / "licenses/PACKAGES"); // "package version (source: package)" lines
    const std::string packages = "\n" + std::string(std::istreambuf_iterator<char>(list), {});
    for (const auto& [library, package] : kCarried) {
        EXPECT_TRUE(fs::is_regular_file(folder / "lib" / library)) << library;
        EXPECT_GT(fs::file_size(folder / "licenses" / (package + ".copyright")), 0u) << package;
        const std::string::size_type line = packages.find("\n" + package + " ");
        EXPECT_NE(line, std::string::npos) << package << " in" << packages;
        EXPECT_EQ(packages.find("\n" + package + " ", line + 1), std::string::npos) << package << " twice";
    }
    for (const char* platform :
         {"libc.so.6", "libm.so.6", "libGL.so.1", "libGLX.so.0", "libgbm.so.1", "libX11.so.6", "libxcb.so.1",
          "libstdc++.so.6", "libgcc_s.so.1", "libz.so.1"})
        EXPECT_FALSE(fs::exists(folder / "lib" / platform)) << platform;

    std::ifstream file(folder / "vrolp.nfo");
    const std::string info{std::istreambuf_iterator<char>(file), {}};
    EXPECT_TRUE(std::regex_search(info, std::regex("glibc 2\\.[0-9]+ or later"))) << info;
    EXPECT_TRUE(std::regex_search(info, std::regex("GLIBCXX_3\\.4\\.[0-9]+"))) << info;
    EXPECT_EQ(info.find('@'), std::string::npos) << "a value left out:\n" << info;
}

// In a Debian root of the platform alone (tests/release/minimal-root), which has none of the libraries that
// the archive must carry, every library is found, and the archive plays under chroot on this display from
// another folder. Skipped, with minimal-root's reason, where the machine can make or enter no such root.
TEST(ReleaseArchive, PlaysInARootThatHasOnlyThePlatform) {
    std::string root;
    const int made = Shell(MINIMAL_ROOT, &root);
    if (made == MINIMAL_ROOT_SKIPPED)
        GTEST_SKIP() << root;
    ASSERT_EQ(made, 0) << "the minimal root was not made: its message is above";
    root.erase(root.find_last_not_of('\n') + 1);
    FixtureDir fixture; // /mnt in the root, and the show's working directory there
    const fs::path folder = Unpack(fixture);
    for (const auto& carried : kCarried)
        EXPECT_FALSE(fs::exists(root + "/usr/lib/x86_64-linux-gnu/" + carried.first)) << carried.first;

    const std::string inRoot = IN_ROOT " " + root + " " + fixture.Root().string() + " ";
    std::string found;
    EXPECT_EQ(Shell(inRoot + "sh -c 'ldd unpacked/" RELEASE_ARCHIVE_FOLDER
                             "/show unpacked/" RELEASE_ARCHIVE_FOLDER "/lib/*' 2>&1",
                    &found),
              0)
        << found;
    EXPECT_EQ(found.find("not found"), std::string::npos) << found;
    EXPECT_NE(found.find("libSDL-1.2.so.0 => /mnt/unpacked/" RELEASE_ARCHIVE_FOLDER "/lib/"),
              std::string::npos)
        << found;

    // The show's window must name the show's process: the command execs its way to the launcher.
    const std::string play = fixture.Path("play-in-root");
    std::ofstream(play) << "#!/bin/sh\nexec " << inRoot << "unpacked/" RELEASE_ARCHIVE_FOLDER "/vrolp\n";
    fs::permissions(play, fs::perms::owner_exec, fs::perm_options::add);
    ExpectPlaysAndEndsCleanlyOnEscape(play, "");
}

// The package's control fields: name -> value (a field of several lines: its first).
std::map<std::string, std::string> PackageFields(const std::string& deb = RELEASE_DEB) {
    std::string info;
    EXPECT_EQ(Shell("dpkg-deb --field " + deb, &info), 0);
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
        {"/usr/share/applications/" RELEASE_ID ".desktop", "-rw-r--r--"},
        {"/usr/share/metainfo/" RELEASE_ID ".metainfo.xml", "-rw-r--r--"},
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
    for (const char* screenshot : {"title", "climb", "tunnel", "metaballs"})
        expected["/usr/share/doc/vrolp/screenshots/" + std::string(screenshot) + ".png"] = "-rw-r--r--";
    EXPECT_EQ(modes, expected);
}

// AppStream's validator, strict (not even a remark) on the package's tree: the metainfo with the menu entry
// that it launches; and each screenshot it names is in the package, a frame of the show at the size given.
TEST(DebianPackage, MetainfoIsValidAndItsScreenshotsAreFramesInThePackage) {
    FixtureDir fixture;
    ASSERT_EQ(Shell("dpkg -x " RELEASE_DEB " " + fixture.Path("root")), 0);
    std::string report;
    EXPECT_EQ(
        Shell("appstreamcli validate-tree --strict --no-net " + fixture.Path("root") + " 2>&1", &report), 0)
        << report;
    EXPECT_EQ(Shell("appstreamcli validate --strict --no-net " +
                        fixture.Path("root/usr/share/metainfo/" RELEASE_ID ".metainfo.xml") + " 2>&1",
                    &report),
              0)
        << report;

    std::ifstream file(fixture.Path("root/usr/share/metainfo/" RELEASE_ID ".metainfo.xml"));
    const std::string metainfo{std::istreambuf_iterator<char>(file), {}};
    EXPECT_NE(metainfo.find("<release version=\"" RELEASE_VERSION "\""), std::string::npos) << metainfo;
    const std::regex image(
        "<image type=\"source\" width=\"1024\" height=\"768\">https://[^<]*/([^/<]+)</image>");
    int screenshots = 0;
    for (std::sregex_iterator i(metainfo.begin(), metainfo.end(), image), end; i != end; ++i, ++screenshots) {
        const std::string png = fixture.Path("root/usr/share/doc/vrolp/screenshots/" + (*i)[1].str());
        std::string size;
        EXPECT_EQ(Shell("file -b " + png, &size), 0);
        EXPECT_NE(size.find("PNG image data, 1024 x 768"), std::string::npos) << png << ": " << size;
    }
    EXPECT_EQ(screenshots, 4);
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

void ExpectLintianFindsNoErrors(const std::string& deb) {
    std::string report;
    EXPECT_EQ(Shell("lintian --fail-on error " + deb + " 2>&1", &report), 0) << report;
}

TEST(DebianPackage, LintianFindsNoErrors) {
    ExpectLintianFindsNoErrors(RELEASE_DEB);
}

// The arm64 release (`make release-arm64`), checked on this machine under emulation: qemu-user runs the arm64
// programs, which draw with Mesa's arm64 software driver. `make test-arm64` makes the cross build and runs
// these with VROLP_ARM64_BUILD naming it; elsewhere they are skipped.
class Arm64Release : public testing::Test {
protected:
    void SetUp() override {
        const char* build = std::getenv("VROLP_ARM64_BUILD");
        if (!build)
            GTEST_SKIP() << "the arm64 checks run in `make test-arm64`: they need the cross packages of "
                            "`scripts/install-deps arm64`, a cross build, and minutes under emulation";
        this->build = build;
        packages = this->build + "/packages/";
    }
    std::string build;
    std::string packages;
};

TEST_F(Arm64Release, DebianPackageIsForArm64AndLintianFindsNoErrors) {
    const std::string deb = packages + "vrolp_" RELEASE_VERSION "_arm64.deb";
    auto fields = PackageFields(deb);
    EXPECT_EQ(fields["Architecture"], "arm64");
    EXPECT_EQ(DependedOn(fields["Depends"]), DependedOn(PackageFields()["Depends"])) << "the same as amd64's";
    ExpectLintianFindsNoErrors(deb);
}

// The frames that the arm64 offline renderer draws, under emulation, against this machine's: one in each
// scene and the ticks across the hand-over from the tunnel to the metaballs, each reached by a seek.
const char* const kComparedFrames =
    "5,18,31.5,48,68,87,105,120,129,150,96.261,96.294,96.327,96.36,96.393,96.426,"
    "96.459";
constexpr size_t kComparedFrameCount = 17;

// The frames that differ, by a part of their file names: how close they must stay (PSNR over the RGB
// channels; a frame of another tick or scene scores below 30 dB) and why they differ. Every other frame is
// equal pixel for pixel. The geometry is not the cause: an arm64 build without fused multiply-adds
// (-ffp-contract=off) differs in the same pixels. The driver is: the pixels that differ, by 2 or 3 steps of
// 255 at most, are those of filtered textures, which Mesa's software driver samples and blends with code of
// its own for each processor, rounding otherwise on arm64 than on x86-64. Pixel maps, and textures drawn a
// texel per pixel, come out the same.
struct FrameDifference {
    double minPsnrDb;
    const char* why;
};
const std::map<std::string, FrameDifference> kDifferingFrames = {
    {"scene4_CCredits", {55, "credits and background, filtered and blended (56.8 dB)"}},
    {"scene5_CTunnel", {48, "the tunnel's mipmapped walls, to its last frame (49.4-50.2 dB)"}},
    {"t0105.006_scene6", {56, "the metaball surface's sphere map, filtered (57.8 dB)"}},
};

TEST_F(Arm64Release, OfflineRendererDrawsThisMachinesFramesOrExplainsTheDifference) {
    FixtureDir fixture;
    const std::string render = " frames --seek --at " + std::string(kComparedFrames) + " --out ";
    ASSERT_EQ(Shell("cd " SHOW_SOURCE_DIR " && " SHOW_RENDER_BINARY + render + fixture.Path("x86-64/") +
                    " >/dev/null && qemu-aarch64-static " + build + "/tools/render/show-render" + render +
                    fixture.Path("arm64/") + " >/dev/null"),
              0);
    const std::set<std::string> frames = FilesUnder(fixture.Path("x86-64"));
    EXPECT_EQ(frames.size(), kComparedFrameCount);
    EXPECT_EQ(FilesUnder(fixture.Path("arm64")), frames) << "the same ticks in the same scenes";
    for (const std::string& frame : frames) {
        RgbImage native, arm64;
        std::string error;
        ASSERT_TRUE(ReadPng(fixture.Path("x86-64/" + frame), native, error)) << error;
        ASSERT_TRUE(ReadPng(fixture.Path("arm64/" + frame), arm64, error)) << error;
        const double psnr = PsnrDb(native, arm64);
        const auto differing =
            std::find_if(kDifferingFrames.begin(), kDifferingFrames.end(),
                         [&](const auto& entry) { return frame.find(entry.first) != std::string::npos; });
        std::printf("%s: %s\n", frame.c_str(),
                    std::isinf(psnr) ? "equal" : ("PSNR " + std::to_string(psnr) + " dB").c_str());
        if (differing == kDifferingFrames.end())
            EXPECT_TRUE(std::isinf(psnr)) << frame << ": PSNR " << psnr << " dB, expected equal";
        else
            EXPECT_GE(psnr, differing->second.minPsnrDb) << frame << ": " << differing->second.why;
    }
}

// The launcher of the arm64 archive, unpacked anywhere and run from another folder, plays the show (the
// kernel hands the arm64 binary to the emulator: tests/release/arm64-run) for a few seconds, then Escape.
TEST_F(Arm64Release, ArchivePlaysUnderEmulationAndEndsCleanlyOnEscape) {
    constexpr auto kPlaying = std::chrono::seconds(5);
    const std::string folder = "vrolp-" RELEASE_VERSION "-linux-arm64";
    FixtureDir fixture;
    ASSERT_EQ(Shell("tar xzf " + packages + folder + ".tar.gz -C " + fixture.Path("")), 0);
    const std::string play = fixture.Path("play-emulated");
    std::ofstream(play) << "#!/bin/sh\nexec " ARM64_RUN " " << folder << "/vrolp\n";
    fs::permissions(play, fs::perms::owner_exec, fs::perm_options::add);

    ShowProcess show({}, play);
    ASSERT_TRUE(PressKeysWhenShown(show, "shift")) << "no window: " << show.Output(); // a key it ignores
    std::this_thread::sleep_for(kPlaying);
    EXPECT_TRUE(PressEscapeWhenShown(show));
    EXPECT_EQ(show.Wait(std::chrono::seconds(300)), 0);
    EXPECT_TRUE(EndsWith(show.Output(), kCleanEnd)) << show.Output();
}

} // namespace
