// SPDX-License-Identifier: MIT
// The shared LZH corpus against Debian's lhasa tool: what `lhasa t` accepts
// lists and extracts through the library with the same names and data;
// what it rejects, the library rejects too; nothing is written outside the
// target directory.
#include "library.h"

#include "support/qtgtest.h"
#include "support/tempprefix.h"

#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <QRegularExpression>
#include <QStandardPaths>
#include <gtest/gtest.h>

using unlha32test::fileCount;
using unlha32test::Library;
using unlha32test::programMemberNames;
using unlha32test::run;

namespace
{

struct CorpusCase {
    std::string name; // the archive's path in the corpus, as a test name
    QString path;
};
inline void PrintTo(const CorpusCase& c, std::ostream* os) { *os << c.name; }

std::vector<CorpusCase> corpusCases()
{
    std::vector<CorpusCase> cases;
    const QDir root(QStringLiteral(VELLUMAX_CORPUS_DIR));
    QDirIterator it(root.path(), QDir::Files, QDirIterator::Subdirectories);
    while (it.hasNext()) {
        const QString path = it.next();
        if (path.endsWith(QStringLiteral(".md")))
            continue;
        std::string name = root.relativeFilePath(path).toStdString();
        for (char& c : name) {
            if (!std::isalnum(static_cast<unsigned char>(c)))
                c = '_';
        }
        cases.push_back({ name, path });
    }
    std::sort(cases.begin(), cases.end(), [](const auto& a, const auto& b) { return a.name < b.name; });
    if (cases.empty())
        cases.push_back({ "corpus_missing", QString() });
    return cases;
}

struct Reference {
    int testCode = -1;
    QStringList names; // bare file names of file entries, in order
    QByteArray data; // every file entry's data, in order
};

int runTool(const QStringList& args, QByteArray* out = nullptr)
{
    QProcess proc;
    proc.start(QStringLiteral("lhasa"), args);
    if (!proc.waitForFinished(120000))
        return -1;
    if (out)
        *out = proc.readAllStandardOutput();
    return proc.exitStatus() == QProcess::NormalExit ? proc.exitCode() : -1;
}

Reference reference(const QString& archive)
{
    Reference ref;
    ref.testCode = runTool({ QStringLiteral("t"), archive });
    QByteArray listing;
    runTool({ QStringLiteral("v"), archive }, &listing);
    static const QRegularExpression row(QStringLiteral(R"((-[a-z0-9]{3}-) ([0-9a-f]{4}) (.{12}) (.*)$)"));
    for (const QByteArray& line : listing.split('\n')) {
        const auto m = row.match(QString::fromLatin1(line));
        if (!m.hasMatch() || m.captured(1) == QStringLiteral("-lhd-"))
            continue;
        const QString path = m.captured(4);
        ref.names << path.mid(path.lastIndexOf(u'/') + 1);
    }
    return ref;
}

class CorpusTest : public ::testing::TestWithParam<CorpusCase>
{
};

TEST_P(CorpusTest, AgreesWithLhasa)
{
    const CorpusCase& c = GetParam();
    ASSERT_FALSE(c.path.isEmpty()) << "the LZH corpus is missing: " VELLUMAX_CORPUS_DIR;
    ASSERT_TRUE(Library::get().error.isEmpty()) << Library::get().error.toStdString();
    if (QStandardPaths::findExecutable(QStringLiteral("lhasa")).isEmpty())
        GTEST_SKIP() << "lhasa (Debian package lhasa) is not installed";

    testsupport::TempPrefix prefix;
    platform::DosWorld& world = prefix.world();
    const QString dos = world.toDos(c.path).valueOr(QString());
    ASSERT_FALSE(dos.isEmpty());
    const QString parent = prefix.driveC() + QStringLiteral("/OUT");
    const QString target = parent + QStringLiteral("/TARGET");
    ASSERT_TRUE(QDir().mkpath(target));

    const Reference ref = reference(c.path);
    const int n = fileCount(dos);
    const auto listed = run(QStringLiteral("v  \"%1\"").arg(dos));
    const QStringList names = n >= 0 ? programMemberNames(listed.output, n) : QStringList();
    QStringList failed;
    for (const QString& name : names) {
        const auto result = run(QStringLiteral("e -n  \"%1\" C:\\OUT\\TARGET\\ %2").arg(dos, name), 8000);
        if (result.code != 0)
            failed << name;
    }

    if (ref.testCode == 0) {
        ASSERT_GE(n, 0) << listed.output.toStdString();
        EXPECT_EQ(listed.code, 0);
        EXPECT_EQ(failed, QStringList());
        // Names agree where lhasa prints them as stored (it shows bytes it
        // will not print as "?", and splits Shift_JIS names at 0x5C).
        ASSERT_EQ(names.size(), ref.names.size());
        for (int i = 0; i < names.size(); ++i) {
            if (!ref.names[i].contains(u'?')) {
                EXPECT_EQ(names[i], ref.names[i].toLower()) << i;
            }
        }
        // The data: what `lhasa p` prints, member after member, when every
        // name is distinct (otherwise the first of a name wins here).
        QStringList distinct = names;
        distinct.removeDuplicates();
        qint64 total = 0;
        for (const QString& name : distinct)
            total += QFileInfo(target + u'/' + name).size();
        if (distinct.size() == names.size() && total < 8 * 1024 * 1024) {
            QByteArray expected;
            ASSERT_EQ(runTool({ QStringLiteral("pq"), c.path }, &expected), 0);
            QByteArray ours;
            for (const QString& name : names) {
                QFile file(target + u'/' + name);
                ASSERT_TRUE(file.open(QIODevice::ReadOnly)) << name.toStdString();
                ours += file.readAll();
            }
            EXPECT_TRUE(ours == expected) << "extracted data differs from lhasa's";
        }
    } else {
        EXPECT_TRUE(n < 0 || !failed.isEmpty()) << "lhasa rejects this archive, the library accepted it";
    }

    // Only plain files, directly in the target; nothing beside it.
    EXPECT_EQ(QDir(parent).entryList(QDir::AllEntries | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot),
        QStringList({ "TARGET" }));
    for (const QFileInfo& info :
        QDir(target).entryInfoList(QDir::AllEntries | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot)) {
        EXPECT_TRUE(info.isFile() && !info.isSymLink()) << info.fileName().toStdString();
        EXPECT_FALSE(info.fileName().startsWith(u'.'))
            << "a temporary file was left: " << info.fileName().toStdString();
    }
}

INSTANTIATE_TEST_SUITE_P(Corpus, CorpusTest, ::testing::ValuesIn(corpusCases()),
    [](const ::testing::TestParamInfo<CorpusCase>& info) { return info.param.name; });

} // namespace
