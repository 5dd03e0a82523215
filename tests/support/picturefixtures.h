// SPDX-License-Identifier: MIT
#pragma once

#include <QByteArray>
#include <QStringList>

namespace testsupport
{

// Whether ImageMagick's convert can be run.
bool haveConvert();

// The bytes of a picture convert makes: `arguments` describe it, `output`
// names the file written (its extension, or a "FORMAT:" prefix, chooses
// the format). Empty when convert is missing or fails.
QByteArray convertPicture(const QStringList& arguments, const QString& output);

// A JPEG with an EXIF block giving `orientation` inserted after its start
// of image, as cameras write it.
QByteArray withExifOrientation(const QByteArray& jpeg, int orientation);

} // namespace testsupport
