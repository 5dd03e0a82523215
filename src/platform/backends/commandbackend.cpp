// SPDX-License-Identifier: MIT
#include "backends.h"
#include "platform/externalcommand.h"
#include "xbackedbackend.h"

#include <QProcess>

namespace platform::backends
{

namespace
{

// A setter of the user's own for a desktop no backend knows.
class CommandBackend final : public XBackedBackend
{
public:
    // The words come from makeCommandBackend's split of the command line, which guarantees at
    // least one word; the first is the program and the rest are its arguments.
    CommandBackend(QStringList words, QString display)
        : XBackedBackend(std::move(display))
        , m_words(std::move(words))
    {
    }
    QString name() const override { return QStringLiteral("command"); }
    bool readsFile() const override { return true; }

    Status show(const DesktopPicture& picture) override
    {
        QStringList arguments;
        // Each argument word is substituted on its own after splitting, so a picture path
        // containing blanks still reaches the setter as one argument.
        for (const QString& word : m_words.mid(1))
            arguments.append(substitute(word, picture.freshPath));
        // Setters that start a desktop's own tool may take their time.
        Result<QString> ran = runCommand(m_words.front(), arguments, 3 * kToolTimeoutMs);
        // A failed run ends show with runCommand's error; the output of a run that succeeds is not
        // looked at.
        if (!ran)
            return fail(ran.error());
        return {};
    }

    // %f is the picture's host path, %% a percent sign; the rest as written.
    static QString substitute(const QString& word, const QString& path)
    {
        QString out;
        for (qsizetype i = 0; i < word.size(); ++i) {
            // Example: "x%%f%f" with path "/p.png" becomes "x%f/p.png", because "%%" gives "%",
            // the "f" after it is copied, and "%f" gives the path. A lone "%", a trailing "%" or
            // "%x" is copied as written.
            if (word[i] == u'%' && i + 1 < word.size() && (word[i + 1] == u'f' || word[i + 1] == u'%')) {
                out += word[i + 1] == u'f' ? path : QStringLiteral("%");
                // Skips the letter just consumed, so it is not copied again.
                ++i;
            } else {
                out += word[i];
            }
        }
        return out;
    }

private:
    QStringList m_words;
};

} // namespace

Result<std::unique_ptr<DesktopBackend>> makeCommandBackend(const QString& commandLine, const QString& display)
{
    // A line that is empty or only blanks splits into no words.
    const QStringList words = QProcess::splitCommand(commandLine);
    if (words.isEmpty())
        return fail(QStringLiteral("VELLUMAX_DESKTOP=command needs the setter's command line in "
                                   "VELLUMAX_DESKTOP_COMMAND, with %f where the picture's path goes"));
    // The test runs on the words joined by blanks, so "%f" in any word, the program's included,
    // satisfies it.
    if (!words.join(u' ').contains(QStringLiteral("%f")))
        return fail(
            QStringLiteral("VELLUMAX_DESKTOP_COMMAND \"%1\" has no %f for the picture's path").arg(commandLine));
    const QString& program = words.front();
    // A bare name and an absolute path pass; only a path like "bin/set" is refused, since it would
    // resolve against the working directory.
    if (program.contains(u'/') && !program.startsWith(u'/'))
        return fail(QStringLiteral("VELLUMAX_DESKTOP_COMMAND: \"%1\" is a relative path; give a name found on PATH or "
                                   "an absolute path")
                        .arg(program));
    return std::unique_ptr<DesktopBackend>(std::make_unique<CommandBackend>(words, display));
}

} // namespace platform::backends
