/*
 * Checks how a help file name is turned into a path. The tests build a scratch install tree, put
 * empty files at chosen places and compare the resolved path, as text, with the expected one. The
 * work and program folders are passed as arguments, so no test has to change the process's own
 * current directory. A table covers the search order and odd names; the tests after it cover a
 * folder of the same name, absolute names and the candidate list.
 */
#include "HelpFile.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <gtest/gtest.h>

namespace {

// A scratch tree: work/ is the current directory, install/bin holds the viewer, install/share/kestrova
// its data.
class HelpFileResolution : public testing::Test {
protected:
    void SetUp() override {
        ASSERT_TRUE(root.isValid());
        for (const char* folder : {"work/sub", "install/bin", "install/share/kestrova"})
            ASSERT_TRUE(QDir(root.path()).mkpath(folder));
    }
    // Results are compared as strings, so the path is cleaned to one spelling, without doubled
    // slashes or dot segments.
    QString path(const QString& relative) const { return QDir::cleanPath(root.path() + "/" + relative); }
    // Opening for writing creates an empty file but no missing folder, so the parent must exist
    // already.
    void touch(const QString& relative) const {
        QFile file(path(relative));
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    }
    QString resolve(const QString& name) const {
        return help::resolveHelpFile(name, path("work"), path("install/bin"));
    }

    QTemporaryDir root;
};

struct ResolutionCase {
    const char* name;
    std::vector<const char*> files; // relative to the scratch root
    const char* argument;
    const char* expected; // relative to the scratch root; empty when nothing is found
};

class HelpFileResolutionCases : public HelpFileResolution,
                                public testing::WithParamInterface<ResolutionCase> {};

TEST_P(HelpFileResolutionCases, FindTheFirstPlaceThatHoldsTheFile) {
    for (const char* file : GetParam().files)
        touch(file);
    // An empty expectation has to stay empty: path("") would give the scratch root itself.
    const QString expected = *GetParam().expected ? path(GetParam().expected) : QString();
    EXPECT_EQ(resolve(GetParam().argument), expected);
}

// With its folders kept, "../../secret.hlp" taken from install/bin would reach secret.hlp in the
// scratch root, so the empty result shows that they are dropped there.
INSTANTIATE_TEST_SUITE_P(
    Cases, HelpFileResolutionCases,
    testing::Values(
        ResolutionCase{
            "CurrentDirectoryFirst",
            {"work/kestrova.hlp", "install/bin/kestrova.hlp", "install/share/kestrova/kestrova.hlp"},
            "kestrova.hlp",
            "work/kestrova.hlp"},
        ResolutionCase{"BesideTheProgram",
                       {"install/bin/kestrova.hlp", "install/share/kestrova/kestrova.hlp"},
                       "kestrova.hlp",
                       "install/bin/kestrova.hlp"},
        ResolutionCase{"SharedDataFolder",
                       {"install/share/kestrova/kestrova.hlp"},
                       "kestrova.hlp",
                       "install/share/kestrova/kestrova.hlp"},
        ResolutionCase{"NowhereFound", {}, "kestrova.hlp", ""},
        ResolutionCase{"RelativeFolderInName", {"work/sub/guide.hlp"}, "sub/guide.hlp", "work/sub/guide.hlp"},
        ResolutionCase{"FoldersInNameAreDroppedElsewhere",
                       {"install/share/kestrova/kestrova.hlp"},
                       "../../elsewhere/kestrova.hlp",
                       "install/share/kestrova/kestrova.hlp"},
        ResolutionCase{"ClimbingNameDoesNotLeaveTheProgramsFolders", {"secret.hlp"}, "../../secret.hlp", ""},
        ResolutionCase{"EmptyName", {"work/kestrova.hlp"}, "", ""}),
    [](const testing::TestParamInfo<ResolutionCase>& info) { return std::string(info.param.name); });

// A bare existence check would stop at the folder in work, the first place searched.
TEST_F(HelpFileResolution, AFolderOfThatNameIsNotTheFile) {
    ASSERT_TRUE(QDir(path("work")).mkdir("kestrova.hlp"));
    touch("install/bin/kestrova.hlp");
    EXPECT_EQ(resolve("kestrova.hlp"), path("install/bin/kestrova.hlp"));
}

TEST_F(HelpFileResolution, AnAbsoluteNameIsUsedAsItIs) {
    touch("install/share/kestrova/kestrova.hlp");
    const QString absolute = path("install/share/kestrova/kestrova.hlp");
    EXPECT_EQ(resolve(absolute), absolute);
}

// No file is created here, so the list must not depend on what exists. The docs folder is kept
// under the current directory and dropped in the other two places.
TEST_F(HelpFileResolution, CandidatesListEveryPlaceInOrder) {
    EXPECT_EQ(help::helpFileCandidates("docs/kestrova.hlp", path("work"), path("install/bin")),
              (QStringList{path("work/docs/kestrova.hlp"), path("install/bin/kestrova.hlp"),
                           path("install/share/kestrova/kestrova.hlp")}));
}

} // namespace
