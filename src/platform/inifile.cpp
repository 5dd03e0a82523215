// SPDX-License-Identifier: MIT
#include "inifile.h"

#include "atomicfile.h"
#include "textcodec.h"

#include <QFileInfo>

namespace platform
{

namespace
{

bool sameName(const QString& a, const QString& b) { return a.compare(b, Qt::CaseInsensitive) == 0; }

// Blanks as the profile functions trim them.
QString trimBlanks(QStringView s)
{
    qsizetype b = 0, e = s.size();
    while (b < e && (s[b] == u' ' || s[b] == u'\t'))
        ++b;
    while (e > b && (s[e - 1] == u' ' || s[e - 1] == u'\t'))
        --e;
    return s.mid(b, e - b).toString();
}

QString unquote(const QString& v)
{
    if (v.size() >= 2 && v.front() == u'"' && v.back() == u'"')
        return v.mid(1, v.size() - 2);
    return v;
}

} // namespace

IniDocument::Line IniDocument::classify(TextLine in)
{
    Line line;
    line.raw = std::move(in.raw);
    line.text = std::move(in.text);
    const QString t = trimBlanks(line.text);
    if (t.startsWith(u'[')) {
        const qsizetype close = t.indexOf(u']');
        line.kind = Kind::Section;
        line.name = trimBlanks(QStringView(t).mid(1, close < 0 ? -1 : close - 1));
    } else if (!t.startsWith(u';')) {
        const qsizetype eq = t.indexOf(u'=');
        if (eq > 0) {
            QString name = trimBlanks(QStringView(t).left(eq));
            if (!name.isEmpty()) {
                line.kind = Kind::Key;
                line.name = std::move(name);
                line.value = trimBlanks(QStringView(t).mid(eq + 1));
            }
        }
    }
    return line;
}

IniDocument::Line IniDocument::makeLine(const QString& text)
{
    Line line = classify({ QByteArray(), text });
    line.raw = encodeAnsi(text);
    line.dirty = true;
    return line;
}

IniDocument IniDocument::parse(const QByteArray& bytes)
{
    IniDocument doc;
    QList<TextLine> lines = splitTextLines(bytes);
    doc.m_lines.reserve(lines.size());
    for (TextLine& l : lines)
        doc.m_lines.append(classify(std::move(l)));
    return doc;
}

QByteArray IniDocument::serialize() const
{
    QList<QByteArray> out;
    out.reserve(m_lines.size());
    for (const Line& l : m_lines)
        out.append(l.raw);
    return joinCrLf(out);
}

std::pair<qsizetype, qsizetype> IniDocument::sectionRange(const QString& section) const
{
    const QString wanted = trimBlanks(section);
    for (qsizetype i = 0; i < m_lines.size(); ++i) {
        if (m_lines[i].kind != Kind::Section || !sameName(m_lines[i].name, wanted))
            continue;
        qsizetype end = i + 1;
        while (end < m_lines.size() && m_lines[end].kind != Kind::Section)
            ++end;
        return { i, end };
    }
    return { -1, -1 };
}

std::optional<QString> IniDocument::value(const QString& section, const QString& key) const
{
    auto [first, end] = sectionRange(section);
    if (first < 0)
        return std::nullopt;
    const QString wanted = trimBlanks(key);
    for (qsizetype i = first + 1; i < end; ++i) {
        if (m_lines[i].kind == Kind::Key && sameName(m_lines[i].name, wanted))
            return unquote(m_lines[i].value);
    }
    return std::nullopt;
}

QStringList IniDocument::keyNames(const QString& section) const
{
    QStringList names;
    auto [first, end] = sectionRange(section);
    for (qsizetype i = first + 1; first >= 0 && i < end; ++i) {
        if (m_lines[i].kind == Kind::Key && !names.contains(m_lines[i].name, Qt::CaseInsensitive))
            names.append(m_lines[i].name);
    }
    return names;
}

QStringList IniDocument::sectionNames() const
{
    QStringList names;
    for (const Line& l : m_lines) {
        if (l.kind == Kind::Section && !names.contains(l.name, Qt::CaseInsensitive))
            names.append(l.name);
    }
    return names;
}

bool IniDocument::setValue(const QString& section, const QString& key, const QString& value)
{
    const QString keyName = trimBlanks(key);
    auto [first, end] = sectionRange(section);
    if (first < 0) {
        if (!m_lines.isEmpty() && !trimBlanks(m_lines.last().text).isEmpty())
            m_lines.append(makeLine(QString()));
        m_lines.append(makeLine(u'[' + trimBlanks(section) + u']'));
        m_lines.append(makeLine(keyName + u'=' + value));
        return true;
    }
    qsizetype lastKey = first;
    for (qsizetype i = first + 1; i < end; ++i) {
        if (m_lines[i].kind != Kind::Key)
            continue;
        if (sameName(m_lines[i].name, keyName)) {
            const QString text = m_lines[i].name + u'=' + value;
            if (m_lines[i].text == text)
                return false;
            m_lines[i] = makeLine(text);
            return true;
        }
        lastKey = i;
    }
    m_lines.insert(lastKey + 1, makeLine(keyName + u'=' + value));
    return true;
}

bool IniDocument::removeKey(const QString& section, const QString& key)
{
    auto [first, end] = sectionRange(section);
    if (first < 0)
        return false;
    const QString wanted = trimBlanks(key);
    bool changed = false;
    for (qsizetype i = end - 1; i > first; --i) {
        if (m_lines[i].kind == Kind::Key && sameName(m_lines[i].name, wanted)) {
            m_lines.removeAt(i);
            changed = true;
        }
    }
    return changed;
}

bool IniDocument::removeSection(const QString& section)
{
    bool changed = false;
    for (;;) {
        auto [first, end] = sectionRange(section);
        if (first < 0)
            return changed;
        m_lines.remove(first, end - first);
        changed = true;
    }
}

Result<IniDocument> loadIniFile(const QString& hostPath)
{
    if (!QFileInfo::exists(hostPath))
        return IniDocument();
    Result<QByteArray> bytes = readHostFile(hostPath);
    if (!bytes)
        return fail(bytes.error());
    return IniDocument::parse(bytes.value());
}

Status updateIniFile(const QString& hostPath, const std::function<bool(IniDocument&)>& change, FileLocking locking)
{
    std::optional<FileLock> lock;
    if (locking == FileLocking::Take) {
        lock.emplace(hostPath);
        if (!lock->locked())
            return fail(lock->error());
    }
    Result<IniDocument> doc = loadIniFile(hostPath);
    if (!doc)
        return fail(doc.error());
    if (!change(doc.value()))
        return {};
    return writeFileAtomic(hostPath, doc->serialize());
}

} // namespace platform
