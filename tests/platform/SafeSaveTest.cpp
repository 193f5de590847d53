/*
 * Checks platform::SaveSafely and SafeSave, which write a document through a temporary file that
 * the caller's writer fills and then put it in the target's place. Each test works in a fresh
 * TempDir, with the fixture's target doc.atx2 inside it. Entries lists what that folder holds
 * afterwards, so a test can require that no temporary file is left behind. The tests cover a new
 * target, replacing an existing one with its mode kept, a writer that throws, errors that must
 * name the target, targets that cannot be replaced, links and hidden names, and a SafeSave dropped
 * without being committed.
 */
#include "platform/SafeSave.h"

#include "orlo/Error.h"
#include "orlo/FileReadStream.h"
#include "orlo/FileWriteStream.h"
#include "tests/support/TempDir.h"

#include <filesystem>
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

namespace {

namespace fs = std::filesystem;

class SafeSaveTest : public ::testing::Test {
protected:
    // Returns the sorted names of the entries directly inside the temp folder, so comparisons do
    // not depend on the order directory_iterator yields them in. Dot-prefixed names are included,
    // which the hidden-file test relies on.
    std::vector<std::string> Entries() const {
        std::vector<std::string> names;
        for (const auto& e : fs::directory_iterator(dir.Path())) {
            names.push_back(e.path().filename().string());
        }
        std::sort(names.begin(), names.end());
        return names;
    }

    // Writes the bytes to path with orlo's stream and flushes before the stream goes out of scope;
    // the writers passed to SaveSafely use it to fill the temporary file. The size is cast to
    // uint32_t, which is ample for the short strings used here.
    static void WriteThrough(const std::string& path, const std::string& bytes) {
        orlo::FileWriteStream out(path);
        out.Write(bytes.data(), static_cast<uint32_t>(bytes.size()));
        out.Flush(true);
    }

    qvxtest::TempDir dir;
    // Declared after dir, so it is built from an existing TempDir; the file itself does not exist
    // until a test creates it.
    std::string target = dir / "doc.atx2";
};

TEST_F(SafeSaveTest, CreatesANewFileAndLeavesNothingElse) {
    // With no existing target, the writer's bytes become the file, and the target is the only
    // entry left, so the temporary file did not stay behind.
    platform::SaveSafely(target, [](const std::string& temp) { WriteThrough(temp, "new"); });
    EXPECT_EQ(qvxtest::ReadWholeFile(target), "new");
    EXPECT_EQ(Entries(), std::vector<std::string>{"doc.atx2"});
}

TEST_F(SafeSaveTest, ReplacesAnExistingFileKeepingItsPermissions) {
    qvxtest::WriteWholeFile(target, "old content");
    // A mode of 0640 lets the check below tell whether the replacement took over the old file's
    // permissions rather than some default mode.
    ASSERT_EQ(::chmod(target.c_str(), 0640), 0);
    platform::SaveSafely(target, [&](const std::string& temp) {
        // The temporary file must sit in the target's own folder, which keeps the final
        // replacement within one file system.
        EXPECT_EQ(fs::path(temp).parent_path(), fs::path(dir.Path()));
        // The old file is untouched until the new one is complete.
        EXPECT_EQ(qvxtest::ReadWholeFile(target), "old content");
        WriteThrough(temp, "replaced");
    });
    EXPECT_EQ(qvxtest::ReadWholeFile(target), "replaced");
    struct stat st;
    ASSERT_EQ(::stat(target.c_str(), &st), 0);
    // Masking with 07777 keeps the permission, setuid, setgid and sticky bits and drops the
    // file-type bits of st_mode.
    EXPECT_EQ(st.st_mode & 07777, 0640u);
    EXPECT_EQ(Entries(), std::vector<std::string>{"doc.atx2"});
}

TEST_F(SafeSaveTest, AFailingWriterLeavesTheOldFileAndNoTemporaryFile) {
    qvxtest::WriteWholeFile(target, "old content");
    // The writer fills part of the temporary file and then throws. SaveSafely must pass the
    // exception on, keep the old content, and delete the half-written temporary file.
    EXPECT_THROW(platform::SaveSafely(target,
                                      [](const std::string& temp) {
                                          WriteThrough(temp, "half");
                                          throw orlo::StreamError(
                                              orlo::StreamError::CompressFailed);
                                      }),
                 orlo::StreamError);
    EXPECT_EQ(qvxtest::ReadWholeFile(target), "old content");
    EXPECT_EQ(Entries(), std::vector<std::string>{"doc.atx2"});
}

TEST_F(SafeSaveTest, ErrorsAboutTheTemporaryFileNameTheTarget) {
    try {
        platform::SaveSafely(target, [](const std::string& temp) {
            // The writer's error names the temporary path, but the caught error must carry the
            // target in both path and message, so the report refers to the file being saved.
            throw orlo::StreamError(orlo::StreamError::WriteFailed, temp);
        });
        FAIL() << "no error";
    } catch (const orlo::StreamError& e) {
        EXPECT_EQ(e.code, orlo::StreamError::WriteFailed);
        EXPECT_EQ(e.path, target);
        EXPECT_EQ(e.message, std::string("ファイルの書き込みに失敗しました。\n\n") + target);
    }
    // No target existed before, and a failed save must neither create one nor leave a temporary
    // file, so the folder ends up empty.
    EXPECT_TRUE(Entries().empty());
}

// One target that SaveSafely must refuse, with the StreamError code it must report.
struct RefusedTarget {
    const char* name;
    int code;
};

TEST_F(SafeSaveTest, RefusesTargetsThatCannotBeReplaced) {
    fs::create_directory(dir / "folder");
    qvxtest::WriteWholeFile(dir / "plain", "x");
    qvxtest::WriteWholeFile(dir / "held", "held content");
    // Keeps held open for reading during the loop; the test expects a target held open this way to
    // be refused with OpenFailed and to keep its content.
    orlo::FileReadStream holder(dir / "held");

    // A parent that does not exist and a parent that is a plain file both give NotFound; a target
    // that is a folder, or a file still held open, gives OpenFailed.
    const RefusedTarget cases[] = {
        {"missing/doc.atx2", orlo::StreamError::NotFound},
        {"plain/doc.atx2", orlo::StreamError::NotFound},
        {"folder", orlo::StreamError::OpenFailed},
        {"held", orlo::StreamError::OpenFailed},
    };
    for (const auto& c : cases) {
        std::string path = dir / c.name;
        bool called = false;
        try {
            // The writer only records that it ran; each case must fail before it is called, so
            // nothing is written for a target that cannot be replaced.
            platform::SaveSafely(path, [&](const std::string&) { called = true; });
            ADD_FAILURE() << c.name << ": no error";
        } catch (const orlo::StreamError& e) {
            EXPECT_EQ(e.code, c.code) << c.name;
            EXPECT_EQ(e.path, path) << c.name;
        }
        EXPECT_FALSE(called) << c.name;
    }
    EXPECT_EQ(qvxtest::ReadWholeFile(dir / "held"), "held content");
    // Only the three entries the test made remain: no temporary file and no folder named missing.
    EXPECT_EQ(Entries(), (std::vector<std::string>{"folder", "held", "plain"}));
}

TEST_F(SafeSaveTest, HiddenFilesKeepTheirNameAndLinksKeepPointingAtTheFile) {
    std::string hidden = dir / ".hidden.atx2";
    qvxtest::WriteWholeFile(hidden, "old");
    std::string link = dir / "link.atx2";
    // link.atx2 points at the hidden file by a relative name. Saving through the link must replace
    // the file it points at and keep the link itself a link.
    ASSERT_EQ(::symlink(".hidden.atx2", link.c_str()), 0);

    platform::SaveSafely(link, [](const std::string& temp) { WriteThrough(temp, "via link"); });
    EXPECT_TRUE(fs::is_symlink(link));
    EXPECT_EQ(qvxtest::ReadWholeFile(hidden), "via link");

    // Saving the hidden file directly must keep its dot-prefixed name, so the link still resolves
    // and reads the new content.
    platform::SaveSafely(hidden, [](const std::string& temp) { WriteThrough(temp, "direct"); });
    EXPECT_EQ(qvxtest::ReadWholeFile(link), "direct");
    EXPECT_EQ(Entries(), (std::vector<std::string>{".hidden.atx2", "link.atx2"}));
}

TEST_F(SafeSaveTest, AnUncommittedSaveRemovesItsTemporaryFile) {
    {
        // While the SafeSave lives, its temporary file is the folder's single entry; leaving the
        // scope without a commit must delete it.
        platform::SafeSave save(target);
        WriteThrough(save.TempPath(), "never committed");
        EXPECT_EQ(Entries().size(), 1u);
    }
    EXPECT_TRUE(Entries().empty());
}

} // namespace
