// SPDX-License-Identifier: MIT
#include "regfile.h"

#include "atomicfile.h"
#include "parsedfilecache.h"
#include "textcodec.h"
#include "textlines.h"

#include <QDateTime>
#include <QFileInfo>

namespace platform
{

namespace
{

// Only blocks under this root are parsed as keys with values; the lines of other roots pass
// through unchanged.
const QString kRoot = QStringLiteral("HKEY_CURRENT_USER");

bool sameName(const QString& a, const QString& b) { return a.compare(b, Qt::CaseInsensitive) == 0; }

// A component-wise prefix test that ignores case: ["Control Panel","desktop"] is below ["control
// panel"], and every path is below the empty one.
bool isBelow(const QStringList& path, const QStringList& prefix)
{
    if (path.size() < prefix.size())
        return false;
    for (qsizetype i = 0; i < prefix.size(); ++i) {
        if (!sameName(path[i], prefix[i]))
            return false;
    }
    return true;
}

bool samePath(const QStringList& a, const QStringList& b) { return a.size() == b.size() && isBelow(a, b); }

bool isSignature(const QString& trimmed)
{
    return trimmed == QLatin1String("REGEDIT4") || trimmed.startsWith(QLatin1String("Windows Registry Editor Version"));
}

qsizetype skipBlanks(QStringView s, qsizetype pos)
{
    while (pos < s.size() && (s[pos] == u' ' || s[pos] == u'\t'))
        ++pos;
    return pos;
}

// A quoted, escaped string starting at s[pos] == '"'; returns the index
// after the closing quote, or -1 when there is none.
qsizetype parseQuoted(QStringView s, qsizetype pos, QString* out)
{
    if (pos >= s.size() || s[pos] != u'"')
        return -1;
    out->clear();
    for (qsizetype i = pos + 1; i < s.size(); ++i) {
        const QChar c = s[i];
        if (c == u'"')
            return i + 1;
        if (c == u'\\' && i + 1 < s.size()) {
            const QChar next = s[i + 1];
            if (next == u'\\' || next == u'"') {
                out->append(next);
                ++i;
                continue;
            }
        }
        out->append(c);
    }
    return -1;
}

bool isHexDigits(QStringView s, qsizetype minLen, qsizetype maxLen)
{
    if (s.size() < minLen || s.size() > maxLen)
        return false;
    for (QChar c : s) {
        if (!((c >= u'0' && c <= u'9') || (c >= u'a' && c <= u'f') || (c >= u'A' && c <= u'F')))
            return false;
    }
    return true;
}

// The lines of a value whose continuation was cut short (by a key header or
// the end of the file) as they are written back: without the dangling "\"
// and the "," before it, so a line written after the value is never taken
// for more of it. The value reads the same.
void endContinuation(QStringList& raw)
{
    for (;;) {
        QString line = raw.last();
        auto chopBlanks = [&] {
            while (!line.isEmpty() && line.back().isSpace())
                line.chop(1);
        };
        chopBlanks();
        if (line.endsWith(u'\\'))
            line.chop(1);
        chopBlanks();
        if (line.endsWith(u','))
            line.chop(1);
        // A line emptied this way is removed only while another line remains, so the value's first
        // line always stays.
        if (line.trimmed().isEmpty() && raw.size() > 1) {
            raw.removeLast();
            continue;
        }
        raw.last() = line;
        return;
    }
}

QString formatName(const QString& name)
{
    // An empty name is the key's default value and is written @; other names are quoted, with
    // backslashes and quotes escaped.
    return name.isEmpty() ? QStringLiteral("@") : u'"' + RegDocument::escape(name) + u'"';
}

} // namespace

QString RegDocument::escape(const QString& text)
{
    QString out;
    out.reserve(text.size() + 8);
    for (QChar c : text) {
        if (c == u'\\' || c == u'"')
            out.append(u'\\');
        out.append(c);
    }
    return out;
}

QStringList RegDocument::splitPath(const QString& path) { return path.split(u'\\', Qt::SkipEmptyParts); }

RegDocument RegDocument::parse(const QByteArray& bytes)
{
    RegDocument doc;
    const QList<TextLine> lines = splitTextLines(bytes);
    bool skipping = false; // after a broken key header: its values have no key
    for (qsizetype i = 0; i < lines.size(); ++i) {
        const QString& text = lines[i].text;
        const QString t = text.trimmed();
        const int lineNo = static_cast<int>(i + 1);
        // The signature counts only once and only before any key header; a later signature line is
        // read like any other line.
        if (!doc.m_hasSignature && doc.m_blocks.isEmpty() && isSignature(t)) {
            doc.m_hasSignature = true;
            doc.m_preamble.append(text);
            continue;
        }
        if (t.startsWith(u'[')) {
            // A header needs its closing bracket and at least one character of name, so "[]" and
            // "[HKEY" are damaged. Up to the next good header, the following lines that are not
            // blank or comments are recorded as damaged.
            if (!t.endsWith(u']') || t.size() < 3) {
                doc.m_damaged.append(lineNo);
                skipping = true;
                continue;
            }
            skipping = false;
            Block block;
            block.header = text;
            const QString name = t.mid(1, t.size() - 2);
            const qsizetype slash = name.indexOf(u'\\');
            const QString root = slash < 0 ? name : name.left(slash);
            // Blocks of other roots keep ours false, so no lookup matches them; a header naming
            // the root alone gives the empty path.
            if (sameName(root, kRoot)) {
                block.ours = true;
                block.path = splitPath(slash < 0 ? QString() : name.mid(slash + 1));
            }
            doc.m_blocks.append(block);
            continue;
        }
        const bool filler = t.isEmpty() || t.startsWith(u';');
        // Before the first header, blank and comment lines go to the preamble and anything else is
        // damaged.
        if (doc.m_blocks.isEmpty()) {
            if (filler)
                doc.m_preamble.append(text);
            else
                doc.m_damaged.append(lineNo);
            continue;
        }
        Block& block = doc.m_blocks.last();
        // Blank and comment lines, and lines in blocks of other roots, become raw entries that
        // serialize writes back unchanged.
        if (filler || !block.ours) {
            if (filler || !skipping) {
                Entry other;
                other.raw = QStringList { text };
                block.entries.append(other);
            } else {
                doc.m_damaged.append(lineNo);
            }
            continue;
        }
        if (skipping) {
            doc.m_damaged.append(lineNo);
            continue;
        }

        // A value line: "name"=data or @=data.
        Entry entry;
        entry.isValue = true;
        entry.raw = QStringList { text };
        QStringView s(t);
        qsizetype pos = 0;
        if (s.startsWith(u'@')) {
            pos = 1;
        } else {
            pos = parseQuoted(s, 0, &entry.name);
        }
        // After the name, the next character that is not a blank must be "="; a name without its
        // closing quote gives pos -1 and the line is damaged.
        if (pos < 0 || (pos = skipBlanks(s, pos)) >= s.size() || s[pos] != u'=') {
            doc.m_damaged.append(lineNo);
            continue;
        }
        pos = skipBlanks(s, pos + 1);
        QStringView data = s.mid(pos);
        bool ok = false;
        if (data.startsWith(u'"')) {
            qsizetype end = parseQuoted(data, 0, &entry.value.text);
            ok = end >= 0 && skipBlanks(data, end) == data.size();
            entry.value.type = 1;
            entry.known = true;
        } else if (data.startsWith(QLatin1String("dword:"), Qt::CaseInsensitive)) {
            QStringView digits = data.mid(6).trimmed();
            // One to eight hex digits, so the number always fits 32 bits; dword:123456789 is
            // damaged.
            ok = isHexDigits(digits, 1, 8);
            entry.value.type = 4;
            entry.value.number = digits.toUInt(nullptr, 16);
            entry.known = true;
        } else if (data.startsWith(QLatin1String("hex"), Qt::CaseInsensitive)) {
            // hex:… is REG_BINARY, hex(n):… type n; continued over lines ending
            // in "\", gathered in one string that grows at its end. A line that
            // opens a key ends the value, as does the end of the file: the value
            // is what came before, and the key is not swallowed.
            QString all = data.trimmed().toString();
            bool cut = false;
            while (all.endsWith(u'\\')) {
                all.chop(1);
                // The next line is checked before it is taken: the end of the file, or a line
                // opening a key, stops the value there and sets cut.
                cut = i + 1 >= lines.size() || lines[i + 1].text.trimmed().startsWith(u'[');
                if (cut)
                    break;
                ++i;
                entry.raw.append(lines[i].text);
                all += QStringView(lines[i].text).trimmed();
            }
            if (cut) {
                all = all.trimmed();
                if (all.endsWith(u','))
                    all.chop(1);
                endContinuation(entry.raw);
            }
            const qsizetype colon = all.indexOf(u':');
            QStringView kind = QStringView(all).left(colon < 0 ? 0 : colon);
            // The text before the colon must be at least three characters long. A longer one must
            // be "hex(" with one to eight hex digits and ")", so hex(a): gives type 10.
            ok = colon >= 3;
            entry.value.type = 3;
            if (ok && kind.size() > 3) {
                ok = kind.size() > 5 && kind[3] == u'(' && kind.endsWith(u')')
                    && isHexDigits(kind.mid(4, kind.size() - 5), 1, 8);
                if (ok)
                    entry.value.type = kind.mid(4, kind.size() - 5).toUInt(nullptr, 16);
            }
            if (ok) {
                // Checked in place: a value of a million bytes makes no million strings.
                const QStringView bytesText = QStringView(all).mid(colon + 1).trimmed();
                std::uint32_t count = 0;
                if (!bytesText.isEmpty()) {
                    for (const QStringView b : bytesText.tokenize(u',')) {
                        // Each comma-separated item must be one or two hex digits after trimming,
                        // and every item is counted: "01,2,ff" gives dataSize 3, and an empty list
                        // gives 0.
                        ok = ok && isHexDigits(b.trimmed(), 1, 2);
                        ++count;
                    }
                }
                entry.value.dataSize = count;
            }
        } else if (data.trimmed() == u"-") {
            // A deletion mark of an import file: kept as it is, not a value.
            entry.isValue = false;
            ok = true;
        }
        if (!ok) {
            for (qsizetype k = 0; k < entry.raw.size(); ++k)
                doc.m_damaged.append(static_cast<int>(lineNo + k));
            continue;
        }
        block.entries.append(entry);
    }
    return doc;
}

QByteArray RegDocument::serialize() const
{
    QList<QByteArray> out;
    // A document without a signature gets one first, then a blank line unless the preamble already
    // begins with one.
    if (!m_hasSignature) {
        out.append("REGEDIT4");
        if (m_preamble.isEmpty() || !m_preamble.first().trimmed().isEmpty())
            out.append(QByteArray());
    }
    for (const QString& l : m_preamble)
        out.append(encodeAnsi(l));
    for (const Block& b : m_blocks) {
        out.append(encodeAnsi(b.header));
        for (const Entry& e : b.entries) {
            // An entry with raw lines is written back exactly as read; only entries set through
            // this class, whose raw is empty, are formatted anew.
            if (!e.raw.isEmpty()) {
                for (const QString& l : e.raw)
                    out.append(encodeAnsi(l));
                continue;
            }
            QString line = formatName(e.name) + u'=';
            // A dword is written as eight lower-case hex digits, 5 giving dword:00000005; any
            // other type is written as a quoted string from value.text.
            if (e.value.type == 4)
                line += QStringLiteral("dword:%1").arg(e.value.number, 8, 16, QLatin1Char('0'));
            else
                line += u'"' + escape(e.value.text) + u'"';
            out.append(encodeAnsi(line));
        }
    }
    return joinCrLf(out);
}

bool RegDocument::keyExists(const QStringList& path) const
{
    // The empty path is the root and always exists. Otherwise any block at or below the path
    // proves the key, even one without a header of its own.
    if (path.isEmpty())
        return true;
    for (const Block& b : m_blocks) {
        if (b.ours && isBelow(b.path, path))
            return true;
    }
    return false;
}

std::optional<RegDocument::Value> RegDocument::value(const QStringList& path, const QString& name) const
{
    std::optional<Value> found;
    for (const Block& b : m_blocks) {
        // Every matching block and entry is scanned and found is overwritten each time, so with
        // duplicates the last one in the file wins.
        if (!b.ours || !samePath(b.path, path))
            continue;
        for (const Entry& e : b.entries) {
            if (e.isValue && sameName(e.name, name))
                found = e.value;
        }
    }
    return found;
}

qsizetype RegDocument::lastBlockOf(const QStringList& path) const
{
    // The search runs from the end, so a path whose header appears several times gets new values
    // in its last block.
    for (qsizetype i = m_blocks.size() - 1; i >= 0; --i) {
        if (m_blocks[i].ours && samePath(m_blocks[i].path, path))
            return i;
    }
    return -1;
}

QStringList RegDocument::spelled(const QStringList& path) const
{
    QStringList out = path;
    // Each component takes the spelling of the first block that has that prefix: adding control
    // panel\X beside an existing [...\Control Panel] keeps "Control Panel".
    for (qsizetype i = 0; i < path.size(); ++i) {
        for (const Block& b : m_blocks) {
            if (b.ours && b.path.size() > i && isBelow(b.path, path.first(i + 1))) {
                out[i] = b.path[i];
                break;
            }
        }
    }
    return out;
}

void RegDocument::appendBlock(const QStringList& path)
{
    Entry blank;
    blank.raw = QStringList { QString() };
    if (!m_blocks.isEmpty()) {
        QList<Entry>& last = m_blocks.last().entries;
        // A blank line goes before the new header unless the previous block already ends in a
        // blank line. For the first block, the preamble gets one when its last line is not blank.
        if (last.isEmpty() || last.last().isValue || last.last().raw.last().trimmed().size() > 0)
            last.append(blank);
    } else if (!m_preamble.isEmpty() && !m_preamble.last().trimmed().isEmpty()) {
        m_preamble.append(QString());
    }
    Block block;
    block.ours = true;
    block.path = path;
    block.header = u'[' + kRoot + u'\\' + path.join(u'\\') + u']';
    // The new block starts with one blank entry, and setValue puts new values before it.
    block.entries.append(blank);
    m_blocks.append(block);
}

bool RegDocument::createKey(const QStringList& path)
{
    bool changed = false;
    // Prefixes are handled shortest first, so parents get headers before children, and existing
    // ones are skipped: for A\B\C with only [..\A\B] present, just A\B\C is appended.
    for (qsizetype k = 1; k <= path.size(); ++k) {
        const QStringList prefix = path.first(k);
        if (!keyExists(prefix)) {
            appendBlock(spelled(prefix));
            changed = true;
        }
    }
    return changed;
}

bool RegDocument::setValue(const QStringList& path, const QString& name, const Value& value)
{
    bool found = false;
    bool changed = false;
    for (Block& b : m_blocks) {
        if (!b.ours || !samePath(b.path, path))
            continue;
        for (Entry& e : b.entries) {
            if (!e.isValue || !sameName(e.name, name))
                continue;
            found = true;
            // Every matching entry in every block is updated, not only the first. An identical
            // known value counts as unchanged, so the file is not rewritten for it.
            if (e.known && e.value.type == value.type && e.value.text == value.text && e.value.number == value.number)
                continue;
            e.value = value;
            e.known = true;
            // Clearing raw makes serialize format the line anew instead of writing the old text.
            e.raw.clear();
            changed = true;
        }
    }
    if (found)
        return changed;
    // A key that exists only as the prefix of deeper blocks gets no header from createKey, so in
    // that case one is appended here.
    createKey(path);
    qsizetype idx = lastBlockOf(path);
    if (idx < 0) {
        appendBlock(spelled(path));
        idx = m_blocks.size() - 1;
    }
    QList<Entry>& entries = m_blocks[idx].entries;
    qsizetype at = 0;
    // The new entry goes after the block's last value, so trailing blank and comment lines stay
    // after it; in a block without values it goes first.
    for (qsizetype k = 0; k < entries.size(); ++k) {
        if (entries[k].isValue)
            at = k + 1;
    }
    Entry e;
    e.isValue = true;
    e.known = true;
    e.name = name;
    e.value = value;
    entries.insert(at, e);
    return true;
}

bool RegDocument::setText(const QStringList& path, const QString& name, const QString& text)
{
    Value v;
    v.type = 1;
    v.text = text;
    return setValue(path, name, v);
}

bool RegDocument::setNumber(const QStringList& path, const QString& name, std::uint32_t number)
{
    Value v;
    v.type = 4;
    v.number = number;
    return setValue(path, name, v);
}

bool RegDocument::removeValue(const QStringList& path, const QString& name)
{
    bool changed = false;
    for (Block& b : m_blocks) {
        if (!b.ours || !samePath(b.path, path))
            continue;
        // Every matching value in every block of the path is removed, together with its
        // continuation lines, since they belong to the entry.
        changed |= b.entries.removeIf([&](const Entry& e) { return e.isValue && sameName(e.name, name); }) > 0;
    }
    return changed;
}

bool RegDocument::removeKey(const QStringList& path)
{
    if (path.isEmpty())
        return false;
    // Removes the key with all its subkeys, meaning every block at or below the path; the empty
    // path, the root, is never removed.
    return m_blocks.removeIf([&](const Block& b) { return b.ours && isBelow(b.path, path); }) > 0;
}

namespace
{

// One per process: every Registry and DesktopMirror object reads the same
// user.reg, and a change seen by one is seen by all.
ParsedFileCache<RegDocument>& parsedRegFiles()
{
    static ParsedFileCache<RegDocument> cache(&RegDocument::parse);
    return cache;
}

} // namespace

Result<RegDocument> loadRegFile(const QString& hostPath) { return parsedRegFiles().load(hostPath); }

Status updateRegFile(const QString& hostPath, const std::function<bool(RegDocument&)>& change, FileLocking locking)
{
    // With Held, the caller already has the lock, so none is taken here.
    std::optional<FileLock> lock;
    if (locking == FileLocking::Take) {
        lock.emplace(hostPath);
        if (!lock->locked())
            return fail(lock->error());
    }
    QByteArray original;
    // A missing file is parsed as empty, so the first write creates the file with a signature; a
    // file that exists but cannot be read fails before anything is written.
    if (QFileInfo::exists(hostPath)) {
        Result<QByteArray> bytes = readHostFile(hostPath);
        if (!bytes)
            return fail(bytes.error());
        original = bytes.value();
    }
    RegDocument doc = RegDocument::parse(original);
    // When the change reports nothing changed, nothing is written, so the file keeps its bytes and
    // its modification time.
    if (!change(doc))
        return {};
    // Damaged lines are not kept by the parse, so the rewrite would lose them. The original bytes
    // are first saved beside the file under a ".damaged-" name with a timestamp, and nothing is
    // written if that save fails.
    if (doc.damaged()) {
        const QString stem = hostPath + QStringLiteral(".damaged-")
            + QDateTime::currentDateTime().toString(QStringLiteral("yyyyMMdd-HHmmss"));
        QString keep = stem;
        // A symbolic link also counts as a taken name, even a dangling one, for which exists
        // reports false; the counter then adds -2, -3 and so on.
        for (int n = 2; QFileInfo::exists(keep) || QFileInfo(keep).isSymLink(); ++n)
            keep = stem + u'-' + QString::number(n);
        if (Status s = writeFileAtomic(keep, original); !s)
            return fail(QStringLiteral("%1: the damaged file could not be kept, so it was not changed (%2)")
                            .arg(hostPath, s.error()));
    }
    const QByteArray bytes = doc.serialize();
    Status written = writeFileAtomic(hostPath, bytes);
    // On success the cache gets the document parsed from the bytes just written; on failure its
    // entry is dropped, so the next load reads the disk.
    if (written)
        parsedRegFiles().remember(hostPath, RegDocument::parse(bytes));
    else
        parsedRegFiles().forget(hostPath);
    return written;
}

} // namespace platform
