// SPDX-License-Identifier: MIT
#include "drivelistbox.h"

#include <QComboBox>
#include <QSignalBlocker>

namespace toolkit
{

namespace
{

// Refreshes its list each time it opens, so drives added meanwhile appear.
class DriveCombo final : public QComboBox
{
public:
    DriveCombo(QWidget* parent, std::function<void()> beforePopup)
        : QComboBox(parent)
        , m_beforePopup(std::move(beforePopup))
    {
    }
    void showPopup() override
    {
        // The drive list is reread just before it opens, so the popup shows drives added since the
        // last refresh.
        m_beforePopup();
        QComboBox::showPopup();
    }

private:
    std::function<void()> m_beforePopup;
};

} // namespace

DriveListBox::DriveListBox(Form& form, const QString& name, QWidget* parent, platform::DosWorld& world)
    : Control(form, name, new DriveCombo(parent, [this] { refresh(); }))
    , m_box(static_cast<QComboBox*>(widget()))
    , m_world(world)
    , m_letter(world.currentDrive())
{
    refresh();
    connect(m_box, &QComboBox::activated, this, [this](int row) {
        // Rows are checked against m_letters. A user choice goes through the same change path as
        // setDrive, and its status is dropped.
        if (row >= 0 && row < m_letters.size())
            (void)change(QString(m_letters.at(row)), Edit::Value);
    });
}

void DriveListBox::refresh()
{
    // m_letters stays parallel to the combo rows: row i shows drive m_letters[i].
    m_letters.clear();
    const QSignalBlocker block(m_box);
    m_box->clear();
    for (const platform::DosWorld::Drive& d : m_world.drives()) {
        m_letters << d.letter;
        QString label = QString(d.letter.toLower()) + u':';
        if (d.ready)
            label += QStringLiteral(" [") + d.label + u']';
        m_box->addItem(label);
    }
    showCurrent();
}

QStringList DriveListBox::drives() const
{
    QStringList out;
    for (QChar c : m_letters)
        out << QString(c) + u':';
    return out;
}

void DriveListBox::showCurrent()
{
    const QSignalBlocker block(m_box);
    // If the current letter is no longer listed, indexOf gives -1 and the box shows no selection.
    m_box->setCurrentIndex(static_cast<int>(m_letters.indexOf(m_letter)));
}

platform::Status DriveListBox::change(const QString& pathOrDrive, Edit edit)
{
    const QString trimmed = pathOrDrive.trimmed();
    if (trimmed.isEmpty() || !trimmed.at(0).isLetter())
        return platform::fail(QStringLiteral("\"%1\" names no drive.").arg(pathOrDrive));
    // Only the first character counts: " d:\pics" trims to "d:\pics" and gives D. An empty string
    // or one that starts with a non-letter fails.
    const QChar letter = trimmed.at(0).toUpper();
    if (!m_world.drive(letter))
        return platform::fail(QStringLiteral("Drive %1: does not exist.").arg(letter));
    // A drive the world has but the list lacks makes the list reread before it is shown.
    if (!m_letters.contains(letter))
        refresh();
    const bool changed = letter != m_letter;
    m_letter = letter;
    showCurrent();
    // Change runs only when the letter differs; choosing the drive already shown runs nothing.
    fire(ControlKind::DriveListBox, edit, changed);
    return {};
}

platform::Status DriveListBox::setDrive(const QString& pathOrDrive) { return change(pathOrDrive, Edit::Value); }

platform::Status DriveListBox::setDriveBack(const QString& pathOrDrive) { return change(pathOrDrive, Edit::SetBack); }

} // namespace toolkit
