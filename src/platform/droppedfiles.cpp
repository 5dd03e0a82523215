// SPDX-License-Identifier: MIT
#include "droppedfiles.h"

#include "dosworld.h"

namespace platform
{

QList<DroppedFile> droppedFiles(const DosWorld& world, const QList<QUrl>& urls)
{
    QList<DroppedFile> files;
    files.reserve(urls.size());
    for (const QUrl& url : urls) {
        // Any URL that is not a local file keeps its display form as the name and gets no DOS
        // path.
        if (!url.isLocalFile()) {
            files.append({ url.toDisplayString(), std::nullopt });
            continue;
        }
        const QString host = url.toLocalFile();
        // A local file outside every drive, or one with a name that cannot be a DOS name, is still
        // listed, with no DOS path.
        Result<QString> dos = world.toDos(host);
        files.append({ host, dos ? std::optional<QString>(dos.value()) : std::nullopt });
    }
    return files;
}

} // namespace platform
