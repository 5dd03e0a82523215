// SPDX-License-Identifier: MIT
#pragma once

#include "control.h"
#include "platform/dosworld.h"
#include "platform/result.h"

class QComboBox;

namespace toolkit
{

// The drive list: every drive of the DOS world, ready or not (a drive that
// is not ready is found out when its directory is read). drive() is "C:".
// Choosing a different drive, by the user or by code, runs Change; setting
// the drive it shows runs nothing. setDrive takes the drive of any path
// ("D:\PICS" gives D:) and fails only for a drive that does not exist.
class DriveListBox : public Control
{
    Q_OBJECT
public:
    DriveListBox(Form& form, const QString& name, QWidget* parent, platform::DosWorld& world);

    QString drive() const { return QString(m_letter) + u':'; }
    platform::Status setDrive(const QString& pathOrDrive);
    // Sets the drive back after a change its handler could not carry out
    // (same firing as setDrive).
    platform::Status setDriveBack(const QString& pathOrDrive);
    // Reads the drives afresh.
    void refresh();
    QStringList drives() const;

    std::function<void()> onChange;

protected:
    const std::function<void()>* handler(Event event) override { return event == Event::Change ? &onChange : nullptr; }

private:
    platform::Status change(const QString& pathOrDrive, Edit edit);
    void showCurrent();

    QComboBox* m_box;
    platform::DosWorld& m_world;
    QList<QChar> m_letters;
    QChar m_letter;
};

} // namespace toolkit
