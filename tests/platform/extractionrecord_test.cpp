// SPDX-License-Identifier: MIT
// The record of extractions: a run killed between extracting a member and
// removing it leaves the member to the next run, which removes it and
// nothing else. The killed runs are forked children of the test.
#include "platform/extractionrecord.h"
#include "support/limitedchild.h"
#include "support/tempprefix.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <gtest/gtest.h>
#include <thread>

namespace
{

const QString kTemp = QStringLiteral("C:\\WINDOWS\\TEMP\\");

class ExtractionRecordTest : public ::testing::Test
{
protected:
    void SetUp() override { prefix.world(); }

    QString temp(const QString& name = {}) const { return prefix.driveC() + QStringLiteral("/WINDOWS/TEMP/") + name; }
    void put(const QString& name, const QByteArray& bytes) const
    {
        prefix.writeFile(QStringLiteral("prefix/drive_c/WINDOWS/TEMP/") + name, bytes);
    }
    QByteArray read(const QString& name) const
    {
        QFile file(temp(name));
        return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray("<gone>");
    }
    QStringList left(const QString& folder) const
    {
        return QDir(folder).entryList(
            QDir::AllEntries | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot, QDir::Name);
    }
    // Runs `body` with a record in a child that then dies without a word,
    // as a killed run does.
    void inAKilledRun(const std::function<void(platform::ExtractionRecord&)>& body)
    {
        const testsupport::ChildOutcome outcome = testsupport::runInChild(
            [&] {
                // Never destroyed: a killed process does not tidy up.
                auto* record = new platform::ExtractionRecord(prefix.world());
                body(*record);
                return 0;
            },
            {});
        ASSERT_TRUE(outcome.ok()) << outcome.describe().toStdString();
    }
    // What a successful extraction does: a fresh file renamed into place.
    void extract(const QString& name, const QByteArray& bytes) const
    {
        put(QStringLiteral(".part"), bytes);
        ASSERT_TRUE(QFile::remove(temp(name)) || !QFileInfo::exists(temp(name)));
        ASSERT_TRUE(QFile::rename(temp(QStringLiteral(".part")), temp(name)));
    }

    testsupport::TempPrefix prefix;
};

TEST_F(ExtractionRecordTest, TheNextRunRemovesWhatAKilledRunExtractedAndNothingElse)
{
    put(QStringLiteral("notes.txt"), "mine");
    put(QStringLiteral("before.bmp"), "the user's, overwritten by the extraction");
    put(QStringLiteral("untried.bmp"), "the user's, never reached");
    put(QStringLiteral("replaced.bmp"), "the user's");
    inAKilledRun([&](platform::ExtractionRecord& record) {
        // Extracted and recorded: the run died before removing them.
        for (const char* name : { "a1.bmp", "before.bmp", "replaced.bmp" }) {
            ASSERT_TRUE(record.willExtract(kTemp, QString::fromUtf8(name)));
            extract(QString::fromUtf8(name), "extracted");
            ASSERT_TRUE(record.extracted(kTemp, QString::fromUtf8(name)));
        }
        // Killed between the extraction and its record.
        ASSERT_TRUE(record.willExtract(kTemp, QStringLiteral("late.bmp")));
        extract(QStringLiteral("late.bmp"), "extracted");
        // Killed before the extraction wrote anything.
        ASSERT_TRUE(record.willExtract(kTemp, QStringLiteral("untried.bmp")));
    });
    // After the run: the user put a file of their own in its place.
    std::this_thread::sleep_for(std::chrono::milliseconds(20));
    ASSERT_TRUE(QFile::remove(temp(QStringLiteral("replaced.bmp"))));
    put(QStringLiteral("replaced.bmp"), "the user's again");
    ASSERT_FALSE(left(prefix.prefix() + QStringLiteral("/extracting")).isEmpty());

    platform::ExtractionRecord next(prefix.world());
    EXPECT_EQ(next.removeLeftovers(), 3);
    EXPECT_EQ(left(temp()), (QStringList { "notes.txt", "replaced.bmp", "untried.bmp" }));
    EXPECT_EQ(read(QStringLiteral("notes.txt")), "mine");
    EXPECT_EQ(read(QStringLiteral("replaced.bmp")), "the user's again");
    EXPECT_EQ(read(QStringLiteral("untried.bmp")), "the user's, never reached");
    EXPECT_EQ(left(prefix.prefix() + QStringLiteral("/extracting")), QStringList());
    EXPECT_EQ(next.removeLeftovers(), 0);
}

TEST_F(ExtractionRecordTest, ALinkOrARunningOwnersFileIsNeverTouched)
{
    put(QStringLiteral("target.txt"), "elsewhere");
    inAKilledRun([&](platform::ExtractionRecord& record) {
        ASSERT_TRUE(record.willExtract(kTemp, QStringLiteral("link.bmp")));
        ASSERT_TRUE(QFile::link(temp(QStringLiteral("target.txt")), temp(QStringLiteral("link.bmp"))));
    });
    // This process runs: its record stays until it has gone.
    platform::ExtractionRecord running(prefix.world());
    ASSERT_TRUE(running.willExtract(kTemp, QStringLiteral("busy.bmp")));
    extract(QStringLiteral("busy.bmp"), "in use");
    ASSERT_TRUE(running.extracted(kTemp, QStringLiteral("busy.bmp")));

    platform::ExtractionRecord next(prefix.world());
    EXPECT_EQ(next.removeLeftovers(), 0);
    EXPECT_EQ(left(temp()), (QStringList { "busy.bmp", "link.bmp", "target.txt" }));
}

TEST_F(ExtractionRecordTest, ARunThatRemovesWhatItExtractedLeavesNoRecord)
{
    {
        platform::ExtractionRecord record(prefix.world());
        ASSERT_TRUE(record.willExtract(kTemp, QStringLiteral("a.bmp")));
        extract(QStringLiteral("a.bmp"), "x");
        ASSERT_TRUE(record.extracted(kTemp, QStringLiteral("a.bmp")));
        ASSERT_TRUE(QFile::remove(temp(QStringLiteral("a.bmp"))));
        ASSERT_TRUE(record.willExtract(kTemp, QStringLiteral("b.bmp")));
        ASSERT_TRUE(record.forget(kTemp, QStringLiteral("b.bmp"))) << "the extraction failed";
        EXPECT_EQ(left(prefix.prefix() + QStringLiteral("/extracting")), QStringList());
    }
    EXPECT_EQ(left(prefix.prefix() + QStringLiteral("/extracting")), QStringList());
}

} // namespace
