// SPDX-License-Identifier: MIT
// The shared LZH corpus against Debian's lhasa tool: what `lhasa t` accepts
// lists and extracts through the library with the same names and data;
// what it rejects, the library rejects too; nothing is written outside the
// target directory. Without lhasa, what it said is read from the stored
// listings (tests/data/corpus-listings.txt, made by
// tests/data/make-corpus-listings.sh); with it, the stored listings must
// still agree.
#include "library.h"

#include "support/qtgtest.h"
#include "support/tempprefix.h"

#include <QCryptographicHash>
#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <QRegularExpression>
#include <QStandardPaths>
#include <gtest/gtest.h>
#include <map>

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
    QByteArray dataSha256; // hex, of every file entry's data in order; empty when lhasa cannot print it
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

QByteArray sha256(const QByteArray& data) { return QCryptographicHash::hash(data, QCryptographicHash::Sha256).toHex(); }

// The names of the file entries of a `lhasa v` listing.
QStringList listedNames(const QList<QByteArray>& lines)
{
    static const QRegularExpression row(QStringLiteral(R"((-[a-z0-9]{3}-) ([0-9a-f]{4}) (.{12}) (.*)$)"));
    QStringList names;
    for (const QByteArray& line : lines) {
        const auto m = row.match(QString::fromLatin1(line));
        if (!m.hasMatch() || m.captured(1) == QStringLiteral("-lhd-"))
            continue;
        const QString path = m.captured(4);
        names << path.mid(path.lastIndexOf(u'/') + 1);
    }
    return names;
}

Reference reference(const QString& archive)
{
    Reference ref;
    ref.testCode = runTool({ QStringLiteral("t"), archive });
    QByteArray listing;
    runTool({ QStringLiteral("v"), archive }, &listing);
    ref.names = listedNames(listing.split('\n'));
    return ref;
}

// What `lhasa pq` prints of the archive, hashed; empty when it fails. Only
// where the data is compared: a huge archive takes long to print.
QByteArray printedSha256(const QString& archive)
{
    QByteArray data;
    return runTool({ QStringLiteral("pq"), archive }, &data) == 0 ? sha256(data) : QByteArray();
}

// What lhasa said of each archive, by its path inside the corpus.
const std::map<QString, Reference>& storedReferences()
{
    static const std::map<QString, Reference> stored = [] {
        std::map<QString, Reference> refs;
        QFile file(QStringLiteral(VELLUMAX_TESTDATA_DIR "/corpus-listings.txt"));
        if (!file.open(QIODevice::ReadOnly))
            return refs;
        Reference* current = nullptr;
        QList<QByteArray> rows;
        auto close = [&] {
            if (current)
                current->names = listedNames(rows);
            rows.clear();
        };
        for (const QByteArray& line : file.readAll().split('\n')) {
            if (line.startsWith("== ")) {
                close();
                current = &refs[QString::fromUtf8(line.mid(3))];
            } else if (current && line.startsWith("test ")) {
                current->testCode = line.mid(5).toInt();
            } else if (current && line.startsWith("data ")) {
                current->dataSha256 = line.mid(5);
            } else if (current && line.startsWith("| ")) {
                rows << line.mid(2);
            }
        }
        close();
        return refs;
    }();
    return stored;
}

class CorpusTest : public ::testing::TestWithParam<CorpusCase>
{
};

TEST_P(CorpusTest, AgreesWithLhasa)
{
    const CorpusCase& c = GetParam();
    ASSERT_FALSE(c.path.isEmpty()) << "the LZH corpus is missing: " VELLUMAX_CORPUS_DIR;
    ASSERT_TRUE(Library::get().error.isEmpty()) << Library::get().error.toStdString();
    const QString inCorpus = QDir(QStringLiteral(VELLUMAX_CORPUS_DIR)).relativeFilePath(c.path);
    const auto stored = storedReferences().find(inCorpus);
    const bool live = !QStandardPaths::findExecutable(QStringLiteral("lhasa")).isEmpty();
    const char* const stale = "the stored listing disagrees with lhasa: run tests/data/make-corpus-listings.sh";
    Reference ref;
    if (live) {
        ref = reference(c.path);
        if (stored != storedReferences().end())
            EXPECT_TRUE(stored->second.testCode == ref.testCode && stored->second.names == ref.names) << stale;
    } else {
        ASSERT_NE(stored, storedReferences().end())
            << "lhasa is not installed and no listing is stored for " << inCorpus.toStdString()
            << ": run tests/data/make-corpus-listings.sh where lhasa is installed";
        ref = stored->second;
    }

    testsupport::TempPrefix prefix;
    platform::DosWorld& world = prefix.world();
    const QString dos = world.toDos(c.path).valueOr(QString());
    ASSERT_FALSE(dos.isEmpty());
    const QString parent = prefix.driveC() + QStringLiteral("/OUT");
    const QString target = parent + QStringLiteral("/TARGET");
    ASSERT_TRUE(QDir().mkpath(target));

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
            if (live) {
                ref.dataSha256 = printedSha256(c.path);
                if (stored != storedReferences().end())
                    EXPECT_EQ(stored->second.dataSha256, ref.dataSha256) << stale;
            }
            ASSERT_FALSE(ref.dataSha256.isEmpty()) << "lhasa accepts the archive but cannot print its data";
            QByteArray ours;
            for (const QString& name : names) {
                QFile file(target + u'/' + name);
                ASSERT_TRUE(file.open(QIODevice::ReadOnly)) << name.toStdString();
                ours += file.readAll();
            }
            EXPECT_EQ(sha256(ours), ref.dataSha256) << "extracted data differs from lhasa's";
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
