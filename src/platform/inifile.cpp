// SPDX-License-Identifier: MIT
#include "inifile.h"

#include "atomicfile.h"
#include "parsedfilecache.h"
#include "textcodec.h"
#include "textlines.h"

#include <QFileInfo>
#include <QSet>
#include <algorithm>

namespace platform
{

namespace
{

// Names match ignoring case, so "[Desktop]" finds "[DESKTOP]".
bool sameName(const QString& a, const QString& b) { return a.compare(b, Qt::CaseInsensitive) == 0; }

// Blanks as the profile functions trim them.
QString trimBlanks(QStringView s)
{
    // Only spaces and tabs count as blanks, not other whitespace.
    qsizetype b = 0, e = s.size();
    while (b < e && (s[b] == u' ' || s[b] == u'\t'))
        ++b;
    while (e > b && (s[e - 1] == u' ' || s[e - 1] == u'\t'))
        --e;
    return s.mid(b, e - b).toString();
}

QString unquote(const QString& v)
{
    // One pair is stripped only when there are at least two characters and both ends are quotes:
    // "\"a\"" gives a, while a lone "\"" stays as it is.
    if (v.size() >= 2 && v.front() == u'"' && v.back() == u'"')
        return v.mid(1, v.size() - 2);
    return v;
}

} // namespace

IniDocument::Parsed IniDocument::classify(const QString& text)
{
    Parsed p;
    const QString t = trimBlanks(text);
    // A trimmed line starting with [ is a section whatever follows; the name runs to the first ],
    // or to the end when there is none, so "[Desk" names Desk.
    if (t.startsWith(u'[')) {
        const qsizetype close = t.indexOf(u']');
        p.kind = Kind::Section;
        p.name = trimBlanks(QStringView(t).mid(1, close < 0 ? -1 : close - 1));
    } else if (!t.startsWith(u';')) {
        const qsizetype eq = t.indexOf(u'=');
        if (eq > 0) {
            QString name = trimBlanks(QStringView(t).left(eq));
            if (!name.isEmpty()) {
                p.kind = Kind::Key;
                p.name = std::move(name);
                p.value = trimBlanks(QStringView(t).mid(eq + 1));
            }
        }
    }
    return p;
}

// A written line is its whole m_written entry; a parsed line is a slice of the file body.
QByteArrayView IniDocument::bytesOf(const Line& line) const
{
    if (line.written)
        return m_written[line.begin];
    return QByteArrayView(m_body).sliced(line.begin, line.length);
}

QString IniDocument::textOf(const Line& line) const
{
    // Called only on Section and Key lines, which are never merged into runs, so it yields one
    // line.
    return line.written ? QString::fromUtf8(bytesOf(line)) : decodeLine(bytesOf(line), m_utf8);
}

IniDocument::Line IniDocument::makeLine(const QString& text)
{
    m_written.append(encodeAnsi(text));
    // The new line's begin is its index in m_written, and its kind comes from classifying the
    // text, so a written "[x]" is a Section.
    return Line { m_written.size() - 1, m_written.last().size(), classify(text).kind, true };
}

IniDocument IniDocument::parse(const QByteArray& bytes)
{
    IniDocument doc;
    TextBody body = textBody(bytes);
    doc.m_body = std::move(body.bytes);
    doc.m_utf8 = body.utf8;
    forEachLine(doc.m_body, [&](qsizetype begin, qsizetype end) {
        const Parsed p = classify(decodeLine(QByteArrayView(doc.m_body).sliced(begin, end - begin), doc.m_utf8));
        const Kind kind = p.kind;
        if (kind == Kind::Section) {
            const QString folded = p.name.toCaseFolded();
            // Only the first section of a name is indexed, matching sectionRange's rule that the
            // first one counts.
            if (!doc.m_firstSection.contains(folded)) // only the first of a name counts
                doc.m_firstSection.insert(folded, doc.m_lines.size());
        }

        // Consecutive Other lines merge: the run's length grows over the line ends between them,
        // so three comment lines become one Line.
        if (kind == Kind::Other && !doc.m_lines.isEmpty() && doc.m_lines.last().kind == Kind::Other) {
            Line& run = doc.m_lines.last();
            run.length = end - run.begin;
            return;
        }
        doc.m_lines.append(Line { begin, end - begin, kind, false });
    });
    // Valid only until a change reorders lines; each mutator clears it and nothing sets it again.
    doc.m_indexed = true;
    return doc;
}

// Every line of a span is re-emitted with CR LF, so a file with LF or CR line ends is written with
// CR LF.
QByteArray IniDocument::serialize() const
{
    QByteArray out;
    for (const Line& line : m_lines) {
        // A run holds several lines; each gets CR LF.
        forEachLine(bytesOf(line), [&](qsizetype begin, qsizetype end) {
            out += bytesOf(line).sliced(begin, end - begin);
            out += "\r\n";
        });
        const QByteArrayView bytes = bytesOf(line);
        // An empty span, or one ending in a line end, gets one more CR LF for the empty line it
        // ends with.
        if (bytes.isEmpty() || bytes.back() == '\n' || bytes.back() == '\r')
            out += "\r\n"; // the empty line after the last line end
    }
    return keepLeadingMark(std::move(out));
}

bool IniDocument::endsInBlankLine() const
{
    // An empty document counts as ending blank, so a first section is added with no blank line
    // before it.
    if (m_lines.isEmpty())
        return true;
    const Line& line = m_lines.last();
    QByteArrayView bytes = bytesOf(line);
    if (!line.written) {
        // The last line of a run.
        const qsizetype end = std::max(bytes.lastIndexOf('\n'), bytes.lastIndexOf('\r'));
        bytes = bytes.sliced(end + 1);
    }
    return trimBlanks(decodeLine(bytes, line.written || m_utf8)).isEmpty();
}

std::pair<qsizetype, qsizetype> IniDocument::sectionRange(const QString& section) const
{
    const QString wanted = trimBlanks(section);
    qsizetype from = 0;
    if (m_indexed) {
        const auto found = m_firstSection.constFind(wanted.toCaseFolded());
        if (found == m_firstSection.constEnd())
            return { -1, -1 };
        from = *found;
    }
    for (qsizetype i = from; i < m_lines.size(); ++i) {
        if (m_lines[i].kind != Kind::Section || !sameName(parsed(m_lines[i]).name, wanted))
            continue;
        qsizetype end = i + 1;
        while (end < m_lines.size() && m_lines[end].kind != Kind::Section)
            ++end;
        return { i, end };
    }
    return { -1, -1 };
}

bool IniDocument::hasSection(const QString& section) const { return sectionRange(section).first >= 0; }

std::optional<QString> IniDocument::value(const QString& section, const QString& key) const
{
    auto [first, end] = sectionRange(section);
    if (first < 0)
        return std::nullopt;
    const QString wanted = trimBlanks(key);
    // Only the first section of the name is searched, and the first matching key wins.
    for (qsizetype i = first + 1; i < end; ++i) {
        if (m_lines[i].kind != Kind::Key)
            continue;
        Parsed p = parsed(m_lines[i]);
        if (sameName(p.name, wanted))
            return unquote(p.value);
    }
    return std::nullopt;
}

QStringList IniDocument::keyNames(const QString& section) const
{
    QStringList names;
    QSet<QString> seen;
    auto [first, end] = sectionRange(section);
    // first >= 0 in the condition makes a missing section give an empty list.
    for (qsizetype i = first + 1; first >= 0 && i < end; ++i) {
        if (m_lines[i].kind != Kind::Key)
            continue;
        QString name = parsed(m_lines[i]).name;
        // Duplicates are dropped ignoring case; the first spelling is kept.
        if (!seen.contains(name.toCaseFolded())) {
            seen.insert(name.toCaseFolded());
            names.append(std::move(name));
        }
    }
    return names;
}

QStringList IniDocument::sectionNames() const
{
    QStringList names;
    QSet<QString> seen;
    // Every section line is scanned, not only first ones, keeping each name's first spelling.
    for (const Line& l : m_lines) {
        if (l.kind != Kind::Section)
            continue;
        QString name = parsed(l).name;
        if (!seen.contains(name.toCaseFolded())) {
            seen.insert(name.toCaseFolded());
            names.append(std::move(name));
        }
    }
    return names;
}

bool IniDocument::setValue(const QString& section, const QString& key, const QString& value)
{
    // Cleared first, since inserted or replaced lines shift the indices the hash holds.
    m_indexed = false; // lines may move
    const QString keyName = trimBlanks(key);
    auto [first, end] = sectionRange(section);
    // A missing section goes at the end, after a blank line unless the document already ends
    // blank: setting a=1 in S appends "", "[S]", "a=1".
    if (first < 0) {
        if (!endsInBlankLine())
            m_lines.append(makeLine(QString()));
        m_lines.append(makeLine(u'[' + trimBlanks(section) + u']'));
        m_lines.append(makeLine(keyName + u'=' + value));
        return true;
    }
    qsizetype lastKey = first;
    for (qsizetype i = first + 1; i < end; ++i) {
        if (m_lines[i].kind != Kind::Key)
            continue;
        const Parsed p = parsed(m_lines[i]);
        if (sameName(p.name, keyName)) {
            // The new line keeps the existing key's spelling without the blanks around it; when
            // the line already reads exactly so, nothing changes and false is returned.
            const QString text = p.name + u'=' + value;
            if (textOf(m_lines[i]) == text)
                return false;
            m_lines[i] = makeLine(text);
            return true;
        }
        // lastKey follows the last Key line, so a new key goes after it, before the section's
        // trailing comments or blanks; with no keys it goes right after the header.
        lastKey = i;
    }
    m_lines.insert(lastKey + 1, makeLine(keyName + u'=' + value));
    return true;
}

bool IniDocument::removeKey(const QString& section, const QString& key)
{
    m_indexed = false; // lines may move
    auto [first, end] = sectionRange(section);
    if (first < 0)
        return false;
    const QString wanted = trimBlanks(key);
    bool changed = false;
    // Walks backwards so removeAt does not shift lines still to be visited; every line of that key
    // in the first section is removed.
    for (qsizetype i = end - 1; i > first; --i) {
        if (m_lines[i].kind == Kind::Key && sameName(parsed(m_lines[i]).name, wanted)) {
            m_lines.removeAt(i);
            changed = true;
        }
    }
    return changed;
}

bool IniDocument::removeSection(const QString& section)
{
    m_indexed = false; // lines may move
    // Every section of that name with its lines, in one pass.
    const QString wanted = trimBlanks(section);
    bool dropping = false;
    // dropping changes only at section headers, so lines before the first section are kept and
    // every section of the name goes with its lines.
    const qsizetype removed = m_lines.removeIf([&](const Line& line) {
        if (line.kind == Kind::Section)
            dropping = sameName(parsed(line).name, wanted);
        return dropping;
    });
    return removed > 0;
}

namespace
{

// One per process: every Profile and DesktopMirror object reads the same
// files, and a change seen by one is seen by all.
ParsedFileCache<IniDocument>& parsedIniFiles()
{
    // Built on first use; it parses files with IniDocument::parse.
    static ParsedFileCache<IniDocument> cache(&IniDocument::parse);
    return cache;
}

// The file as it is now, never a kept copy: a writer under the lock must
// change exactly what is on disk.
Result<IniDocument> readIniFile(const QString& hostPath)
{
    // A missing file reads as an empty document, so an update can create the file.
    if (!QFileInfo::exists(hostPath))
        return IniDocument();
    Result<QByteArray> bytes = readHostFile(hostPath);
    if (!bytes)
        return fail(bytes.error());
    return IniDocument::parse(bytes.value());
}

} // namespace

// Goes through the process-wide cache, unlike readIniFile, which updates use.
Result<IniDocument> loadIniFile(const QString& hostPath) { return parsedIniFiles().load(hostPath); }

Status updateIniFile(const QString& hostPath, const std::function<bool(IniDocument&)>& change, FileLocking locking,
    const std::function<bool(const IniDocument&)>& readsBack)
{
    std::optional<FileLock> lock;
    // With Held the caller's lock covers this read and write; with Take, a lock that cannot be had
    // fails the update before anything is read.
    if (locking == FileLocking::Take) {
        lock.emplace(hostPath);
        if (!lock->locked())
            return fail(lock->error());
    }
    Result<IniDocument> doc = readIniFile(hostPath);
    if (!doc)
        return fail(doc.error());
    // A change that reports nothing changed ends with success and no write.
    if (!change(doc.value()))
        return {};
    const QByteArray bytes = doc->serialize();
    const IniDocument reread = IniDocument::parse(bytes);
    // The new bytes must parse back and serialize to themselves, and satisfy readsBack when given,
    // or the file is not touched.
    if (reread.serialize() != bytes || (readsBack && !readsBack(reread)))
        return fail(QStringLiteral("%1: the change would not read back as written, so the file was left as it was")
                        .arg(hostPath));
    Status written = writeFileAtomic(hostPath, bytes);
    // On success the cache keeps the reread document so later loads need not parse; on failure the
    // entry is dropped so the next load reads the disk.
    if (written)
        parsedIniFiles().remember(hostPath, reread);
    else
        parsedIniFiles().forget(hostPath);
    return written;
}

Status updateIniValue(const QString& hostPath, const QString& section, const QString& key,
    const std::optional<QString>& value, FileLocking locking)
{
    // What a reader gets for "key=value": the value trimmed and unquoted.
    const std::optional<QString> expected = value ? std::optional(unquote(trimBlanks(*value))) : std::nullopt;
    // setValue for a value, removeKey for nullopt; the check then needs removal to read back as
    // missing, and a value "\"x\"" to read back as x.
    return updateIniFile(
        hostPath,
        [&](IniDocument& doc) { return value ? doc.setValue(section, key, *value) : doc.removeKey(section, key); },
        locking, [&](const IniDocument& written) { return written.value(section, key) == expected; });
}

} // namespace platform
