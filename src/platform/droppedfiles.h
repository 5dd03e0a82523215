// SPDX-License-Identifier: MIT
#pragma once

#include <QList>
#include <QString>
#include <QUrl>
#include <optional>

namespace platform
{

class DosWorld;

// One dropped item: the name to show the user (the host path of a local
// file, else the address as given) and its DOS path, when it is a file on
// one of the DOS drives.
struct DroppedFile {
    QString name;
    std::optional<QString> dosPath;
};

// The dropped URLs in their order. Only local files reachable through a
// drive get a DOS path; the whole path is kept, however long.
QList<DroppedFile> droppedFiles(const DosWorld& world, const QList<QUrl>& urls);

} // namespace platform
