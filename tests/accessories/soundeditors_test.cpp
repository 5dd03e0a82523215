// SPDX-License-Identifier: MIT
// SNDREC32.EXE and SOUNDREC.EXE, the WAV editors the settings name by
// default: each hands its argument, untouched, to the first sound editor
// of the desktop that is installed.
#include "support/qtgtest.h"
#include "support/tempprefix.h"

#include <QFile>
#include <QProcess>
#include <gtest/gtest.h>

namespace
{

// The program to run, the editors given stubs in the private bin directory, and the stub that is
// expected to run.
struct StandInCase {
    const char* name;
    const char* program;
    QStringList installed;
    const char* expected; // which editor ran
};
VMX_PRINTS_AS_NAME(StandInCase)

class SoundEditorStandIn : public ::testing::TestWithParam<StandInCase>
{
};

TEST_P(SoundEditorStandIn, HandsTheFileToTheFirstEditorInstalled)
{
    const StandInCase& c = GetParam();
    testsupport::TempPrefix prefix;
    const QString bin = prefix.root() + QStringLiteral("/bin");
    const QString record = prefix.root() + QStringLiteral("/ran");
    // Each stub writes its own name and then every argument on a line of its own to $RECORD. This
    // lets the test see both which editor ran and how the arguments arrived.
    for (const QString& editor : c.installed) {
        prefix.writeFile(QStringLiteral("bin/") + editor,
            QStringLiteral("#!/bin/sh\necho %1 > \"$RECORD\"\nprintf '%s\\n' \"$@\" >> \"$RECORD\"\n")
                .arg(editor)
                .toUtf8());
        QFile::setPermissions(bin + u'/' + editor, QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
    }
    // The name begins with "-x" and holds "$(touch y)", a semicolon, a space and non-ASCII
    // characters. It has to arrive as one line, and y must never be created, which shows that no
    // shell evaluated it.
    const QString file = prefix.root() + QStringLiteral("/-x $(touch y); 星 空.WAV");
    QProcess standIn;
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    // PATH holds only the stubs, so an editor that is not listed here cannot be found anywhere.
    env.insert(QStringLiteral("PATH"), bin);
    env.insert(QStringLiteral("RECORD"), record);
    standIn.setProcessEnvironment(env);
    standIn.setWorkingDirectory(prefix.root());
    standIn.start(QStringLiteral(VELLUMAX_BIN_DIR "/") + QString::fromUtf8(c.program), { file });
    ASSERT_TRUE(standIn.waitForFinished(20000));
    EXPECT_EQ(standIn.exitCode(), 0);
    QFile ran(record);
    ASSERT_TRUE(ran.open(QIODevice::ReadOnly));
    EXPECT_EQ(QString::fromUtf8(ran.readAll()), QString::fromUtf8(c.expected) + u'\n' + file + u'\n');
    EXPECT_FALSE(QFile::exists(prefix.root() + QStringLiteral("/y")));
}

// With both editors installed, audacity runs, so audacity is tried before kwave.
INSTANTIATE_TEST_SUITE_P(SoundPlayer, SoundEditorStandIn,
    ::testing::Values(StandInCase { "bothInstalled", "SNDREC32.EXE",
                          { QStringLiteral("kwave"), QStringLiteral("audacity") }, "audacity" },
        StandInCase { "onlyTheSecond", "SNDREC32.EXE", { QStringLiteral("kwave") }, "kwave" },
        StandInCase { "theOtherName", "SOUNDREC.EXE", { QStringLiteral("audacity") }, "audacity" }),
    [](const auto& info) { return std::string(info.param.name); });

} // namespace
